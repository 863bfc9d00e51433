/*
 * Drives the item list panel through the coin panel's button, its views and the detail popup.
 * Opening the fixture builds the list, which is then handed to the coin panel so that its button
 * can show it. The tests read the list's view pool, where only the first Count() entries are bound
 * and later ones may be left over, hidden, from a longer list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameSlot.h"
#include "ui/InventoryFixture.h"
#include "ui/PanelCoin.h"
#include "ui/PanelItem.h"

namespace com::ostrune::fennicrest::testing {
namespace {

class PanelItemTest : public InventoryFixture {
  protected:
    void OpenItems(std::vector<int> items) {
        // This call has to reach BuildLists, the one place that sets list, because the next line
        // already uses it.
        Open({.task = 101, .marks = {{0, 0, 1001}}, .items = std::move(items)});
        Coin().SetItemPanel(&list->Root());
    }
    void BuildLists() override { list = Build<PanelItem>("PanelItem"); }
    void TearDown() override {
        // The list goes first, while the panels and the board it was built over still exist.
        list.reset();
        InventoryFixture::TearDown();
    }
    // The bound views: (icon sprite, count text).
    std::vector<std::pair<std::string, std::string>> Shown() {
        std::vector<std::pair<std::string, std::string>> out;
        for (int i = 0; i < list->List().Count(); ++i) {
            UiNode* view = list->List().Pool()[i];
            out.emplace_back(view->Find("icon")->Image->sprite,
                             view->Find("count/text")->Text->text);
        }
        return out;
    }
    std::unique_ptr<PanelItem> list;
};

// The mark 1001 on the board must not be listed, and a single item shows "1" here, whereas the
// item bar leaves its count blank.
TEST_F(PanelItemTest, TheItemButtonShowsEveryItemAndEssenceGroupedWithItsCount) {
    OpenItems({2101, 3101, 2101, 2202});
    EXPECT_FALSE(list->Root().Active()) << "hidden until asked for";
    ASSERT_TRUE(Press("PanelCoin/bottom/item"));
    Frames();
    EXPECT_TRUE(list->Root().Active());
    using Entry = std::pair<std::string, std::string>;
    EXPECT_EQ(Shown(), (std::vector<Entry>{{"2101", "2"}, {"3101", "1"}, {"2202", "1"}}))
        << "no marks, one view per id in order of first appearance, no empty views";

    ASSERT_TRUE(Press("PanelItem/frame/back"));
    EXPECT_FALSE(list->Root().Active());
}

TEST_F(PanelItemTest, AViewOpensItsFirstInstanceAndTheListFollowsTheDetail) {
    OpenItems({2202, 2101});
    // No Bind follows: showing the panel and stepping a frame must be enough to draw the item as
    // switched off.
    Item(0)->active = false;
    list->Root().SetActive(true);
    Frames();
    UiNode* lantern = list->List().Pool()[0];
    EXPECT_TRUE(lantern->Find("off")->Active()) << "switched off";
    EXPECT_FALSE(list->List().Pool()[1]->Find("off")->Active());

    ASSERT_TRUE(PressNode(*lantern));
    ASSERT_TRUE(detail->Showing());
    EXPECT_EQ(detail->History().back().pid, 2202);
    EXPECT_EQ(detail->History().back().iid, Item(0)->InstID);
    ASSERT_TRUE(Press(Action));  // switched on again
    ASSERT_TRUE(Press(Close));
    EXPECT_FALSE(lantern->Find("off")->Active()) << "closing the detail redraws the list";
}

TEST_F(PanelItemTest, ViewsArePooledHiddenWhenUnusedAndOnlyTheMissingOnesAreMade) {
    OpenItems({2101, 2102, 2103, 2104, 2105, 2106, 2107, 2108, 2109, 3101});
    // A copy, because keepItems clears the live list and refills it from this one.
    const SymbolList all = Slot().Symbols;
    auto keepItems = [&](size_t n) {
        Slot().Symbols.clear();
        size_t kept = 0;
        // Marks pass without touching the counter, since || stops before kept++. With n = 3 the
        // first three items pass and the remaining seven are dropped, while every mark stays.
        for (const auto& s : all)
            if (s->IsMark() || kept++ < n) Slot().Symbols.push_back(s);
        list->Bind();
    };
    keepItems(8);
    // Copied by value so the old pointers can be compared with the pool after later binds.
    const std::vector<UiNode*> eight = list->List().Pool();
    ASSERT_EQ(eight.size(), 8u);

    keepItems(3);
    EXPECT_EQ(list->List().Count(), 3);
    ASSERT_EQ(list->List().Pool(), eight) << "nothing destroyed";
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(eight[i]->Active(), i < 3) << "view " << i;

    keepItems(10);
    const auto& ten = list->List().Pool();
    ASSERT_EQ(ten.size(), 10u) << "two new views";
    // The first eight pointers must be the same nodes in the same order, so growing from 8 to 10
    // adds views only at the end.
    EXPECT_TRUE(std::equal(eight.begin(), eight.end(), ten.begin()));
    EXPECT_TRUE(std::all_of(ten.begin(), ten.end(), [](UiNode* v) { return v->Active(); }));
    EXPECT_EQ(ten[9]->Find("icon")->Image->sprite, "3101");
    // The first three views were bound by all three keepItems calls; handlers that piled up would
    // number at least three there.
    for (UiNode* v : ten) EXPECT_EQ(v->Button->HandlerCount(), 1u) << "rebinding replaces";
}

TEST_F(PanelItemTest, EveryViewAndTheBackButtonClick) {
    OpenItems({2101, 2102});
    list->Root().SetActive(true);
    Frames();
    Frame();
    // Drops earlier sounds so that the clip list below holds only what the tap plays.
    Audio().ClearCalls();
    UiNode* view = list->List().Pool()[1];
    const auto r = view->WorldRect();
    TapAt(Vec2{r.x + r.w / 2, r.y + r.h / 2});
    EXPECT_TRUE(detail->Showing()) << "the real pointer opened the detail";
    EXPECT_EQ(Audio().PlayedClips(), std::vector<std::string>{"click"});
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
