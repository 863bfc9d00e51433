/*
 * Checks how items count, scale or answer the consumptions of one spin. BeginEater surrounds an
 * eater with a chosen number of prey, so the number of meals is known before Spin, and the tests
 * then compare the items' counters, the spawned marks and the coins with it. Eater 1093 is the
 * counterpart whose meals are empty marks, which these items must leave out. The counters run on
 * through the item's life and have to survive a save.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "core/GameSlot.h"
#include "support/BoardFixture.h"
#include "symbols/S2034.h"
#include "symbols/S2056.h"
#include "symbols/SymbolTestSupport.h"

namespace com::ostrune::fennicrest::testing {
namespace {

// Items that react to consumptions. The eater 1003 in cell (1, 1) eats every neighbouring
// 1004 (product 2) in one spin; 1093 eats every neighbouring empty mark instead.
class Items2Consumption : public BoardFixture {
  protected:
    // Items 2034 and 2134 differ only in `count`, 2 against 0, so the second isolates the period
    // of zero. Deck 12 spawns 1006, which no deck eaten here contains, so spawned marks stay
    // countable.
    void SetUp() override {
        tables.Symbol(1004, "s1001", 2)
            .Symbol(1005, "s1001", 1)
            .Symbol(1006, "s1001", 1)
            .Deck(10, {1004})
            .Deck(11, {GameSlot::EmptyID})
            .Deck(12, {1006})
            .Symbol(1003, "s1003", 0, Json{{"deck", 10}, {"add", 0}})
            .Symbol(1093, "s1003", 0, Json{{"deck", 11}, {"add", 0}})
            .Symbol(2034, "s2034", 0, Json{{"count", 2}, {"symbol", 1005}, {"rare", {1, 1, 1, 1}}},
                    2)
            .Symbol(2134, "s2034", 0, Json{{"count", 0}, {"symbol", 1005}, {"rare", {1, 1, 1, 1}}},
                    2)
            .Symbol(2042, "s2042", 0, Json{{"deck", 10}, {"mult", 3}}, 2)
            .Symbol(2043, "s2043", 0, Json{{"deck", 10}, {"spawndeck", 12}}, 2)
            .Symbol(2056, "s2056", 0, Json{{"count", 3}, {"add", 2}}, 2);
    }

    // The eater in (1, 1) with n of its prey around it.
    void BeginEater(std::vector<int> items, int eater, int prey) {
        // The eater comes first and is therefore Mark(0); the prey follow from Mark(1).
        std::vector<SpinScenario::MarkAt> marks{{1, 1, eater}};
        // The eight cells around (1, 1). Their third field is a filler, since the loop reads x and
        // y and places 1004 itself; `prey` must stay within 0 to 8.
        const SpinScenario::MarkAt around[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0},
                                               {2, 1, 0}, {0, 2, 0}, {1, 2, 0}, {2, 2, 0}};
        for (int i = 0; i < prey; ++i) marks.push_back({around[i].x, around[i].y, 1004});
        Begin(Play(std::move(items), std::move(marks)));
    }
    template <class T>
    T& ItemAs(size_t i) {
        // Casting to a reference throws std::bad_cast when the item is of another class, so a
        // wrong index fails the test at once.
        return dynamic_cast<T&>(*Item(i));
    }
};

// Five meals at a count of 2 complete two periods, giving two 1005; the fifth stays in the
// counter, which is not reset.
TEST_F(Items2Consumption, S2034AddsItsSymbolAfterEveryCountConsumptions) {
    BeginEater({2034}, 1003, 5);
    Spin();
    EXPECT_EQ(ItemAs<S2034>(0)._nConsumed, 5);
    EXPECT_EQ(CountOnBoard(1005), 2);
    for (const auto& s : Slot().Symbols) {
        if (s->DataID == 1005) {
            EXPECT_TRUE(s->active) << "takes an empty cell at once";
        }
    }
}

TEST_F(Items2Consumption, S2034DoesNotCountEmptyMarks) {
    BeginEater({2034}, 1093, 0);
    Spin();
    // All eight cells around the eater are empty, so this proves there were meals to ignore.
    EXPECT_GE(Slot().Consumed.size(), 8u);
    EXPECT_EQ(ItemAs<S2034>(0)._nConsumed, 0);
    EXPECT_EQ(CountOnBoard(1005), 0);
}

TEST_F(Items2Consumption, S2034WithAPeriodOfZeroCountsButAddsNothing) {
    BeginEater({2134}, 1003, 4);
    EXPECT_NO_THROW(Spin());
    EXPECT_EQ(ItemAs<S2034>(0)._nConsumed, 4);
    EXPECT_EQ(CountOnBoard(1005), 0);
}

TEST_F(Items2Consumption, S2042MultipliesTheCoinsOfConsumedSymbolsOfItsDeck) {
    Begin(Play({2042}, {{1, 1, 1003}, {0, 0, 1004}, {4, 3, 1004}}));
    Spin();
    EXPECT_EQ(CoinsOf(Mark(1)), 2 * 3);  // eaten
    EXPECT_EQ(CoinsOf(Mark(2)), 2);      // not eaten
}

TEST_F(Items2Consumption, S2043SpawnsFromItsSpawnDeckForEachConsumedSymbolOfItsDeck) {
    BeginEater({2043}, 1003, 3);
    Spin();
    EXPECT_EQ(CountOnBoard(1004), 0);
    EXPECT_EQ(CountOnBoard(1006), 3);
}

TEST_F(Items2Consumption, S2043IgnoresConsumedSymbolsOutsideItsDeck) {
    BeginEater({2043}, 1093, 0);
    Spin();
    EXPECT_EQ(CountOnBoard(1006), 0);
}

// Seven meals at a count of 3 complete two periods, and 2 * 2 = 4 coins are added. The growth
// shows up in the earnings of the following spin.
TEST_F(Items2Consumption, S2056GrowsByAddEveryCountConsumptions) {
    BeginEater({2056}, 1003, 7);
    Spin();
    EXPECT_EQ(CoinsOf(Item(0)), 0);  // it produces at spin start, before the meal
    EXPECT_EQ(ItemAs<S2056>(0)._consumed, 7);
    EXPECT_EQ(ItemAs<S2056>(0)._coin, 4);
    Spin();
    EXPECT_EQ(CoinsOf(Item(0)), 4);
}

TEST_F(Items2Consumption, S2056DoesNotCountEmptyMarks) {
    BeginEater({2056}, 1093, 0);
    Spin();
    EXPECT_EQ(ItemAs<S2056>(0)._consumed, 0);
    EXPECT_EQ(ItemAs<S2056>(0)._coin, 0);
}

TEST_F(Items2Consumption, CountersSurviveSaveAndRestore) {
    BeginEater({2034, 2056}, 1003, 7);
    Spin();
    SymbolPtr copier = SaveAndRestore(Item(0));
    SymbolPtr grower = SaveAndRestore(Item(1));
    EXPECT_EQ(dynamic_cast<S2034&>(*copier)._nConsumed, 7);
    EXPECT_EQ(dynamic_cast<S2056&>(*grower)._consumed, 7);
    EXPECT_EQ(dynamic_cast<S2056&>(*grower)._coin, 4);
    // The restored grower goes on producing what it had grown to.
    Slot().Symbols.Replace(Item(1), grower);
    // The seven 1004 are already eaten, so the 4 coins can come only from the restored state.
    Spin();
    EXPECT_EQ(CoinsOf(grower), 4);
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
