/*
 * Checks the page that shows one symbol, first over a hand-made board and then in the whole main
 * scene run headless. A page is an entry on a back stack holding a symbol id and an instance id;
 * the instance decides which counters the page shows and what its action button works on, and 0
 * means no instance. The board tests call Open first, then bring up a page by Popup or by a press,
 * and read its texts, sprites and stack. The scene tests tap real screen positions, so they also
 * see which panel lies in front.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/GameController.h"
#include "core/GameDeck.h"
#include "core/GameSlot.h"
#include "data/GameTables.h"
#include "data/SymbolTable.h"
#include "engine/App.h"
#include "engine/HostPlatform.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessApp.h"
#include "save/ArchiveManager.h"
#include "support/ScratchDir.h"
#include "ui/Autoplay.h"
#include "ui/InventoryFixture.h"
#include "ui/MainScene.h"
#include "ui/PanelBook.h"
#include "ui/PanelItemBar.h"
#include "ui/PanelPackage.h"

namespace com::ostrune::fennicrest::testing {
namespace {

class PanelDetailTest : public InventoryFixture {
  protected:
    // Counts instances in the slot's own list, independently of the count the page prints.
    int Owned(int id) {
        int n = 0;
        for (const auto& s : Slot().Symbols)
            if (s->DataID == id) ++n;
        return n;
    }
    std::string ActionText() { return Text("PanelDetail/frame/action/text"); }
    // The sprite is how the button tells its state: ready, spent, or which way a switch will flip.
    std::string ActionSprite() { return detail->ActionButton().Image->sprite; }
    // The pages on the back stack, bottom first.
    std::vector<int> Pages() {
        std::vector<int> ids;
        // Only the symbol ids are kept; tests that care about the instance read iid from the
        // history itself.
        for (const auto& h : detail->History()) ids.push_back(h.pid);
        return ids;
    }
};

TEST_F(PanelDetailTest, APageShowsTheSymbolItsCoinsItsCountAndItsDescription) {
    Open({.task = 101, .marks = {{0, 0, 1003}, {1, 0, 1003}}, .items = {2201}});
    detail->Popup(1003, 0, nullptr);
    EXPECT_TRUE(detail->Showing());
    EXPECT_EQ(Text(Title), "狐狸");
    EXPECT_EQ(Screen().Find("PanelDetail/frame/icon")->Image->sprite, "1003");
    EXPECT_EQ(Screen().Find("PanelDetail/frame/info/rare/badge")->Image->sprite, "rare2");
    EXPECT_TRUE(Visible("PanelDetail/frame/info/coin"));
    EXPECT_EQ(Text("PanelDetail/frame/info/coin/product"), "-2");
    // The page was opened without an instance, yet the count covers both foxes on the board.
    EXPECT_EQ(Text(Count), "2");
    EXPECT_EQ(Markup("PanelDetail/frame/plate/desc"),
              "吃掉 <sprite name=\"1001\">，路过 <sprite name=\"1003\">");

    // Items show no coins; an unowned symbol says so.
    detail->Popup(2202, 0, nullptr);
    EXPECT_FALSE(Visible("PanelDetail/frame/info/coin"));
    EXPECT_EQ(Text(Count), "0");
    EXPECT_EQ(Text(None), "not owned 道具");
}

// Opened on an instance, the page shows that instance's own counters, as its cell does; the
// description keeps the table's figures.
TEST_F(PanelDetailTest, APageOpenedOnAnInstanceShowsItsLiveCounters) {
    Open({.task = 101, .marks = {{0, 0, GameSlot::LockID}}});
    auto lock = Slot().GetFirstInstance(GameSlot::LockID);
    ASSERT_TRUE(lock);
    // The spins go straight to the lock, so only its own counter moves and the board stays as it
    // was.
    lock->HandleSpin();
    lock->HandleSpin();
    // The expected text comes from the symbol's own binding, not from a literal, so the page is
    // held to whatever a cell would print.
    const std::string onCell = [&] {
        CellImage img;
        CellLabel tl, tr, bl;
        lock->HandleOnBind(img, tl, tr, bl);
        return tl.text;
    }();
    // Without this check two empty strings would match and the comparison below would prove
    // nothing.
    ASSERT_FALSE(onCell.empty());
    const char* corner = "PanelDetail/frame/icon/TL";
    detail->Popup(GameSlot::LockID, lock->InstID, nullptr);
    EXPECT_EQ(Text(corner), onCell) << "the turns left after two spins";
    ASSERT_TRUE(Press(Close));
    detail->Popup(GameSlot::LockID, 0, nullptr);
    EXPECT_EQ(Text(corner), "") << "from the book: no instance, no counter";
}

TEST_F(PanelDetailTest, TheActionFollowsWhereThePageWasOpenedAndWhatTheSymbolIs) {
    struct Case {
        const char* what;
        int pid;
        bool withInstance;
        bool button;
        const char* text;
        const char* sprite;
        const char* none;
    };
    // The fox stands here twice to show that the instance makes the difference: without one there
    // is no button, with one the button reads "remove 3", the 3 being the tokens given to Open.
    const Case cases[] = {
        {"a mark from the book", 1003, false, false, "", "", ""},
        {"a mark from the board", 1003, true, true, "remove 3", "btn_ok", ""},
        {"a usable item", 2201, true, true, "use", "btn_ok", ""},
        {"a switch that is on", 2202, true, true, "", "toggle_off", ""},
        {"an item without action", 2101, true, false, "", "", "no action 道具"},
    };
    Open({.task = 101, .marks = {{0, 0, 1003}}, .items = {2201, 2202, 2101}, .remove = 3});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = Slot().GetFirstInstance(c.pid);
        // Every symbol in the table is owned, so a missing button is never due to a missing
        // instance.
        ASSERT_TRUE(s);
        // Pages are not closed between rows, so they pile up; the checks read the one opened last.
        detail->Popup(c.pid, c.withInstance ? s->InstID : 0, nullptr);
        EXPECT_EQ(Visible(Action), c.button);
        // A hidden button may keep an older text or sprite, so those are compared only while it
        // shows.
        if (c.button) {
            EXPECT_EQ(ActionText(), c.text);
            EXPECT_EQ(ActionSprite(), c.sprite);
        }
        EXPECT_EQ(Text(None), c.none);
    }
}

TEST_F(PanelDetailTest, RemovingAsksSpendsATokenAndMovesToTheNextInstance) {
    Open({.task = 101, .marks = {{0, 0, 1003}, {1, 0, 1003}}, .remove = 2});
    // The ids are noted before anything is removed, because the checks below still need them once
    // the instances have left the board.
    const int first = Mark(0)->InstID, second = Mark(1)->InstID;
    ASSERT_TRUE(PressNode(*Cell(first)));
    ASSERT_TRUE(detail->Showing()) << "a board cell opens its symbol";
    EXPECT_EQ(detail->History().back().iid, first);

    ASSERT_TRUE(Press(Action));
    EXPECT_EQ(Question(), "remove?");
    Answer(false);
    EXPECT_EQ(Owned(1003), 2) << "no changes nothing";
    EXPECT_EQ(Controller().TokenRemove, 2);

    ASSERT_TRUE(Press(Action));
    // One confirmed removal takes the tokens from 2 to 1 and the foxes from 2 to 1, and the page
    // moves from the first instance to the second, so the next press removes that one.
    Answer(true);
    EXPECT_EQ(Controller().TokenRemove, 1);
    // Removed and Consumed are separate lists: a mark taken off with a token goes to the first, a
    // used item to the second.
    ASSERT_EQ(Slot().Removed.size(), 1u);
    EXPECT_EQ(Slot().Removed[0]->InstID, first);
    EXPECT_TRUE(Slot().Consumed.empty()) << "a removal, not a consumption";
    EXPECT_EQ(Cell(first), nullptr) << "the board is drawn again";
    EXPECT_EQ(Text("PanelSlotMachine/status/remove/count"), "1");
    EXPECT_EQ(analytics.removed, std::vector<std::string>{"狐狸"});
    EXPECT_EQ(detail->History().back().iid, second);
    EXPECT_EQ(Text(Count), "1");
    EXPECT_EQ(ActionText(), "remove 1");

    // The last one: the page stays, owns nothing, offers nothing and says the mark is gone
    // (not that the player never had one).
    ASSERT_TRUE(Press(Action));
    Answer(true);
    EXPECT_TRUE(detail->Showing());
    EXPECT_EQ(Text(Count), "0");
    EXPECT_EQ(Text(None), "gone 标记");
    EXPECT_FALSE(Visible(Action));
    // With no fox left the page falls back to instance 0, the same value as a page opened without
    // one.
    EXPECT_EQ(detail->History().back().iid, 0);
    EXPECT_EQ(Controller().TokenRemove, 0);
}

// Without a token the button looks spent and a press says why; the lock offers no button and
// says why on the page.
TEST_F(PanelDetailTest, NoTokenShowsASpentButtonAndTheLockNone) {
    Open({.task = 101, .marks = {{0, 0, 1003}, {1, 0, GameSlot::LockID}}});
    // Both a zero and a positive number of tokens are tried, to show that the lock's refusal does
    // not depend on them.
    for (int tokens : {0, 2}) {
        SCOPED_TRACE(tokens);
        Controller().TokenRemove = tokens;
        detail->Popup(GameSlot::LockID, Slot().GetFirstInstance(GameSlot::LockID)->InstID, nullptr);
        EXPECT_FALSE(Visible(Action)) << "the lock cannot be removed";
        EXPECT_EQ(Text(None), "cannot remove");
        ASSERT_TRUE(Press(Close));
    }

    Controller().TokenRemove = 0;
    detail->Popup(1003, Slot().GetFirstInstance(1003)->InstID, nullptr);
    ASSERT_TRUE(Visible(Action));
    EXPECT_EQ(ActionSprite(), "btn_disabled");
    // The button only looks disabled: it still takes the press, which is how the player gets to
    // read the reason.
    ASSERT_TRUE(Press(Action));
    EXPECT_EQ(Tip(), "no token");
    EXPECT_EQ(Question(), "") << "nothing is asked";
    EXPECT_EQ(Owned(1003), 1);
    EXPECT_EQ(Controller().TokenRemove, 0);
    EXPECT_TRUE(analytics.removed.empty());
    Advance(1.6);
    EXPECT_EQ(Tip(), "") << "the tip lasts 1.5 seconds";
}

TEST_F(PanelDetailTest, UsingAsksThenUsesTheItemAndRedrawsTheItemBar) {
    Open({.task = 101, .items = {2201, 2201}});
    const int first = Item(0)->InstID, second = Item(1)->InstID;
    // The press goes through the bar instead of Popup, so it also checks that the slot hands over
    // the instance id of its first potion.
    ASSERT_TRUE(PressNode(*ItemBar().List().Pool()[0]));
    ASSERT_TRUE(detail->Showing()) << "an item bar slot opens its item";
    EXPECT_EQ(detail->History().back().iid, first);

    ASSERT_TRUE(Press(Action));
    EXPECT_EQ(Question(), "use?");
    Answer(true);
    ASSERT_EQ(Slot().Consumed.size(), 1u);
    EXPECT_EQ(Slot().Consumed[0]->InstID, first) << "a used item is consumed";
    EXPECT_EQ(analytics.used, std::vector<std::string>{"药水"});
    // The page and the bar are separate views of the same items, so both must follow the use: the
    // bar drops its number and the page moves to the second potion.
    EXPECT_EQ(ItemBar().List().Pool()[0]->Find("icon/count")->Text->text, "")
        << "one left: the bar shows no count";
    EXPECT_EQ(detail->History().back().iid, second);
    EXPECT_EQ(Text(Count), "1");
}

TEST_F(PanelDetailTest, TheSwitchFlipsTheItemAndTellsTheBoard) {
    Open({.task = 101, .marks = {{0, 0, 1001}}, .items = {2202}});
    auto lantern = Item(0);
    auto coin = GameDeck::Instance().GetPrototype(1001);
    // Read while the lantern is on, so this figure already contains its bonus of 2: switching off
    // must give product - 2, and switching on again must give product, with nothing added twice.
    const int product = coin->product;
    ASSERT_TRUE(lantern->active);
    detail->Popup(2202, lantern->InstID, nullptr);
    EXPECT_EQ(ActionSprite(), "toggle_off") << "on: the button switches it off";

    // Unlike removing and using, the switch acts at once; no question has to be answered.
    ASSERT_TRUE(Press(Action));
    EXPECT_FALSE(lantern->active);
    EXPECT_EQ(coin->product, product - 2) << "the board was told: the bonus is taken back";
    EXPECT_EQ(ActionSprite(), "toggle_on");
    EXPECT_TRUE(ItemBar().List().Pool()[0]->Find("icon/off")->Active());

    ASSERT_TRUE(Press(Action));
    EXPECT_TRUE(lantern->active);
    EXPECT_EQ(coin->product, product);
    EXPECT_EQ(ActionSprite(), "toggle_off");
    EXPECT_FALSE(ItemBar().List().Pool()[0]->Find("icon/off")->Active());
}

TEST_F(PanelDetailTest, LinksStackPagesAndClosesGoBackBeforeTheActionRunsOnce) {
    Open({.task = 101, .marks = {{0, 0, 1003}}, .remove = 1});
    int closes = 0;
    detail->Popup(1003, Mark(0)->InstID, [&] { ++closes; });
    // A frame passes with the page open, so that the tap below begins on a page that is already
    // there.
    Frame();
    TapAt(DescriptionSprite("1001"));
    EXPECT_EQ(Pages(), (std::vector<int>{1003, 1001}));
    EXPECT_EQ(Text(Title), "铜币");
    EXPECT_FALSE(Visible(Action)) << "a linked page has no action";
    TapAt(DescriptionSprite("1002"));
    EXPECT_EQ(Pages(), (std::vector<int>{1003, 1001, 1002}));

    // From 1003, 1001, 1002 the first close uncovers 1001 and the second 1003; only the third
    // empties the stack and runs the close action.
    const char* titles[] = {"铜币", "狐狸"};
    for (const char* title : titles) {
        ASSERT_TRUE(Press(Close));
        EXPECT_TRUE(detail->Showing());
        EXPECT_EQ(Text(Title), title);
    }
    EXPECT_TRUE(Visible(Action)) << "the first page keeps its instance";
    EXPECT_EQ(closes, 0);
    ASSERT_TRUE(Press(Close));
    EXPECT_FALSE(detail->Showing());
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(detail->History().empty());
}

TEST_F(PanelDetailTest, OnlyAShortTapOnAnotherSymbolFollowsIt) {
    Open({.task = 101, .marks = {{0, 0, 1003}}});
    detail->Popup(1003, 0, nullptr);
    Frame();
    // The position stays good for the whole test, because every gesture before the last one leaves
    // the same page on show.
    const Vec2 coin = DescriptionSprite("1001");

    Drag(coin, Vec2{coin.x + 10, coin.y});
    EXPECT_EQ(Pages(), std::vector<int>{1003}) << "10 pixels is a drag";
    TapAt(DescriptionSprite("1003"));
    EXPECT_EQ(Pages(), std::vector<int>{1003}) << "the symbol on show";
    TapAt(Vec2{coin.x, coin.y + 400});
    EXPECT_EQ(Pages(), std::vector<int>{1003}) << "outside the description";
    // 6 pixels along each axis are the square root of 72, about 8.5, in a straight line. Adding
    // the axes up would give 12, more than the drag refused above, so a tap must not be measured
    // that way. It comes last because it changes the page.
    Drag(coin, Vec2{coin.x + 6, coin.y + 6});
    EXPECT_EQ(Pages(), (std::vector<int>{1003, 1001})) << "8.5 pixels is a tap";
}

// A picture in running text stands for a word: a tap names it (quietly: no error sound).
TEST_F(PanelDetailTest, ATapOnAPictureNamesItsSymbol) {
    Open({.task = 101, .marks = {{0, 0, 1003}}});
    detail->Popup(1003, 0, nullptr);
    Frame();
    // Sounds made while the page opened are dropped, so the loop at the end hears only the two
    // taps.
    Audio().ClearCalls();
    // The symbol on show goes first, since tapping the other one leaves this page and its
    // description.
    TapAt(DescriptionSprite("1003"));
    EXPECT_EQ(Tip(), "狐狸") << "the symbol on show is named too";
    TapAt(DescriptionSprite("1001"));
    EXPECT_EQ(Tip(), "铜币");
    EXPECT_EQ(Text(Title), "铜币") << "and its page opens";
    for (const auto& clip : Audio().PlayedClips()) EXPECT_NE(clip, "error");
}

TEST_F(PanelDetailTest, SpritesThatNameNoSymbolAreIgnored) {
    // The row is replaced before Open so that the run starts with it. One name is not a number at
    // all, the other is a number that belongs to no symbol; neither may add a page.
    tables.Symbol(
        1002, "s1001", 2, nullptr, 1, 2, 20,
        Json{{"name", "鸡蛋"}, {"desc", "<sprite name=\"coin\">和<sprite name=\"9999\">"}});
    Open({.task = 101, .marks = {{0, 0, 1002}}});
    detail->Popup(1002, 0, nullptr);
    Frame();
    for (const char* name : {"coin", "9999"}) {
        SCOPED_TRACE(name);
        TapAt(DescriptionSprite(name));
        EXPECT_EQ(Pages(), std::vector<int>{1002});
    }
}

TEST_F(PanelDetailTest, TheTapThatOpensThePageFollowsNothing) {
    // Foxes on every cell: whatever lies under the description opens a fox.
    SpinScenario::Setup setup{.task = 101};
    for (int x = 0; x < GameSlot::Width; ++x)
        for (int y = 0; y < GameSlot::Height; ++y) setup.marks.push_back({x, y, 1003});
    Open(setup);
    detail->Popup(1003, 0, nullptr);
    Frame();
    // The link can only be located while the page is open, so its position is taken now and used
    // after the page has closed.
    const Vec2 coin = DescriptionSprite("1001");
    ASSERT_TRUE(Press(Close));
    Frame();
    // Makes sure of the premise: if no board cell lay at that point, the tap below would open
    // nothing and the test would show nothing.
    UiNode* cell = FindButtonAt(Screen(), coin);
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->Parent(), &SlotMachine().Grid()) << "a board cell lies under the link";

    // Press and release in one frame: the cell opens the page, the release is not a tap on it.
    Frame({{Input::EventKind::PointerDown, coin}, {Input::EventKind::PointerUp, coin}});
    ASSERT_TRUE(detail->Showing());
    EXPECT_EQ(Pages(), std::vector<int>{1003});
    // A press begun while the page was closed, released once it is open again.
    ASSERT_TRUE(Press(Close));
    // The press lands away from the link while the page is closed; only the release falls on it. A
    // page that looked at the release alone would follow the link.
    Frame({{Input::EventKind::PointerDown, Vec2{10, 10}}});
    detail->Popup(1003, 0, nullptr);
    Frame({{Input::EventKind::PointerMove, coin}, {Input::EventKind::PointerUp, coin}});
    EXPECT_EQ(Pages(), std::vector<int>{1003});
}

TEST_F(PanelDetailTest, ANewPopupReplacesTheCloseAction) {
    Open({.task = 101, .marks = {{0, 0, 1003}}});
    int first = 0, second = 0;
    detail->Popup(1003, 0, [&] { ++first; });
    detail->Popup(1001, 0, [&] { ++second; });
    // Both pages are on the stack, so the first close only goes back to 1003. The second empties
    // the stack and runs the action of the later Popup, although the page closed last came from
    // the earlier one.
    ASSERT_TRUE(Press(Close));
    ASSERT_TRUE(Press(Close));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

// The game's own scene: the detail opens over the board and over the package.
class PanelDetailSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = ScratchDir("detail");
        // Clears what an interrupted run may have left, so every test starts from an empty save
        // folder.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        GameTables::Instance().LoadFromDirectory(GameTables::DefaultTablesDir());
        // The archive is shared by the whole process; one left open by an earlier test has to go
        // before the app starts on the new folder.
        ArchiveManager::Shutdown();
        MainScene::Register();
        AppOptions o;
        o.dataFolder = dir;
        app = std::make_unique<HeadlessApp>(o);
        app->Start("main");
        // Popups that hold up the start are pressed away until the game waits for a spin. The
        // limit of 2000 steps at 1/30 second, about 67 seconds of game time, keeps a stuck start
        // from looping forever.
        for (int i = 0; i < 2000 && !Controller().WaitingForSpin(); ++i) {
            Autoplay::PressPopup(Autoplay::Options{});
            app->Step(1, 1.0 / 30.0);
        }
        ASSERT_TRUE(Controller().WaitingForSpin());
    }
    void TearDown() override {
        // The app goes first, since it uses the scene, the archive and the folder taken down after
        // it; the folder is deleted last.
        app.reset();
        SceneManager::Instance().Reset();
        ArchiveManager::Shutdown();
        HostPlatform::SetDataFolder({});
        std::filesystem::remove_all(dir);
    }
    GameController& Controller() { return MainScene::Instance->Session()->Controller; }
    // A real tap on the middle of a node.
    void TapNode(UiNode& node) {
        // The tap goes to a position, not to the node: a rectangle at x 100 with width 40 is
        // tapped at x 120, and whatever lies in front there receives it.
        const auto r = node.WorldRect();
        app->Tap({r.x + r.w / 2, r.y + r.h / 2});
    }
    // What a tap on the middle of a node would press.
    UiNode* Front(UiNode& node) {
        const auto r = node.WorldRect();
        // The search starts at the scene's root, so getting the node itself back shows that no
        // other button covers its middle.
        return FindButtonAt(app->Current()->Root(), {r.x + r.w / 2, r.y + r.h / 2});
    }

    std::filesystem::path dir;
    std::unique_ptr<HeadlessApp> app;
};

TEST_F(PanelDetailSceneTest, TheDetailOpensOverTheBoardAndThePackage) {
    PanelDetail& detail = *PanelDetail::Instance;
    const auto& slots = MainScene::Instance->SlotMachine().Slots();
    // Cells without a mark hold the empty symbol, so the first cell with a real one is looked up
    // instead of assuming a position.
    auto mark = std::find_if(slots.begin(), slots.end(),
                             [](const auto& s) { return s.symbol->DataID != GameSlot::EmptyID; });
    ASSERT_NE(mark, slots.end());
    TapNode(*mark->transf);
    ASSERT_TRUE(detail.Showing());
    EXPECT_EQ(detail.History().back().iid, mark->symbol->InstID);
    EXPECT_EQ(Front(detail.CloseButton()), &detail.CloseButton());
    TapNode(detail.CloseButton());
    EXPECT_FALSE(detail.Showing());

    PanelPackage& package = *PanelPackage::Instance;
    TapNode(*app->Find("MainScene/PanelCoin/PanelCoin/bottom/package"));
    ASSERT_TRUE(package.Root().Active());
    ASSERT_GT(package.List().Count(), 0);
    TapNode(*package.List().Pool()[0]);
    ASSERT_TRUE(detail.Showing());
    EXPECT_EQ(Front(detail.CloseButton()), &detail.CloseButton()) << "the detail is in front";
    TapNode(detail.CloseButton());
    // Closing the detail must uncover the package, not close it as well.
    EXPECT_TRUE(package.Root().Active());
    TapNode(package.BackButton());
    EXPECT_FALSE(package.Root().Active());

    PanelBook& book = *PanelBook::Instance;
    TapNode(*app->Find("MainScene/PanelCoin/PanelCoin/bottom/book"));
    EXPECT_TRUE(book.Root().Active());
    TapNode(book.BackButton());
    EXPECT_FALSE(book.Root().Active());
}

TEST_F(PanelDetailSceneTest, EscapeClosesTheDetailThenTheListUnderIt) {
    PanelDetail& detail = *PanelDetail::Instance;
    PanelPackage& package = *PanelPackage::Instance;
    TapNode(*app->Find("MainScene/PanelCoin/PanelCoin/bottom/package"));
    TapNode(*package.List().Pool()[0]);
    ASSERT_TRUE(detail.Showing());
    // Each press is followed by a step and must close one layer only: the first takes the detail
    // and leaves the package, the second takes the package.
    app->PressEscape();
    app->Step();
    EXPECT_FALSE(detail.Showing());
    EXPECT_TRUE(package.Root().Active());
    app->PressEscape();
    app->Step();
    EXPECT_FALSE(package.Root().Active());
}

TEST_F(PanelDetailSceneTest, TheBookScrollsAndADragOpensNoEntry) {
    // Every mark booked: every entry opens its page.
    for (const auto& row : GameTables::Instance().GetTable<SymbolTable>()->Table)
        if (row.id > 1000 && row.type == 1)
            ArchiveManager::Archive().bookedSymbols.push_back({row.id, true});
    PanelBook& book = *PanelBook::Instance;
    TapNode(*app->Find("MainScene/PanelCoin/PanelCoin/bottom/book"));
    ASSERT_TRUE(book.Root().Active());
    UiScroll& scroll = *app->Find("MainScene/Popups/PanelBook/frame/scroll")->Scroll;
    // A list that fits on one screen could not move, and the drag below would prove nothing.
    ASSERT_GT(scroll.MaxOffset(), 0) << "every mark of the table does not fit on one screen";

    // The drag starts on the eleventh entry, so a drag mistaken for a tap would open that entry's
    // page.
    const auto r = book.List().Pool()[10]->WorldRect();
    Vec2 p{r.x + r.w / 2, r.y + r.h / 2};
    app->PointerDown(p);
    app->Step();
    // Ten moves of 30 pixels, one per frame, make a drag of 300 pixels; the check below asks only
    // for more than 100, leaving room for how the scroll follows the pointer.
    for (int i = 0; i < 10; ++i) {
        p.y += 30;
        app->PointerMove(p);
        app->Step();
    }
    app->PointerUp(p);
    app->Step(30);
    EXPECT_GT(scroll.Offset(), 100);
    EXPECT_FALSE(PanelDetail::Instance->Showing());
    // An entry the scroll has brought into the middle of the view.
    const auto view = app->Find("MainScene/Popups/PanelBook/frame/scroll")->WorldRect();
    const Vec2 middle{view.x + view.w / 2, view.y + view.h / 2};
    // The entry is looked up by position after the scroll, because the one the drag began on has
    // moved away.
    UiNode* entry = FindButtonAt(app->Current()->Root(), middle);
    ASSERT_NE(entry, nullptr);
    // Rules out a button that belongs to some other part of the screen, so the tap surely lands on
    // a list entry.
    ASSERT_EQ(entry->Parent(), book.List().Root());
    app->Tap(middle);
    EXPECT_TRUE(PanelDetail::Instance->Showing()) << "a tap does";
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
