/*
 * Checks how a player's items turn into slots on the item bar, and where a coin paid by an item
 * starts its flight. A test sets up a board through the fixture's Begin, changes the item data if
 * it needs to, and calls Bind to redraw. It then reads the result from the UI tree, so the checks
 * cover what is shown and not how the bar stores it. Slot positions are compared in world space
 * once scrolling or coin flights are involved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/PanelFixture.h"

namespace com::ostrune::fennicrest::testing {
namespace {

class PanelItemBarTest : public PanelFixture {
  protected:
    UiNode& List() { return *Screen().Find("PanelItemBar/bar/view/content"); }
    // Keeps child order, which the tests treat as slot order from left to right. Hidden children
    // are skipped, since a bar that shrinks hides its extra slots. The pointers are borrowed from
    // the tree.
    std::vector<UiNode*> ActiveSlots() {
        std::vector<UiNode*> out;
        for (const auto& c : List().Children())
            if (c->Active()) out.push_back(c.get());
        return out;
    }
    static std::string Count(UiNode* slot) { return slot->Find("icon/count")->Text->text; }
};

TEST_F(PanelItemBarTest, ItemsAreGroupedByIdAndPaddedToSevenSlots) {
    // Four items with two ids: 2101 occurs three times and becomes one slot counting "3", 3101
    // occurs once, and five empty slots named "0" fill up to seven.
    Begin({.task = 101, .marks = {{0, 0, 1001}}, .items = {2101, 3101, 2101, 2101}});
    auto slots = ActiveSlots();
    ASSERT_EQ(slots.size(), 7u);
    EXPECT_EQ(slots[0]->Name, "2101");
    EXPECT_EQ(Count(slots[0]), "3");
    EXPECT_EQ(slots[0]->Find("icon")->Image->sprite, "2101");
    EXPECT_EQ(slots[1]->Name, "3101");
    EXPECT_TRUE(slots[0]->Find("icon/count")->Active());
    EXPECT_EQ(Count(slots[1]), "") << "a single one shows no count";
    EXPECT_FALSE(slots[1]->Find("icon/count")->Active()) << "nor its badge";
    for (size_t i = 2; i < 7; ++i) {
        EXPECT_EQ(slots[i]->Name, "0");
        EXPECT_FALSE(slots[i]->Find("icon")->Active()) << "empty slot " << i;
    }
    // Placed one after another, left to right.
    EXPECT_LT(slots[0]->Position.x, slots[1]->Position.x);
    EXPECT_EQ(slots[0]->Position.y, slots[1]->Position.y);
}

TEST_F(PanelItemBarTest, MoreThanSevenIdsGetOneSlotEach) {
    Begin({.task = 101, .items = {2101, 2102, 2103, 2104, 2105, 2106, 2107, 2108, 2109}});
    auto slots = ActiveSlots();
    ASSERT_EQ(slots.size(), 9u);
    for (size_t i = 0; i < slots.size(); ++i) EXPECT_EQ(slots[i]->Name, std::to_string(2101 + i));

    // Fewer items later: the extra slots are hidden again.
    Slot().Symbols.erase(Slot().Symbols.begin(), Slot().Symbols.begin() + 8);
    // The erase changes only the data; this Bind regroups what is left, and the padding holds the
    // bar at seven slots.
    ItemBar().Bind();
    EXPECT_EQ(ActiveSlots().size(), 7u);
}

TEST_F(PanelItemBarTest, SlotsPastTheSeventhScrollInsideTheBar) {
    Begin(
        {.task = 101, .items = {2101, 2102, 2103, 2104, 2105, 2106, 2107, 2108, 2109, 2110, 2111}});
    UiNode& view = *Screen().Find("PanelItemBar/bar/view");
    ASSERT_TRUE(view.Scroll);
    const auto shown = view.WorldRect();
    // Compares horizontal edges only, with half a unit of slack for rounding.
    auto inView = [&](UiNode* slot) {
        const auto r = slot->WorldRect();
        return r.x >= shown.x - 0.5f && r.x + r.w <= shown.x + shown.w + 0.5f;
    };
    auto slots = ActiveSlots();
    ASSERT_EQ(slots.size(), 9u);
    EXPECT_TRUE(inView(slots[6]));
    EXPECT_FALSE(inView(slots[8])) << "drawn past the bar's end, out of reach";
    const auto anchor = Screen().Find("PanelItemBar/bar/anchor")->WorldRect();
    EXPECT_NEAR(ItemBar().GetPosition(2109).x, anchor.x + anchor.w / 2, 1e-3)
        << "coins of a slot out of view start at the anchor";

    // The tick passes no time but hands over the view's bounds, which come first because the
    // farthest offset depends on the view's size.
    view.Scroll->Tick(0, view.LocalBounds());
    view.Scroll->SetOffset(view.Scroll->MaxOffset());
    EXPECT_GT(view.Scroll->MaxOffset(), 0);
    EXPECT_TRUE(inView(slots[8])) << "the last slot comes into the bar";
    EXPECT_FALSE(inView(slots[0]));
    EXPECT_NEAR(ItemBar().GetPosition(2109).x, slots[8]->WorldRect().x + 44, 1e-3);
}

TEST_F(PanelItemBarTest, ASwitchedOffItemShowsTheOffMarker) {
    Begin({.task = 101, .items = {2101, 2102}});
    // The flag is set straight on the item, so the marker appears only after the next Bind. The
    // switched-off slot still keeps its press handler.
    Item(1)->active = false;
    ItemBar().Bind();
    auto slots = ActiveSlots();
    EXPECT_FALSE(slots[0]->Find("icon/off")->Active());
    EXPECT_TRUE(slots[1]->Find("icon/off")->Active());
    EXPECT_EQ(slots[0]->Button->HandlerCount(), 1u);
    EXPECT_EQ(slots[1]->Button->HandlerCount(), 1u);
    EXPECT_EQ(slots[2]->Button->HandlerCount(), 0u) << "an empty slot does nothing";
}

TEST_F(PanelItemBarTest, CoinsStartOnTheItemsSlotOrAtTheAnchor) {
    Begin({.task = 101, .items = {2101, 2102}});
    auto slots = ActiveSlots();
    Vec2 onSlot = ItemBar().GetPosition(2102);
    // The coin starts 25 units below the slot's position, measured in the list's own space and
    // then converted to world space.
    Vec2 expected = List().LocalToWorld({slots[1]->Position.x, slots[1]->Position.y - 25});
    EXPECT_NEAR(onSlot.x, expected.x, 1e-3);
    EXPECT_NEAR(onSlot.y, expected.y, 1e-3);

    auto r = Screen().Find("PanelItemBar/bar/anchor")->WorldRect();
    // Neither id is among the items, so both fall back to the centre of the anchor.
    for (int missing : {2105, 2199}) {
        Vec2 p = ItemBar().GetPosition(missing);
        EXPECT_NEAR(p.x, r.x + r.w / 2, 1e-3) << missing;
        EXPECT_NEAR(p.y, r.y + r.h / 2, 1e-3) << missing;
    }
}

TEST_F(PanelItemBarTest, WithoutABoardNothingIsDrawn) {
    Begin({.task = 101, .items = {2101}});
    GameSlot* board = GameSlot::InstancePtr();
    // The board is taken away for this one Bind and put back at once, because the fixture set it
    // up and still has to tear down.
    GameSlot::SetInstance(nullptr);
    ItemBar().Bind();
    GameSlot::SetInstance(board);
    EXPECT_EQ(ActiveSlots().size(), 7u);
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
