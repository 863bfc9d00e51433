/*
 * Drives scroll views through a headless app with made-up taps, drags and wheel turns, then reads
 * back offsets, page numbers and recorded presses. Input goes in through the app's pointer and
 * wheel calls, and a following step lets the views react, so nearly each gesture is paired with a
 * step before anything is checked. The fixture builds a scene with one free-scrolling list and one
 * paged view, keeps direct pointers to both, and logs row presses, page button presses and
 * centred-page reports in vectors that tests compare whole. A separate test nests lists inside a
 * pager to see which view claims a drag.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/Input.h"
#include "engine/headless/HeadlessApp.h"

namespace com::ostrune::fennicrest {
namespace {

using enginetest::AddBox;
using enginetest::LambdaScene;
using enginetest::RegisterScene;

constexpr int Rows = 10;
constexpr float RowHeight = 100;
constexpr Vec2 ListSize{300, 400};
constexpr Vec2 PageSize{600, 400};
constexpr int Pages = 5;

// A vertical list of ten 100-pixel rows in a 400-pixel view (the top of the screen), and a
// paged view of five pages below it. Every row and the page buttons count their presses.
class ScrollTest : public ::testing::Test {
  protected:
    // The scene must be registered before Start, which builds it, and the view pointers can be
    // taken only after that. The page callback is set before the first step, and tests expect no
    // report from the initial layout.
    void SetUp() override {
        enginetest::ResetEngine();
        RegisterScene("screen", [this](LambdaScene& s) { Build(s.Root()); });
        _app.Start("screen");
        _list = &*_app.Find("list")->Scroll;
        _pager = &*_app.Find("pager")->Scroll;
        _pager->OnPageCentered = [this](int now, int old) { _centred.emplace_back(now, old); };
        _app.Step();
    }
    void TearDown() override { enginetest::ResetEngine(); }

    void Build(UiNode& root) {
        UiNode& list = AddBox(root, "list", {0, 300}, ListSize);
        list.Scroll.emplace().Attach(&list);
        list.Scroll->scrollBar = true;
        UiNode& content = list.AddChild("content");
        // Anchor and pivot both sit at the top centre, so the content hangs from the view's top
        // edge and an offset of 0 shows row 0.
        content.AnchorMin = content.AnchorMax = {0.5f, 1};
        content.Pivot = {0.5f, 1};
        // The height stays 0 because the scroll range comes from the rows themselves: ten rows of
        // 100 in a 400 view give a range of 600, and hiding rows shrinks it.
        content.Size = {ListSize.x, 0};
        for (int i = 0; i < Rows; ++i) {
            // Positions are row centres measured down from the content's top, with y growing
            // upwards: row 0 is at -50, row 1 at -150, row 9 at -950.
            UiNode& row = AddBox(content, "row" + std::to_string(i),
                                 {0, -RowHeight / 2 - i * RowHeight}, {ListSize.x, RowHeight});
            row.Button.emplace();
            row.Button->AddHandler([this, i] { _rowPresses.push_back(i); });
        }

        UiNode& pager = AddBox(root, "pager", {0, -300}, PageSize);
        pager.Scroll.emplace().Attach(&pager);
        pager.Scroll->axis = UiScroll::Axis::Horizontal;
        pager.Scroll->paged = true;
        UiNode& pages = pager.AddChild("content");
        // Pages are added without positions of their own; the pager places them side by side on a
        // step, at 0, 600, 1200 and so on.
        pages.Size = PageSize;
        UiNode& first = AddBox(pages, "page", {}, PageSize);
        UiNode& bt = AddBox(first, "bt", {0, -100}, {200, 80});
        bt.Button.emplace();
        // Pages after the first are built from it, as a menu adds them at the back.
        for (int i = 1; i < Pages; ++i) pages.AddChild(first.Clone());
        // Handlers go on after the cloning, so each page's button records its own index.
        for (int i = 0; i < Pages; ++i) {
            pages.Children()[i]->Find("bt")->Button->AddHandler(
                [this, i] { _pagePresses.push_back(i); });
        }
    }

    // Gives the centre as the node stands now. A gesture that moves the content does not change a
    // point taken earlier, which lets tests measure travel against the start.
    Vec2 CentreOf(std::string_view path) {
        const auto r = _app.Find(path)->WorldRect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    static Vec2 Plus(Vec2 p, float dx, float dy) { return {p.x + dx, p.y + dy}; }
    // Steps until the view rests (at most two seconds).
    void Rest(const UiScroll& scroll) {
        // The bound keeps a view that never settles from hanging the run; the test then goes on to
        // its checks with the view still moving.
        for (int i = 0; i < 120 && (scroll.Moving() || scroll.Dragging()); ++i) _app.Step();
    }

    HeadlessApp _app;
    UiScroll* _list = nullptr;
    UiScroll* _pager = nullptr;
    // Handlers append in the order of the presses, so comparing the whole vector also catches a
    // second, unwanted press.
    std::vector<int> _rowPresses, _pagePresses;
    std::vector<std::pair<int, int>> _centred;
};

TEST_F(ScrollTest, ATapPressesARowAndADragScrollsWithoutPressing) {
    // 10 * 100 - 400 = 600.
    EXPECT_FLOAT_EQ(_list->MaxOffset(), Rows * RowHeight - ListSize.y);
    const Vec2 row1 = CentreOf("list/content/row1");
    _app.Tap(Plus(row1, 0, 6));  // wobbles less than 10 pixels: still a tap
    EXPECT_EQ(_rowPresses, std::vector<int>{1});

    // Slowly up by 150, then held still before letting go: no fling.
    _app.PointerDown(row1);
    _app.Step();
    for (int i = 1; i <= 10; ++i) {
        _app.PointerMove(Plus(row1, 0, 15.0f * i));
        _app.Step();
    }
    EXPECT_TRUE(_list->Dragging());
    EXPECT_TRUE(Input::Instance().PressIsDrag());
    // Twenty frames without movement let the measured speed die away. Without them the release
    // would fling the list and the exact offset below would not hold.
    _app.Step(20);
    _app.PointerUp(Plus(row1, 0, 150));
    _app.Step();
    Rest(*_list);
    EXPECT_EQ(_rowPresses, std::vector<int>{1}) << "released over the row it began on";
    // The drag took hold at the first move past 10 pixels; the content follows from there.
    EXPECT_FLOAT_EQ(_list->Offset(), 135);
    EXPECT_NEAR(CentreOf("list/content/row1").y, row1.y + 135, 0.01);
}

TEST_F(ScrollTest, AFlingCarriesOnAndSlowsToAStop) {
    const Vec2 from = CentreOf("list/content/row2");
    // 240 pixels in six moves is 40 a move, or about 2400 a second at sixty frames a second, well
    // over the 1000 checked below.
    _app.Drag(from, Plus(from, 0, 240), 6);
    const float released = _list->Offset();
    EXPECT_GT(_list->Velocity(), 1000);
    _app.Step(10);
    EXPECT_GT(_list->Offset(), released + 100) << "it coasts on after the release";
    Rest(*_list);
    EXPECT_FALSE(_list->Moving());
    // The fling may reach the end of the list, so only the upper bound is fixed, not the resting
    // place.
    EXPECT_LE(_list->Offset(), _list->MaxOffset());
    EXPECT_TRUE(_rowPresses.empty());
}

TEST_F(ScrollTest, EndsStretchAndSpringBackOrStopHard) {
    for (const bool elastic : {true, false}) {
        _list->elastic = elastic;
        // Both rounds share one list, so the offset is put back before the start point is read;
        // otherwise the second round would depend on how the first ended.
        _list->SetOffset(0);
        const Vec2 from = CentreOf("list/content/row0");
        _app.PointerDown(from);
        _app.Step();
        for (int i = 1; i <= 8; ++i) {
            _app.PointerMove(Plus(from, 0, -25.0f * i));  // pulls the top down by 200
            _app.Step();
        }
        if (elastic) {
            // The wide range leaves the strength of the stretch open. It only demands that the
            // view gives visibly and lags behind the pointer's 200.
            EXPECT_LT(_list->Offset(), -20) << "the top gives";
            EXPECT_GT(_list->Offset(), -190) << "but less than the pointer went";
        } else {
            EXPECT_FLOAT_EQ(_list->Offset(), 0);
        }
        _app.PointerUp(Plus(from, 0, -200));
        _app.Step();
        Rest(*_list);
        EXPECT_FLOAT_EQ(_list->Offset(), 0) << "elastic " << elastic;
    }
}

TEST_F(ScrollTest, RowsOutsideTheViewAreNotHitAndShrinkingReclamps) {
    // Row 5's centre lies 550 below the content's top while the view shows 400. At offset 300 it
    // is 250 below the view's top and can be hit.
    const Vec2 row5 = CentreOf("list/content/row5");  // below the view's bottom
    _app.Tap(row5);
    EXPECT_TRUE(_rowPresses.empty()) << "clipped out";
    _list->SetOffset(300);
    _app.Step();
    _app.Tap(CentreOf("list/content/row5"));
    EXPECT_EQ(_rowPresses, std::vector<int>{5});

    LocalRect thumb;
    EXPECT_TRUE(_list->ScrollBarThumb(thumb));
    // The thumb takes the share of the bar that the view takes of the content: 400 * 400 / 1000 =
    // 160.
    EXPECT_NEAR(thumb.h, ListSize.y * ListSize.y / (Rows * RowHeight), 0.01);

    // A rebind leaves five rows: 500 long in a 400 view.
    for (int i = 5; i < Rows; ++i)
        _app.Find("list/content/row" + std::to_string(i))->SetActive(false);
    _app.Step();
    EXPECT_FLOAT_EQ(_list->MaxOffset(), 100);
    // The old offset of 300 is past the new end, so the step pulls it back to 100. Hiding row 4
    // then leaves 400 in a 400 view, which has no range at all.
    EXPECT_FLOAT_EQ(_list->Offset(), 100);
    _app.Find("list/content/row4")->SetActive(false);
    _app.Step();
    EXPECT_FLOAT_EQ(_list->Offset(), 0);
    EXPECT_FALSE(_list->ScrollBarThumb(thumb)) << "the content fits";
}

TEST_F(ScrollTest, PagesLineUpAndMoveToPageJumpsOrEases) {
    const UiNode& pages = *_app.Find("pager/content");
    for (int i = 0; i < Pages; ++i)
        EXPECT_FLOAT_EQ(pages.Children()[i]->Position.x, i * PageSize.x);
    EXPECT_EQ(_pager->PageCount(), Pages);

    _pager->MoveToPage(2, false);
    EXPECT_FLOAT_EQ(_pager->Offset(), 2 * PageSize.x);
    EXPECT_EQ(_pager->Page(), 2);
    // The content moves left as the offset grows: from the screen's centre at 360 to 360 - 1200 =
    // -840.
    EXPECT_NEAR(CentreOf("pager/content").x, 360 - 2 * PageSize.x, 0.01);

    _pager->MoveToPage(9, true);  // clamped to the last page
    // The page number changes to the target at once, while the offset is still easing from 1200
    // towards 2400.
    EXPECT_EQ(_pager->Page(), 4);
    // Six steps of 0.025 make 0.15 seconds, half of a 0.3 second ease. The seven that follow bring
    // the total to 0.325, just past its end.
    _app.Step(6, 0.025);  // half-way through the ease
    EXPECT_GT(_pager->Offset(), 2 * PageSize.x);
    EXPECT_LT(_pager->Offset(), 4 * PageSize.x);
    _app.Step(7, 0.025);
    EXPECT_FLOAT_EQ(_pager->Offset(), 4 * PageSize.x);
    EXPECT_FALSE(_pager->Moving());

    // Next on the last page is clamped and stays on 4, yet still reports {4, 4}. Prev then goes to
    // 3 without waiting for any motion to finish.
    _pager->Next();
    _pager->Prev();
    _app.Step(20);
    EXPECT_EQ(_pager->Page(), 3);
    EXPECT_FLOAT_EQ(_pager->Offset(), 3 * PageSize.x);
    // Every move reports the centred page, the same page included.
    EXPECT_EQ(_centred, (std::vector<std::pair<int, int>>{{2, 0}, {4, 2}, {4, 4}, {3, 4}}));
}

TEST_F(ScrollTest, APagedViewSnapsAfterADragOrAFling) {
    struct Case {
        const char* what;
        float dx;
        int frames;
        bool holdBeforeRelease;
        int page;
    };
    // The threshold for a slow drag is half a page, 300. The second case loses its first move of
    // 40 to the drag threshold and still ends at 360. The flick covers far less than 300, so it
    // turns the page by its speed alone.
    for (const Case c : {Case{"a short slow drag falls back", -200, 10, true, 0},
                         Case{"past half a page goes on", -400, 10, true, 1},
                         Case{"a quick flick goes on", -120, 2, false, 1},
                         Case{"a drag to the right of page 0 springs back", 250, 5, false, 0}}) {
        // The jump back to page 0 reports a centred page itself, so the log is cleared after it,
        // not before.
        _pager->MoveToPage(0, false);
        _centred.clear();
        const Vec2 from = CentreOf("pager/content/page");
        _app.PointerDown(from);
        _app.Step();
        for (int i = 1; i <= c.frames; ++i) {
            _app.PointerMove(Plus(from, c.dx * i / c.frames, 0));
            _app.Step();
        }
        // Holding still takes the speed out of the release, so distance alone decides the page.
        if (c.holdBeforeRelease) _app.Step(20);
        _app.PointerUp(Plus(from, c.dx, 0));
        _app.Step();
        Rest(*_pager);
        EXPECT_EQ(_pager->Page(), c.page) << c.what;
        EXPECT_FLOAT_EQ(_pager->Offset(), c.page * PageSize.x) << c.what;
        if (c.page == 1) {
            ASSERT_FALSE(_centred.empty()) << c.what;
            // Only the first report is compared; settling on the page may add others after it.
            EXPECT_EQ(_centred.front(), (std::pair{1, 0})) << c.what;
        }
    }
    EXPECT_TRUE(_pagePresses.empty()) << "drags began on page 0's button area";
}

TEST_F(ScrollTest, TheCentredPageIsReportedWhileDragging) {
    const Vec2 from = CentreOf("pager/content/page");
    _app.PointerDown(from);
    _app.Step();
    for (int i = 1; i <= 8; ++i) {
        _app.PointerMove(Plus(from, -50.0f * i, 0));
        _app.Step();
    }
    EXPECT_TRUE(_pager->Dragging());
    // The first move of 50 starts the drag, so the offset reaches 350 of 600. Page 1 is reported
    // once on the way, not again for each move beyond the half.
    EXPECT_EQ(_centred, (std::vector<std::pair<int, int>>{{1, 0}})) << "past the half, still held";
    _app.PointerUp(Plus(from, -400, 0));
    _app.Step();
}

TEST_F(ScrollTest, ButtonsOnPagesTapButDoNotPressWhenDragged) {
    _app.Tap(CentreOf("pager/content/page/bt"));
    EXPECT_EQ(_pagePresses, std::vector<int>{0});
    const Vec2 bt = CentreOf("pager/content/page/bt");
    // 12 pixels pass the threshold of 10 but stay well inside the 200-wide button, so it is the
    // drag, not the place of release, that cancels the press.
    _app.Drag(bt, Plus(bt, -12, 0), 2);  // just over the threshold, released on the button
    EXPECT_EQ(_pagePresses, std::vector<int>{0});
    Rest(*_pager);
    EXPECT_EQ(_pager->Page(), 0);
}

TEST_F(ScrollTest, TheWheelMovesTheViewUnderThePointerWithinItsEnds) {
    const Vec2 inList = CentreOf("list/content/row1");
    // Positive turns move towards the end of the content, negative ones back to its start. The
    // turns of 100 and -100 are far too large on purpose, to hit both ends.
    _app.Wheel(inList, 2);
    _app.Step();
    EXPECT_FLOAT_EQ(_list->Offset(), 2 * UiScroll::WheelStep);
    _app.Wheel(inList, 100);
    _app.Step();
    EXPECT_FLOAT_EQ(_list->Offset(), _list->MaxOffset());
    _app.Wheel(inList, -100);
    _app.Step();
    EXPECT_FLOAT_EQ(_list->Offset(), 0);
    EXPECT_TRUE(_rowPresses.empty());

    // A paged view turns a page a turn, however far the wheel went.
    _app.Wheel(CentreOf("pager"), 3);
    _app.Step();
    Rest(*_pager);
    EXPECT_EQ(_pager->Page(), 1);
    EXPECT_FLOAT_EQ(_pager->Offset(), PageSize.x);
    _app.Wheel(CentreOf("pager"), -1);
    _app.Step();
    Rest(*_pager);
    EXPECT_EQ(_pager->Page(), 0);

    // Beside every view, or over a popup in front of one, the wheel moves nothing.
    _app.Wheel({700, 1270}, 2);
    _app.Step();
    // The popup covers exactly the list's rectangle and is added last, so it lies in front. The
    // same wheel call that moved the list earlier must now leave it at 0.
    AddBox(_app.Current()->Root(), "popup", {0, 300}, ListSize).Image.emplace();
    _app.Wheel(inList, 2);
    _app.Step();
    EXPECT_FLOAT_EQ(_list->Offset(), 0);
    EXPECT_EQ(_pager->Page(), 0);
}

// A vertical list on each page of a horizontal pager: the drag goes to the view that moves
// the way the pointer went.
TEST(NestedScrollViews, TheDragGoesAlongItsDirection) {
    enginetest::ResetEngine();
    RegisterScene("nested", [](LambdaScene& s) {
        UiNode& pager = AddBox(s.Root(), "pager", {}, {600, 800});
        pager.Scroll.emplace().Attach(&pager);
        pager.Scroll->axis = UiScroll::Axis::Horizontal;
        pager.Scroll->paged = true;
        UiNode& pages = pager.AddChild("content");
        for (int p = 0; p < 2; ++p) {
            UiNode& list = AddBox(pages, "list", {}, {600, 800});
            list.Scroll.emplace().Attach(&list);
            UiNode& rows = list.AddChild("content");
            rows.AnchorMin = rows.AnchorMax = rows.Pivot = {0.5f, 1};
            // The rows node has no height and hangs from the top, so a centre at -800 puts the
            // 1600-tall box's top edge level with the view's, leaving 800 to scroll.
            AddBox(rows, "long", {0, -800}, {600, 1600}).Image.emplace();
        }
    });
    HeadlessApp app;
    app.Start("nested");
    app.Step();  // the pager lines its pages up
    UiScroll& pager = *app.Find("pager")->Scroll;
    UiScroll& list = *app.Find("pager/content/list")->Scroll;
    // Straight up by 200: the inner list must take the drag, and the pager must not move even
    // slightly.
    app.Drag({360, 640}, {360, 840}, 8);
    app.Step(60);
    EXPECT_GT(list.Offset(), 150);
    EXPECT_EQ(pager.Offset(), 0);
    // 360 to the left against 10 upwards: the same starting point now goes to the pager, past half
    // of its 600-wide page.
    app.Drag({360, 640}, {0, 650}, 8);
    app.Step(60);
    EXPECT_EQ(pager.Page(), 1);
    enginetest::ResetEngine();
}

}  // namespace
}  // namespace com::ostrune::fennicrest
