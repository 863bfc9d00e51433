/*
 * Plays marks that eat their neighbours and checks the eater's coins, the slot's Consumed list and
 * the eater's own fate. The listed mark 0 is the eater in each scenario. The table cases cover a
 * single spin, and the tests after them cover which neighbour goes, growth over several spins and
 * the label showing it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "support/BoardFixture.h"
#include "symbols/SymbolTestSupport.h"

namespace com::ostrune::fennicrest::testing {
namespace {

// Eaters: the listed mark 0 eats some of the others.
struct EaterCase {
    std::string name;
    std::vector<SpinScenario::MarkAt> marks;
    double coins;     // of the eater
    size_t consumed;  // symbols eaten in the spin, the eater included
    bool eaterGone;
};

void PrintTo(const EaterCase& c, std::ostream* os) {
    *os << c.name;
}

class SymbolEaters : public BoardFixture {
  protected:
    // Deck 10 holds 1004 but not 1005, so 1005 serves as the neighbour that the deck-bound eaters
    // 1021 and 1041 must leave alone. 1016 is 1006 with a chance of 0.
    void SetUp() override {
        tables.Symbol(1004, "s1001", 1)
            .Symbol(1005, "s1001", 1)
            .Deck(10, {1004})
            .Symbol(1006, "s1006", 2, Json{{"percent", 100}, {"add", 3}})
            .Symbol(1016, "s1006", 2, Json{{"percent", 0}, {"add", 3}})
            .Symbol(1021, "s1021", 2, Json{{"deck", 10}})
            .Symbol(1041, "s1041", 2, Json{{"deck", 10}, {"add", 3}});
    }

    bool WasEaten(const SymbolPtr& s) {
        const auto& eaten = Slot().Consumed;
        return std::find(eaten.begin(), eaten.end(), s) != eaten.end();
    }

    // Puts a mark on a cell between spins, swapping with whatever stands there.
    void MoveTo(const SymbolPtr& mark, int x, int y) {
        // The swap has to come before the mark's own cell is changed, since it hands the mark's
        // old x and y to the other one. Otherwise both would end up on the same cell.
        for (const auto& other : Slot().Symbols)
            if (other != mark && other->active && other->IsMark() && other->x == x &&
                other->y == y) {
                other->x = mark->x;
                other->y = mark->y;
            }
        mark->x = x;
        mark->y = y;
    }
};

class SymbolEatersTable : public SymbolEaters, public ::testing::WithParamInterface<EaterCase> {};

TEST_P(SymbolEatersTable, EatsAsItsRuleSays) {
    const EaterCase& c = GetParam();
    Begin(Board(c.marks));
    Spin();
    EXPECT_EQ(CoinsOf(Mark(0)), c.coins);
    EXPECT_EQ(Slot().Consumed.size(), c.consumed);
    EXPECT_EQ(WasEaten(Mark(0)), c.eaterGone);
}

// Diagonal cells count as neighbours, so (0, 0) and (2, 2) are in reach of (1, 1) while (4, 3) is
// not. 1006 earns 2 + 3 = 5 for its one victim. 1021 consumes two neighbours and itself, which
// makes 3. 1041 earns 2 + 2 * 3 = 8 and spares the 1005 at (1, 0), which is next to it but outside
// its deck.
const EaterCase kEaterCases[] = {
    {"S1006EatsARemovableNeighbourOfAnyKindForABonus", {{1, 1, 1006}, {0, 0, 1005}}, 5, 1, false},
    {"S1006EatsOnlyOneOfSeveralNeighbours",
     {{1, 1, 1006}, {0, 0, 1004}, {2, 2, 1004}, {0, 2, 1004}},
     5,
     1,
     false},
    {"S1006NeverEatsEmptyMarks", {{1, 1, 1006}}, 2, 0, false},
    {"S1006IgnoresMarksBeyondItsNeighbours", {{0, 0, 1006}, {4, 3, 1004}}, 2, 0, false},
    {"S1006FailedChanceEatsNothing", {{1, 1, 1016}, {0, 0, 1004}}, 2, 0, false},
    {"S1021EatsMatchingNeighboursThenItself",
     {{1, 1, 1021}, {0, 0, 1004}, {2, 2, 1004}},
     2,
     3,
     true},
    {"S1021WithNothingToEatStays", {{1, 1, 1021}, {0, 0, 1005}, {4, 3, 1004}}, 2, 0, false},
    {"S1041EatsMatchingNeighboursAndEarnsAddForEach",
     {{1, 1, 1041}, {0, 0, 1004}, {2, 2, 1004}, {4, 3, 1004}, {1, 0, 1005}},
     2 + 2 * 3,
     2,
     false},
};

INSTANTIATE_TEST_SUITE_P(SymbolEaters, SymbolEatersTable, ::testing::ValuesIn(kEaterCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(SymbolEaters, S1006EatsTheChosenNeighbourAndLeavesTheOthers) {
    Begin(Board({{1, 1, 1006}, {0, 0, 1004}, {2, 2, 1004}, {0, 2, 1004}}));
    Spin();
    int eaten = 0;
    // Which of the three is eaten is left open; the test just needs it to be exactly one.
    for (size_t i = 1; i <= 3; ++i) eaten += WasEaten(Mark(i)) ? 1 : 0;
    EXPECT_EQ(eaten, 1);
    EXPECT_EQ(CountOnBoard(1004), 2);
}

TEST_F(SymbolEaters, S1041KeepsItsGrowthInLaterSpinsAndKeepsGrowing) {
    Begin(Board({{1, 1, 1041}, {0, 0, 1004}, {2, 2, 1004}, {4, 3, 1004}}));
    Spin();
    // Two neighbours eaten give 2 + 2 * 3 = 8. The later steps build on this growth, so the test
    // stops here if it is wrong.
    ASSERT_EQ(CoinsOf(Mark(0)), 8);

    Spin();  // nothing left next to it
    EXPECT_EQ(CoinsOf(Mark(0)), 8);
    // Still 2 after a spin that ate nothing: the list keeps the victims of the earlier spin.
    EXPECT_EQ(Slot().Consumed.size(), 2u);

    // Brings the last 1004 from (4, 3) next to the eater. Resolve is used because Spin would place
    // the marks again and undo the move. The third victim raises the coins to 2 + 3 * 3 = 11.
    MoveTo(Mark(3), 2, 1);
    Resolve();
    EXPECT_EQ(CoinsOf(Mark(0)), 2 + 3 * 3);
}

TEST_F(SymbolEaters, S1041ShowsItsGrowthSignedInGreenBottomLeft) {
    Begin(Board({{1, 1, 1041}, {0, 0, 1004}, {2, 2, 1004}}));
    Corners before = LabelsOf(Mark(0));
    EXPECT_EQ(before.bl.text, "+0");
    Spin();
    Corners after = LabelsOf(Mark(0));
    // The label shows the number of marks eaten, not the 6 coins they add.
    EXPECT_EQ(after.bl.text, "+2");
    EXPECT_EQ(after.bl.color, Symbol::Green);
    EXPECT_EQ(after.tl.text, "");
    EXPECT_EQ(after.tr.text, "");
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
