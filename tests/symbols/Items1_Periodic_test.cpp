/*
 * Checks items that act on a period or reshape the offers of the current turn. The table test
 * spins step by step and compares the offer chance and both tokens after each spin, so a wrong
 * spin is reported by its number. The S2015 tests instead look at the rarity scales which the
 * dealer holds after a single spin. Both kinds read the state through Session and Controller, so
 * they must call BeginWith first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "core/Dealer.h"
#include "support/BoardFixture.h"
#include "symbols/SymbolTestSupport.h"

namespace com::ostrune::fennicrest::testing {
namespace {

// Items that change the tokens or this turn's offers: the values after each spin.
struct PeriodicCase {
    std::string name;
    int item;
    // Its length decides how many spins are made, and the next two lists are indexed alongside it,
    // so they need at least as many entries.
    std::vector<int> turnChance;  // after spin 1, 2, ...
    std::vector<int> remove;
    std::vector<int> reroll;
};

void PrintTo(const PeriodicCase& c, std::ostream* os) {
    *os << c.name;
}

class ItemPeriodic : public BoardFixture {
  protected:
    void SetUp() override {
        tables.Symbol(1004, "s1001", 1)
            .Symbol(1005, "s1001", 1)
            .Deck(80, {1004})
            .Symbol(2018, "s2018", 0, Json{{"turn", 2}, {"chance", 3}}, 2)
            .Symbol(2118, "s2018", 0, Json{{"turn", 0}, {"chance", 3}}, 2)
            .Symbol(2029, "s2029", 0, Json{{"turn", 2}, {"remove", 1}, {"reroll", 2}}, 2)
            .Symbol(2129, "s2029", 0, Json{{"turn", 1}, {"remove", 1}, {"reroll", 0}}, 2)
            .Symbol(2229, "s2029", 0, Json{{"turn", 0}, {"remove", 1}, {"reroll", 1}}, 2)
            .Symbol(2015, "s2015", 0, Json{{"deck", 80}, {"rare", {2, 0.5, 1, 3}}}, 2)
            .Symbol(2115, "s2015", 0, Json{{"deck", 80}, {"rare", {0.1, 1, 1, 1}}}, 2)
            .Symbol(2215, "s2015", 0, Json{{"deck", 80}, {"rare", {2}}}, 2);
    }

    void BeginWith(int item, std::vector<SpinScenario::MarkAt> marks = {}) {
        SpinScenario::Setup setup = Board(std::move(marks));
        setup.items = {item};
        Begin(setup);
    }

    std::vector<double> MarkScales() {
        // Entry 0 of turnWeights holds the scales for marks and entry 1 those for items, with one
        // scale for each rarity.
        std::vector<double> out;
        for (const auto& w : Session().DealerObject.Cfg.turnWeights.at(0)) out.push_back(w.scale);
        return out;
    }
};

class ItemPeriodicTable : public ItemPeriodic,
                          public ::testing::WithParamInterface<PeriodicCase> {};

TEST_P(ItemPeriodicTable, ActsEveryPeriod) {
    const PeriodicCase& c = GetParam();
    BeginWith(c.item);
    for (size_t i = 0; i < c.turnChance.size(); ++i) {
        Spin();
        EXPECT_EQ(Session().DealerObject.Cfg.turnChance, c.turnChance[i]) << "spin " << i + 1;
        EXPECT_EQ(Controller().TokenRemove, c.remove[i]) << "spin " << i + 1;
        EXPECT_EQ(Controller().TokenReroll, c.reroll[i]) << "spin " << i + 1;
    }
}

// The chance lasts for one turn only, so S2018 goes 0, 3, 0, 3 and does not add up to 6. Tokens
// are kept, so S2029 with turn 2 goes 0, 1, 1, 2 for removes and 0, 2, 2, 4 for rerolls. A period
// of 0 switches the effect off.
const PeriodicCase kPeriodicCases[] = {
    {"S2018RaisesOnlyEveryTurnthSpinsChance", 2018, {0, 3, 0, 3}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    {"S2018WithoutAPositivePeriodDoesNothing", 2118, {0, 0}, {0, 0}, {0, 0}},
    {"S2029GrantsTokensEveryTurnthSpin", 2029, {0, 0, 0, 0}, {0, 1, 1, 2}, {0, 2, 2, 4}},
    {"S2029WithPeriodOneGrantsEverySpin", 2129, {0, 0, 0}, {1, 2, 3}, {0, 0, 0}},
    {"S2029WithoutAPositivePeriodDoesNothing", 2229, {0, 0}, {0, 0}, {0, 0}},
};

INSTANTIATE_TEST_SUITE_P(ItemPeriodic, ItemPeriodicTable, ::testing::ValuesIn(kPeriodicCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(ItemPeriodic, S2015ScalesByTheFactorToThePowerOfTheDeckMarks) {
    BeginWith(2015, {{0, 0, 1004}, {4, 3, 1004}, {2, 1, 1005}});
    Spin();
    // Two marks of deck 80 are on the board, so each factor is squared: 2 gives 4, 0.5 gives 0.25,
    // 1 stays 1 and 3 gives 9. The 1005 is outside the deck and does not raise the power.
    EXPECT_EQ(MarkScales(), (std::vector<double>{4, 0.25, 1, 9}));
    EXPECT_EQ(Session().DealerObject.Cfg.turnWeights.at(1).at(0).scale, 1) << "items untouched";
}

TEST_F(ItemPeriodic, S2015WithoutDeckMarksLeavesTheWeights) {
    BeginWith(2015, {{2, 1, 1005}});
    Spin();
    EXPECT_EQ(MarkScales(), (std::vector<double>{1, 1, 1, 1}));
}

TEST_F(ItemPeriodic, S2015ComputesInSinglePrecision) {
    BeginWith(2115, {{0, 0, 1004}, {4, 3, 1004}});
    Spin();
    // The float overload of pow is used and its result widened, which differs from the double
    // product in the low digits. The next check proves that the two really differ, so the test can
    // tell them apart.
    EXPECT_EQ(MarkScales()[0], static_cast<double>(std::pow(0.1f, 2.0f)));
    EXPECT_NE(MarkScales()[0], 0.1 * 0.1);
}

TEST_F(ItemPeriodic, S2015WithAShortFactorListScalesOnlyWhatItCovers) {
    BeginWith(2215, {{0, 0, 1004}});
    EXPECT_NO_THROW(Spin());
    // With one deck mark the only factor, 2, applies to the first rarity, and the rarities beyond
    // the list keep scale 1.
    EXPECT_EQ(MarkScales(), (std::vector<double>{2, 1, 1, 1}));
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
