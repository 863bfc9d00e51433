/*
 * Plays small fixed boards and checks what marks pay, eat and show in their corner labels. SetUp
 * fills the tables with test ids, many of them variants of one class with other settings. The
 * tests then lay out a board with Begin, run Spin, and read coins, money, labels and the list of
 * eaten marks. Most rules are rows of one table, while those that need labels, an extra item or
 * the calculator's own records have separate tests. Marks2Copier also clears the calculator,
 * because that singleton carries its records from one test to the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/GameDeck.h"
#include "core/GameSlot.h"
#include "core/ValueCalculator.h"
#include "support/BoardFixture.h"
#include "symbols/S1079.h"
#include "symbols/SymbolTestSupport.h"

namespace com::ostrune::fennicrest::testing {
namespace {

// Stands in for the items that widen S1079's meal for a spin: id 1005 joins its deck and its
// factor doubles.
class DeckWidener : public Symbol {
  public:
    void OnSpin() override {
        for (const auto& s : GameSlot::Instance().GetMarksInSlot())
            if (auto eater = std::dynamic_pointer_cast<S1079>(s)) {
                // Both changes are made on the live mark, so they would pile up from spin to spin
                // unless S1079 dropped them itself.
                eater->Deck.push_back(1005);
                eater->Mult *= 2;
            }
    }
};

// Must stay equal to the id of the "t-widener" row in SetUp, since AddSymbol finds the item
// through that row.
constexpr int kWidener = 3001;

class Marks2Coins : public BoardFixture {
  protected:
    // Ids that share a class differ only in their settings, so one rule can be tried from several
    // sides: 1085, 1185 and 1285 all run "s1085". A percent of 100 or 0 takes the chance out of a
    // roll. The sixth argument is the rarity, which makes 1006 a mark of rarity 2 among otherwise
    // common food.
    void SetUp() override {
        tables.Symbol(1004, "s1001", 1)
            .Symbol(1005, "s1001", 1)
            .Symbol(1006, "s1001", 1, nullptr, 1, 2)
            .Symbol(1007, "s1001", 3)
            .Deck(10, {1004})
            .Deck(11, {1004, 1005})
            .Deck(12, {1005})
            .Deck(13, {1177})
            .Deck(14, {1085, 1185})
            .Deck(15, {1007})
            .Symbol(1003, "s1003", 0, Json{{"deck", 14}, {"add", 0}})
            .Symbol(1066, "s1066", 2, Json{{"percent", 100}, {"add", 5}})
            .Symbol(1166, "s1066", 2, Json{{"percent", 0}, {"add", 5}})
            .Symbol(1070, "s1070", 1,
                    Json{{"percent", 0}, {"deck", 10}, {"add", 2}, {"count", 3}, {"extra", 10}})
            .Symbol(1077, "s1077", 1, Json{{"turn", 2}, {"add", 5}})
            .Symbol(1177, "s1077", 1, Json{{"turn", 1}, {"add", 5}})
            .Symbol(1079, "s1079", 1, Json{{"deck", 15}, {"mult", 1.5}})
            .Symbol(1179, "s1079", 1, Json{{"deck", 13}, {"mult", 1.5}})
            .Symbol(1085, "s1085", 2, Json{{"add", 3}, {"mult", -1.5}})
            .Symbol(1185, "s1085", 2, Json{{"add", 3}, {"mult", 0.5}})
            .Symbol(1285, "s1085", 1, Json{{"add", 3}, {"mult", 0.5}})
            .Symbol(1089, "s1089", 1, Json{{"add", 4}})
            .Symbol(1093, "s1093", 1, Json{{"add", 3}}, 1, 2)
            .Symbol(1193, "s1093", 1, Json{{"add", 3}}, 1, 1)
            .Symbol(1104, "s1104", 7)
            .Symbol(1109, "s1109", 1, Json{{"deck1", 11}, {"add1", 2}, {"deck2", 12}, {"add2", 5}})
            .Symbol(1209, "s1109", 1, Json{{"deck1", 12}, {"add1", 5}, {"deck2", 11}, {"add2", 2}})
            .Symbol(1115, "s1115", 4, Json{{"deck", 10}, {"mult", 3.0}})
            .Symbol(1116, "s1115", 4, Json{{"deck", 10}, {"mult", 5.0}})
            .Symbol(kWidener, "t-widener", 0, nullptr, 2);
    }
};

// The coins of every listed mark in the last of some spins.
struct CoinCase {
    // Doubles as the generated test's name, so it has to be unique and free of spaces.
    std::string name;
    std::vector<SpinScenario::MarkAt> marks;
    int spins;
    std::vector<double> coins;  // per listed mark
    double money;               // the spin's total: nothing else was paid
    // Counts over the whole run, as Consumed keeps its entries from earlier spins.
    size_t consumed;
};

// GoogleTest finds this overload through the namespace of CoinCase and prints the case name
// instead of raw bytes.
void PrintTo(const CoinCase& c, std::ostream* os) {
    *os << c.name;
}

class Marks2CoinsTable : public Marks2Coins, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(Marks2CoinsTable, PaysAsItsRuleSays) {
    const CoinCase& c = GetParam();
    Begin(Board(c.marks));
    for (int i = 0; i < c.spins; ++i) Spin();
    // Eaten marks are read too: Mark(i) still finds the i-th listed mark after it has left the
    // board, and it keeps the coins of the spin in which it was eaten. The comparison is exact,
    // which works because the settings and results are exact in binary.
    for (size_t i = 0; i < c.coins.size(); ++i)
        EXPECT_EQ(CoinsOf(Mark(i)), c.coins[i]) << "mark " << i;
    EXPECT_EQ(SpinMoney(), c.money);
    EXPECT_EQ(Slot().Consumed.size(), c.consumed);
}

// Sums are spelled out where they show the rule. Three copies of S1070 earn 1 + 2 x (2 + 10) = 25
// each. S1079 gets 1.5 x 3 = 4.5 from its meal, cut to 4. S1085 next to its eater makes 2 + 3 = 5,
// and with mult -1.5 that grows by 7.5, which ends as 12 after truncation; with mult 0.5 the
// result would be lower than 5, so 5 stays. S1093 eats two marks for 2 x 3, passing over 1006 for
// its rarity and the 1004 in another row.
const CoinCase kCoinCases[] = {
    {"S1066LuckyRollAddsItsBonus", {{0, 0, 1066}}, 1, {7}, 7, 0},
    {"S1066FailedRollPaysProduct", {{0, 0, 1166}}, 1, {2}, 2, 0},
    {"S1070AloneProducesProduct", {{0, 0, 1070}}, 1, {1}, 1, 0},
    {"S1070BelowCountEarnsAddPerOtherCopy", {{0, 0, 1070}, {4, 3, 1070}}, 1, {3, 3}, 6, 0},
    {"S1070AtCountEarnsExtraPlusAddPerOtherCopy",
     {{0, 0, 1070}, {4, 3, 1070}, {2, 2, 1070}},
     1,
     {25, 25, 25},
     75,
     0},
    {"S1077BeforeRipeningPaysProduct", {{0, 0, 1077}}, 1, {1}, 1, 0},
    {"S1077RipensInItsTurnthSpin", {{0, 0, 1077}}, 2, {6}, 6, 0},
    {"S1079TakesOverTheTruncatedValueOfWhatItEats",
     {{1, 1, 1079}, {0, 0, 1007}, {2, 2, 1005}},
     1,
     {1 + 4, 3, 1},
     9,
     1},
    {"S1079ReadsTheCurrentProductOfItsMeal", {{1, 1, 1179}, {0, 0, 1177}}, 1, {1 + 9, 6}, 16, 1},
    {"S1079EatsOnlyNeighbours", {{0, 0, 1079}, {4, 3, 1007}}, 1, {1, 3}, 4, 0},
    {"S1085EarnsAddPerOrdinaryNeighbour",
     {{1, 1, 1085}, {0, 0, 1004}, {2, 2, 1004}},
     1,
     {2 + 2 * 3, 1, 1},
     10,
     0},
    {"S1085EatenPaysProductionMinusMultTimesBankTruncated",
     {{1, 1, 1003}, {0, 0, 1085}},
     1,
     {0, 12},
     12,
     1},
    {"S1085EatenKeepsItsProductionWhenThatIsMore", {{1, 1, 1003}, {0, 0, 1185}}, 1, {0, 5}, 5, 1},
    {"S1089FeedsTheOrdinaryMarksOfItsRowOnly",
     {{0, 1, 1089}, {3, 1, 1004}, {1, 0, 1004}, {2, 1, GameSlot::LockID}},
     1,
     {1, 5, 1, 0},
     7,
     0},
    {"S1093EatsTheCommonOrdinaryMarksOfItsRow",
     {{0, 1, 1093}, {2, 1, 1004}, {4, 1, 1005}, {3, 1, 1006}, {0, 0, 1004}},
     1,
     {1 + 6, 1, 1, 1, 1},
     11,
     2},
    {"S1093KeepsItsGrowthInLaterSpins",
     {{0, 1, 1093}, {2, 1, 1004}, {4, 1, 1005}, {3, 1, 1006}},
     2,
     {1 + 6, 0, 0, 1},
     8,
     2},
    {"S1093OfRarityOneEatsItselfToo", {{0, 1, 1193}}, 1, {1 + 3}, 4, 1},
    {"S1109NeighbourInBothDecksGetsTheLargerAddNotTheSum",
     {{1, 1, 1109}, {0, 0, 1004}, {2, 2, 1005}, {4, 3, 1005}},
     1,
     {1, 3, 6, 1},
     11,
     0},
    {"S1109LargerAddWinsWhicheverDeckGivesIt",
     {{1, 1, 1209}, {0, 0, 1004}, {2, 2, 1005}},
     1,
     {1, 3, 6},
     10,
     0},
    {"S1115MultipliesMarksOfItsDeckAnywhereAndYieldsNothing",
     {{0, 0, 1115}, {4, 3, 1004}, {2, 2, 1005}},
     1,
     {0, 3, 1},
     4,
     0},
};

INSTANTIATE_TEST_SUITE_P(Marks2Coins, Marks2CoinsTable, ::testing::ValuesIn(kCoinCases),
                         [](const auto& info) { return info.param.name; });

// With turn 2 the first spin leaves one turn to show, and the second clears that label and turns
// the bonus on, taking the product from 1 to 6.
TEST_F(Marks2Coins, S1077CountsDownInBlueThenShowsItsBonusInGreen) {
    Begin(Board({{0, 0, 1077}}));
    Spin();
    Corners c = LabelsOf(Mark(0));
    EXPECT_EQ(c.tl.text, "1");
    EXPECT_EQ(c.tl.color, Symbol::Blue);
    EXPECT_EQ(c.bl.text, "");
    Spin();
    c = LabelsOf(Mark(0));
    EXPECT_EQ(c.tl.text, "");
    EXPECT_EQ(c.bl.text, "+5");
    EXPECT_EQ(c.bl.color, Symbol::Green);
    EXPECT_EQ(Mark(0)->Product(), 6);
}

// The 1005 at (2, 2) is outside the configured deck 15, so it is eaten only because the item added
// its id.
TEST_F(Marks2Coins, S1079ForgetsWhatItemsAddedOnceItsSpinEnds) {
    Begin(Board({{1, 1, 1079}, {0, 0, 1007}, {2, 2, 1005}}));
    GameDeck::Instance().AddClass<DeckWidener>("t-widener");
    // The class is registered first, under the name used in the table row, so that the item added
    // here runs DeckWidener's OnSpin.
    ASSERT_NE(Slot().AddSymbol(kWidener, 0, true), nullptr);
    Spin();
    // 1.5 x 2 on both meals: 3 x 3 and 1 x 3.
    EXPECT_EQ(CoinsOf(Mark(0)), 1 + 9 + 3);
    auto eater = std::dynamic_pointer_cast<S1079>(Mark(0));
    // These fields hold only what items contributed, not the configured deck and 1.5, so their
    // resting values are a factor of 1 and an empty deck.
    EXPECT_EQ(eater->Mult, 1.0);
    EXPECT_TRUE(eater->Deck.empty());
}

// The two marks stand too far apart to be neighbours, so each banks just its product. After one
// spin 1285 shows -(0.5 x 1) = -0.5 and 1085 shows -(-1.5 x 2) = 3; the second spin doubles both
// banks.
TEST_F(Marks2Coins, S1085ShowsMultTimesItsNegatedBankInGreen) {
    Begin(Board({{0, 0, 1285}, {4, 3, 1085}}));
    EXPECT_EQ(LabelsOf(Mark(0)).tl.text, "0");
    Spin();
    Corners c = LabelsOf(Mark(0));
    EXPECT_EQ(c.tl.text, "-0.5");
    EXPECT_EQ(c.tl.color, Symbol::Green);
    EXPECT_EQ(LabelsOf(Mark(1)).tl.text, "3");
    Spin();
    EXPECT_EQ(LabelsOf(Mark(0)).tl.text, "-1");
    EXPECT_EQ(LabelsOf(Mark(1)).tl.text, "6");
}

// Two common marks in the row give 2 x 3 = 6. The sign is shown even for zero growth.
TEST_F(Marks2Coins, S1093ShowsItsGrowthSignedInGreen) {
    Begin(Board({{0, 1, 1093}, {2, 1, 1004}, {4, 1, 1005}}));
    EXPECT_EQ(LabelsOf(Mark(0)).bl.text, "+0");
    Spin();
    const Corners c = LabelsOf(Mark(0));
    EXPECT_EQ(c.bl.text, "+6");
    EXPECT_EQ(c.bl.color, Symbol::Green);
}

class Marks2Copier : public Marks2Coins {
  protected:
    // The calculator outlives a session; a copier must not see another test's records.
    void BeginClean(const SpinScenario::Setup& setup) {
        // The clearing has to come before the first Spin, whose records the copier reads in the
        // spin after it.
        Begin(setup);
        ValueCalculator::Instance().Coins.clear();
    }
};

// A single spin after clearing leaves no earlier record to copy, so the product of 7 must not show
// up in the pay.
TEST_F(Marks2Copier, S1104WithNoNeighbourCoinsInTheLastEvaluationMultipliesItselfByZero) {
    BeginClean(Board({{1, 1, 1104}, {0, 0, 1007}}));
    Spin();
    const ValueCalculator::Coin* own = ValueCalculator::Instance().Find(Mark(0)->InstID);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->add, 0);
    EXPECT_EQ(own->mult, 0.0);
    EXPECT_EQ(own->coins, 0.0);
}

// The best neighbour is the one that earned most, not the one with the larger product: 1004 with 5
// coins beats 1007 with 3. The 1116 at (4, 3) supplies the factor without being a neighbour
// itself.
TEST_F(Marks2Copier, S1104CopiesTheAddAndFactorOfTheBestNeighbourOfTheLastSpin) {
    // Last spin: 1007 earned 3 x 1, the multiplied 1004 earned 1 x 5.
    BeginClean(Board({{1, 1, 1104}, {0, 0, 1007}, {2, 2, 1004}, {4, 3, 1116}}));
    // The first spin creates the records and the second one copies them.
    Spin();
    Spin();
    const ValueCalculator::Coin* own = ValueCalculator::Instance().Find(Mark(0)->InstID);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->add, 1);
    EXPECT_EQ(own->mult, 5.0);
    EXPECT_EQ(own->coins, 5.0);
}

// Two spins are needed here as well: after one there would be no record of 1007 to ignore, and the
// zero would prove nothing.
TEST_F(Marks2Copier, S1104IgnoresMarksBeyondItsNeighbours) {
    BeginClean(Board({{0, 0, 1104}, {4, 3, 1007}}));
    Spin();
    Spin();
    EXPECT_EQ(CoinsOf(Mark(0)), 0);
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
