/*
 * Checks how much items pay, and into which total, when something happens to the board: a mark is
 * eaten, joins, is removed or is rerolled, or a spin's money comes to a certain sum. The table
 * test covers whole spins and compares three amounts per row. The separate tests below it call the
 * slot directly, outside a spin, and read TurnMoney, which shows a payment before it is gathered
 * into Money.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/GameSlot.h"
#include "support/BoardFixture.h"
#include "symbols/SymbolTestSupport.h"

namespace com::ostrune::fennicrest::testing {
namespace {

// Items that earn from the events of a spin: item 0's coins, the spin's board money and the
// player's money once the spin is gathered (what the items paid included).
struct PayerCase {
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores, and it must be unique in the table.
    std::string name;
    std::vector<int> items;
    std::vector<SpinScenario::MarkAt> marks;
    double itemCoins;
    // Coins of items such as 2001 are part of this sum, while the payments of 2003 and 2010 are
    // not and show up only in the player's money.
    double spinMoney;
    double money;
};

void PrintTo(const PayerCase& c, std::ostream* os) {
    *os << c.name;
}

class ItemPayers : public BoardFixture {
  protected:
    void SetUp() override {
        // The last argument, 2, marks the rows of items. 1003 has add 0, so eating does not raise
        // its own yield of 1, and 1108 has percent 100, so its spawn is certain.
        tables.Symbol(1004, "s1001", 1)
            .Symbol(1005, "s1001", 1)
            .Symbol(1020, "s1001", 20)
            .Symbol(1025, "s1001", 25)
            .Symbol(1030, "s1001", 3)
            .Symbol(1090, "s1001", -10)
            .Deck(50, {1004})
            .Deck(51, {1004, 1005})
            .Deck(52, {1030})
            .Symbol(1003, "s1003", 1, Json{{"deck", 51}, {"add", 0}})
            .Symbol(1108, "s1008", 1, Json{{"percent", 100}, {"deck", 50}})
            .Symbol(2001, "s2001", 2, nullptr, 2)
            .Symbol(2003, "s2003", 4, nullptr, 2)
            .Symbol(2005, "s2005", 3, nullptr, 2)
            .Symbol(2008, "s2008", 6, nullptr, 2)
            .Symbol(2010, "s2010", 7, Json{{"perio", 10}}, 2)
            .Symbol(2110, "s2010", 7, Json{{"perio", 0}}, 2)
            .Symbol(2016, "s2016", 3, Json{{"deck", 50}}, 2)
            .Symbol(2023, "s2023", 0, Json{{"deck", 52}, {"mult", 10.3}}, 2);
    }

    void BeginWith(std::vector<int> items, std::vector<SpinScenario::MarkAt> marks) {
        SpinScenario::Setup setup = Board(std::move(marks));
        setup.items = std::move(items);
        Begin(setup);
    }
};

class ItemPayersTable : public ItemPayers, public ::testing::WithParamInterface<PayerCase> {};

TEST_P(ItemPayersTable, EarnsFromTheSpinsEvents) {
    const PayerCase& c = GetParam();
    BeginWith(c.items, c.marks);
    Spin();
    EXPECT_EQ(CoinsOf(Item(0)), c.itemCoins);
    // Compared with a tolerance of a few units in the last place, because the 10.3 multiplier has
    // no exact binary form.
    EXPECT_DOUBLE_EQ(SpinMoney(), c.spinMoney);
    EXPECT_DOUBLE_EQ(Controller().Money, c.money);
}

// The eater 1003 eats 1004 and 1005 around it; they still yield their own coins that spin.
const PayerCase kPayerCases[] = {
    {"S2001EarnsItsProductFromEveryEatenMark",
     {2001},
     {{1, 1, 1003}, {0, 0, 1004}, {2, 2, 1005}},
     4,
     7,
     7},
    {"S2001EarnsNothingWhenNothingIsEaten", {2001}, {{0, 0, 1004}}, 0, 1, 1},
    {"S2016EarnsOnlyFromEatenSymbolsOfItsDeck",
     {2016},
     {{1, 1, 1003}, {0, 0, 1004}, {2, 2, 1005}},
     3,
     6,
     6},
    // Joining marks pay 4 each before the spin; the spawned 1004 pays 4 and yields 1.
    {"S2003PaysForAMarkSpawnedDuringTheSpin", {2003}, {{0, 0, 1108}}, 0, 2, 10},
    {"S2010PaysWhenTheTruncatedMoneyIsAMultiple",
     {2010, 2023},
     {{0, 0, 1030}},
     0,
     3 * 10.3,
     3 * 10.3 + 7},
    {"S2010PaysForAnExactMultiple", {2010}, {{0, 0, 1020}}, 0, 20, 27},
    {"S2010PaysNothingForANonMultiple", {2010}, {{0, 0, 1025}}, 0, 25, 25},
    {"S2010PaysNothingForAZeroSpin", {2010}, {}, 0, 0, 0},
    {"S2010PaysNothingForANegativeMultiple", {2010}, {{0, 0, 1090}}, 0, -10, -10},
    {"S2010WithoutAPositivePeriodPaysNothing", {2110}, {{0, 0, 1020}}, 0, 20, 20},
};

INSTANTIATE_TEST_SUITE_P(ItemPayers, ItemPayersTable, ::testing::ValuesIn(kPayerCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(ItemPayers, S2003PaysForOrdinaryMarksThatJoinButNotForEmptyMarks) {
    BeginWith({2003}, {{0, 0, 1004}, {1, 0, 1005}});
    // Paid as soon as the run begins: two marks at 4 each.
    EXPECT_EQ(Controller().TurnMoney, 8);
    Spin();  // 18 empty marks join the board
    EXPECT_EQ(Controller().Money, 8 + 2);
}

TEST_F(ItemPayers, S2005PaysForEveryRemovalButNotForEating) {
    BeginWith({2005}, {{0, 0, 1004}, {1, 0, 1005}});
    Spin();
    const double before = Controller().TurnMoney;
    // The second argument tells the two cases apart: false is a plain removal, which pays 3, and
    // true is eating, which pays nothing.
    Slot().Remove(Mark(0)->InstID, false, nullptr);
    EXPECT_EQ(Controller().TurnMoney, before + 3);
    Slot().Remove(Mark(1)->InstID, true, nullptr);
    EXPECT_EQ(Controller().TurnMoney, before + 3) << "eating is not removal";
    Slot().Remove(Item(0)->InstID, false, nullptr);
    EXPECT_EQ(Controller().TurnMoney, before + 6) << "its own removal pays too";
}

TEST_F(ItemPayers, S2008PaysForEveryRerollWhileItIsInPlay) {
    BeginWith({2008}, {});
    Slot().OnReroll();
    Slot().OnReroll();
    EXPECT_EQ(Controller().TurnMoney, 12);
    // Once the item has left play a further reroll must add nothing, so the sum stays at 2 * 6 =
    // 12.
    Slot().Remove(Item(0)->InstID, false, nullptr);
    Slot().OnReroll();
    EXPECT_EQ(Controller().TurnMoney, 12);
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
