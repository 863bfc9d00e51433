/*
 * Checks that item 2054 keeps marks of its deck from being eaten. The eater's deck holds 1004 and
 * 1005 but the defender's just 1004, so one spin shows a protected neighbour beside an unprotected
 * one. The test without a defender sets the baseline, and the departed-defender tests expect
 * protection to end with the item's presence.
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

// The eater 1003 in the middle eats its neighbours 1004 and 1005 (2 coins more for each);
// the defender 2054 protects 1004.
class Items2Defender : public BoardFixture {
  protected:
    void SetUp() override {
        tables.Symbol(1004, "s1001", 1)
            .Symbol(1005, "s1001", 1)
            .Deck(20, {1004, 1005})
            .Deck(21, {1004})
            .Symbol(1003, "s1003", 1, Json{{"deck", 20}, {"add", 2}})
            .Symbol(2054, "s2054", 0, Json{{"deck", 21}}, 2);
    }

    // Both neighbours touch the eater diagonally. Mark(0) is the eater, Mark(1) the 1004 and
    // Mark(2) the 1005.
    void BeginAroundTheEater(std::vector<int> items) {
        Begin(Play(std::move(items), {{1, 1, 1003}, {0, 0, 1004}, {2, 2, 1005}}));
    }
    bool Eaten(const SymbolPtr& s) {
        const auto& eaten = Session().Slot.Consumed;
        return std::find(eaten.begin(), eaten.end(), s) != eaten.end();
    }
    // Being absent from the consumed list is not enough: the mark must still be listed, active and
    // at the same coordinates.
    bool OnItsCell(const SymbolPtr& s, int x, int y) {
        const auto& list = Session().Slot.Symbols;
        return std::find(list.begin(), list.end(), s) != list.end() && s->active && s->x == x &&
               s->y == y;
    }
};

TEST_F(Items2Defender, WithoutADefenderBothNeighboursAreEaten) {
    BeginAroundTheEater({});
    Spin();
    EXPECT_TRUE(Eaten(Mark(1)));
    EXPECT_TRUE(Eaten(Mark(2)));
}

TEST_F(Items2Defender, S2054KeepsASymbolOfItsDeckOnItsCell) {
    BeginAroundTheEater({2054});
    Spin();
    EXPECT_FALSE(Eaten(Mark(1)));
    EXPECT_TRUE(OnItsCell(Mark(1), 0, 0));
    EXPECT_TRUE(Eaten(Mark(2)));
    // The refused consume wish still counts as raised for the eater.
    EXPECT_EQ(CoinsOf(Mark(0)), 1 + 2 * 2);
}

TEST_F(Items2Defender, S2054ProtectsAgainInTheNextSpin) {
    BeginAroundTheEater({2054});
    Spin();
    Spin();
    EXPECT_FALSE(Eaten(Mark(1)));
    EXPECT_EQ(CountOnBoard(1004), 1);
}

// The mark at (2, 2) touches both eaters, the one at (0, 0) just the first. With no other prey in
// reach, the consumed list has to stay empty.
TEST_F(Items2Defender, S2054ProtectsAgainstEveryEater) {
    Begin(Play({2054}, {{1, 1, 1003}, {0, 0, 1004}, {3, 1, 1003}, {2, 2, 1004}}));
    Spin();
    EXPECT_EQ(CountOnBoard(1004), 2);
    EXPECT_TRUE(Slot().Consumed.empty());
}

// The parameter is passed to Remove as its second argument: true takes the item away as consumed,
// false as merely removed. Protection must end in both cases.
class Items2DepartedDefender : public Items2Defender, public ::testing::WithParamInterface<bool> {};

TEST_P(Items2DepartedDefender, StopsProtectingOnceOffTheBoard) {
    BeginAroundTheEater({2054});
    // The item leaves before the first spin, so it has no spin in which to protect anything.
    Slot().Remove(Item(0)->InstID, GetParam(), nullptr);
    Spin();
    EXPECT_TRUE(Eaten(Mark(1)));
}

INSTANTIATE_TEST_SUITE_P(Items2DepartedDefender, Items2DepartedDefender, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Consumed" : "Removed"; });

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
