/*
 * Checks marks that multiply, feed or spoil the coins of other marks. Most rules are table rows: a
 * board is laid out, played for one spin and compared mark by mark. Two tests stand apart, one
 * because the spoiled neighbour is chosen at random and one because its effect is a spawned mark
 * rather than coins.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/BoardFixture.h"
#include "symbols/SymbolTestSupport.h"

namespace com::ostrune::fennicrest::testing {
namespace {

class SymbolMultipliers : public BoardFixture {
  protected:
    void SetUp() override {
        // Mark 1018 cannot spawn by itself, having percent 0, and its deck holds only 1005. Mark
        // 1014 names the plain 1004 as its second id, a mark with no spawn chance to raise.
        tables.Symbol(1004, "s1001", 1)
            .Symbol(1005, "s1001", 1)
            .Deck(10, {1004})
            .Deck(30, {1005})
            .Symbol(1010, "s1010", 2, Json{{"mult", 2.0}, {"deck", 10}})
            .Symbol(1007, "s1007", 3, Json{{"percent", 100}})
            .Symbol(1070, "s1007", 3, Json{{"percent", 0}})
            .Symbol(1018, "s1008", 1, Json{{"percent", 0}, {"deck", 30}})
            .Symbol(1013, "s1013", 1,
                    Json{{"s1", 1004}, {"add", 3}, {"s2", 1018}, {"percent", 100}})
            .Symbol(1014, "s1013", 1,
                    Json{{"s1", 1004}, {"add", 3}, {"s2", 1004}, {"percent", 100}});
    }
};

// What each listed mark earns in one spin.
struct CoinCase {
    // Another test source has a different struct of this name; the unnamed namespace keeps the two
    // types apart at link time.
    std::string name;
    std::vector<SpinScenario::MarkAt> marks;
    std::vector<double> coins;
};

void PrintTo(const CoinCase& c, std::ostream* os) {
    *os << c.name;
}

class SymbolMultipliersTable : public SymbolMultipliers,
                               public ::testing::WithParamInterface<CoinCase> {};

TEST_P(SymbolMultipliersTable, EarnsTheExpectedCoins) {
    const CoinCase& c = GetParam();
    Begin(Board(c.marks));
    Spin();
    // Coins are matched by position, so both lists of a case must follow the same order.
    for (size_t i = 0; i < c.coins.size(); ++i)
        EXPECT_EQ(CoinsOf(Mark(i)), c.coins[i]) << "mark " << i;
}

// Factors multiply and additions sum: a 1004 between two S1010 earns 1 x 2 x 2 = 4, and between
// two S1013 it earns 1 + 3 + 3 = 7.
const CoinCase kCoinCases[] = {
    {"S1010MultipliesOnlyNeighboursOfItsDeck",
     {{1, 1, 1010}, {0, 0, 1004}, {2, 2, 1005}, {4, 3, 1004}},
     {2, 2, 1, 1}},
    {"S1010MultipliersStackByProduct", {{1, 1, 1010}, {3, 1, 1010}, {2, 1, 1004}}, {2, 2, 4}},
    {"S1007FailedChanceSpoilsNothing",
     {{0, 0, 1070}, {1, 0, 1004}, {0, 1, 1004}, {1, 1, 1004}},
     {3, 1, 1, 1}},
    {"S1013FeedsNeighboursOfItsFirstIdOnly",
     {{1, 1, 1013}, {0, 0, 1004}, {2, 2, 1005}, {4, 3, 1004}},
     {1, 4, 1, 1}},
    {"S1013FeedsFromTwoSourcesAddUp", {{1, 1, 1013}, {3, 1, 1013}, {2, 1, 1004}}, {1, 1, 7}},
    {"S1013SkipsSecondIdMarksWithoutASpawnComponent", {{1, 1, 1014}, {0, 0, 1004}}, {1, 4}},
};

INSTANTIATE_TEST_SUITE_P(SymbolMultipliers, SymbolMultipliersTable, ::testing::ValuesIn(kCoinCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(SymbolMultipliers, S1007SpoilsExactlyOneRandomNeighbour) {
    // In the corner its three neighbours are all producers.
    Begin(Board({{0, 0, 1007}, {1, 0, 1004}, {0, 1, 1004}, {1, 1, 1004}}));
    Spin();
    EXPECT_EQ(CoinsOf(Mark(0)), 3);
    int spoiled = 0;
    // Counts the neighbours left at zero instead of naming one, as the choice is random.
    for (size_t i = 1; i <= 3; ++i) spoiled += CoinsOf(Mark(i)) == 0 ? 1 : 0;
    EXPECT_EQ(spoiled, 1);
    // The money confirms the count: 3 from S1007 itself and 1 from each of the two neighbours left
    // alone.
    EXPECT_EQ(SpinMoney(), 3 + 2);
}

// The two marks stand in opposite corners, so the bonus does not depend on being neighbours. It
// lifts the chance of 1018 from 0 to 100 in time for that same spin's roll, and the one 1005 on
// the board can only come from there.
TEST_F(SymbolMultipliers, S1013RaisesTheSpawnChanceOfItsSecondIdAnywhere) {
    Begin(Board({{0, 0, 1013}, {4, 3, 1018}}));
    Spin();
    EXPECT_EQ(CountOnBoard(1005), 1);
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
