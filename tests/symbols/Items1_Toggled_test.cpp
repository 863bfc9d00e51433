/*
 * Checks switchable items that alter the prototypes shared by all symbols of a kind, and not just
 * the marks on the board. A test begins a run with the items, flips them through Toggle and reads
 * product and rarity back from GameDeck. Deck 70 holds 1004 and 1005, while 1006 is outside it and
 * must stay at 1 throughout.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/GameDeck.h"
#include "core/GameSlot.h"
#include "support/BoardFixture.h"
#include "symbols/SymbolTestSupport.h"

namespace com::ostrune::fennicrest::testing {
namespace {

// Switchable items that change the shared prototypes of a deck of kinds.
class ItemToggled : public BoardFixture {
  protected:
    void SetUp() override {
        Json toggle{{"toggle", 1}};
        tables.Symbol(1004, "s1001", 1)
            .Symbol(1005, "s1001", 1)
            .Symbol(1006, "s1001", 1)
            .Deck(70, {1004, 1005})
            .Symbol(2012, "s2012", 2, Json{{"deck", 70}}, 2, 1, -1, toggle)
            .Symbol(2028, "s2028", 2, Json{{"deck", 70}, {"rare", 3}}, 2, 1, -1, toggle);
    }

    void BeginWith(std::vector<int> items) {
        SpinScenario::Setup setup = Board({{0, 0, 1004}, {1, 0, 1006}});
        setup.items = std::move(items);
        Begin(setup);
    }

    // What the detail panel's switch does.
    void Toggle(const SymbolPtr& item, bool on) {
        // The flag is set before the slot is told, so code run by OnToggle already sees the new
        // state.
        item->active = on;
        Slot().OnToggle(item->InstID, on);
    }

    // Returns the shared prototype by reference, so reads show its current values and a write
    // changes the kind itself.
    static SymbolPrototype& Proto(int id) { return *GameDeck::Instance().GetPrototype(id); }

    std::vector<int> Products() {
        return {Proto(1004).product, Proto(1005).product, Proto(1006).product};
    }
    std::vector<int> Rarities() {
        return {Proto(1004).rarity, Proto(1005).rarity, Proto(1006).rarity};
    }
};

TEST_F(ItemToggled, S2012RaisesTheDeckKindsFromTheMomentItJoins) {
    BeginWith({2012});
    // No spin has been made yet: joining is enough to add the item's product 2 to the base product
    // 1.
    EXPECT_EQ(Products(), (std::vector<int>{3, 3, 1}));
    Spin();
    EXPECT_EQ(CoinsOf(Mark(0)), 3);
    EXPECT_EQ(CoinsOf(Mark(1)), 1);
}

TEST_F(ItemToggled, S2012SwitchedOffAndOnAgainRestoresAndReappliesTheBonus) {
    BeginWith({2012});
    Toggle(Item(0), false);
    EXPECT_EQ(Products(), (std::vector<int>{1, 1, 1}));
    Spin();
    EXPECT_EQ(CoinsOf(Mark(0)), 1);
    Toggle(Item(0), true);
    EXPECT_EQ(Products(), (std::vector<int>{3, 3, 1}));
}

TEST_F(ItemToggled, S2012CopiesStack) {
    BeginWith({2012, 2012});
    // Each copy adds its own 2, so 1 + 2 + 2 = 5, and switching one off takes back only that
    // copy's share.
    EXPECT_EQ(Products(), (std::vector<int>{5, 5, 1}));
    Toggle(Item(1), false);
    EXPECT_EQ(Products(), (std::vector<int>{3, 3, 1}));
}

TEST_F(ItemToggled, S2012RemovedWhileOnKeepsTheBonus) {
    BeginWith({2012});
    Slot().Remove(Item(0)->InstID, false, nullptr);
    // Removal does not count as switching off, so the raised products stay.
    EXPECT_EQ(Products(), (std::vector<int>{3, 3, 1}));
}

TEST_F(ItemToggled, S2028SetsTheRarityWhileOnAndRestoresTheTableRarityWhenOff) {
    BeginWith({2028});
    EXPECT_EQ(Products(), (std::vector<int>{3, 3, 1}));
    EXPECT_EQ(Rarities(), (std::vector<int>{3, 3, 1}));
    Toggle(Item(0), false);
    EXPECT_EQ(Products(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(Rarities(), (std::vector<int>{1, 1, 1}));
}

TEST_F(ItemToggled, S2028SwitchedOffRestoresTheTableRarityNotTheEarlierOne) {
    // Replaces the row from SetUp, this time with table rarity 4, and comes before Begin so that
    // the run starts with it.
    tables.Symbol(1005, "s1001", 1, nullptr, 1, 4);
    Begin(Board({}));
    // Makes the current rarity differ from the table's 1. Switching off must then give 1; a result
    // of 2 would mean that the item had put back the value it found.
    Proto(1004).rarity = 2;
    SymbolPtr item = Slot().AddSymbol(2028, 0, true);
    EXPECT_EQ(Rarities(), (std::vector<int>{3, 3, 1}));
    Toggle(item, false);
    EXPECT_EQ(Rarities(), (std::vector<int>{1, 4, 1}));
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
