/*
 * Plays marks that leave the board by themselves, by a countdown or a chance, and checks what
 * takes their place. SymbolTransformers adds the rows before a test calls Begin, which loads them.
 * The parameterized suite runs one countdown scenario for each row of kCountdownCases, and the
 * single tests cover chances of 0 and 100 percent, a mark eaten early and a missing successor. A
 * mark that leaves ends up in either the slot's Replaced or its Consumed list, and the tests tell
 * the two ways apart by that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/GameSlot.h"
#include "support/BoardFixture.h"
#include "symbols/SymbolTestSupport.h"

namespace com::ostrune::fennicrest::testing {
namespace {

// Some ids share a class and differ in config: 1009 and 1090 have a chance of 100 and 0 percent,
// and 1044 and 1047 differ in their turns and in 1047 having no symbol to leave. Chances of 0 and
// 100 keep the outcome independent of the random draws.
class SymbolTransformers : public BoardFixture {
  protected:
    void SetUp() override {
        tables.Symbol(1004, "s1001", 1)
            .Deck(30, {1004})
            .Symbol(1009, "s1009", 2, Json{{"percent", 100}, {"deck", 30}})
            .Symbol(1090, "s1009", 2, Json{{"percent", 0}, {"deck", 30}})
            .Symbol(1040, "s1040", 1, Json{{"turn", 3}, {"symbol", 1004}})
            .Symbol(1042, "s1042", 1, Json{{"turn", 2}, {"deck", 30}, {"count", 2}})
            .Symbol(1044, "s1044", 2, Json{{"turn", 2}, {"add", 5}, {"symbol", 1004}})
            .Symbol(1047, "s1044", 2, Json{{"turn", 1}, {"add", 5}, {"symbol", 0}})
            .Symbol(1045, "s1045", 1, Json{{"turn", 2}, {"percent", 0}, {"deck", 30}})
            .Deck(34, {1042, 1044})
            .Symbol(1003, "s1003", 1, Json{{"deck", 34}, {"add", 0}});
    }

    // Looks for this very instance, not for a mark with the same id.
    static bool In(const SymbolList& list, const SymbolPtr& s) {
        return std::find(list.begin(), list.end(), s) != list.end();
    }
    // Returns null when no active mark stands on the cell, so check the result before using it.
    SymbolPtr MarkAt(int x, int y) {
        for (const auto& s : Slot().Symbols)
            if (s->active && s->IsMark() && s->x == x && s->y == y) return s;
        return nullptr;
    }
    // Ids up to 1000 are left out, which skips the base marks 1 and 2 that fill the rest of the
    // board.
    int OrdinaryMarks() {
        int n = 0;
        for (const auto& s : Slot().Symbols)
            if (s->IsMark() && s->DataID > 1000) ++n;
        return n;
    }
};

// Countdowns: the top-left label before each spin's end, and how the mark leaves.
struct CountdownCase {
    std::string name;
    int id;
    std::vector<std::string> labels;  // [0] before any spin, [k] after spin k; the last spin
                                      // is the one in which it leaves
    bool replaced;                    // else consumed
    // A count of 0 is a check as well: it states that no such mark was spawned.
    std::vector<std::pair<int, int>> leftBehind;  // (id, count on the board) afterwards
    double lastCoins;                             // its coins in the spin it leaves
};

// GoogleTest finds this overload by argument type and prints the case name in its messages instead
// of the raw bytes.
void PrintTo(const CountdownCase& c, std::ostream* os) {
    *os << c.name;
}

class SymbolCountdowns : public SymbolTransformers,
                         public ::testing::WithParamInterface<CountdownCase> {};

// The number of spins comes from the labels: {"3", "2", "1", "0"} means one check before the first
// spin and then three spins, with the mark still on the board after two and gone after the third.
TEST_P(SymbolCountdowns, CountsDownInRedAndLeavesInItsLastSpin) {
    const CountdownCase& c = GetParam();
    Begin(Board({{2, 1, c.id}}));
    const SymbolPtr mark = Mark(0);
    EXPECT_EQ(LabelsOf(mark).tl.text, c.labels[0]);
    const size_t lastSpin = c.labels.size() - 1;
    for (size_t spin = 1; spin <= lastSpin; ++spin) {
        Spin();
        // Read through the handle taken at the start, which still gives the label "0" once the
        // mark has left the board.
        Corners corners = LabelsOf(mark);
        EXPECT_EQ(corners.tl.text, c.labels[spin]) << "spin " << spin;
        EXPECT_EQ(corners.tl.color, Symbol::Red);
        bool gone = spin == lastSpin;
        EXPECT_EQ(CountOnBoard(c.id), gone ? 0 : 1) << "spin " << spin;
    }
    // The two lists exclude each other here: a mark that turned into another is not also counted
    // as consumed.
    EXPECT_EQ(In(Slot().Replaced(), mark), c.replaced);
    EXPECT_EQ(In(Slot().Consumed, mark), !c.replaced);
    for (const auto& [id, count] : c.leftBehind) EXPECT_EQ(CountOnBoard(id), count) << "id " << id;
    EXPECT_EQ(CoinsOf(mark), c.lastCoins);
}

// Coins are those of the leaving spin. 1044 earns its product 2 plus its add of 5, so 7, while
// 1042 earns just its product 1 and leaves two marks of deck 30, as its count says.
const CountdownCase kCountdownCases[] = {
    {"S0002LockLeavesAfterItsTurns", GameSlot::LockID, {"3", "2", "1", "0"}, false, {}, 0},
    {"S1040TurnsIntoItsSymbolDuringItsLastSpin", 1040, {"3", "2", "1", "0"}, true, {{1004, 1}}, 1},
    {"S1042EatsItselfAndLeavesCountSpawns", 1042, {"2", "1", "0"}, false, {{1004, 2}}, 1},
    {"S1044EatsItselfWithAFinalPayoutAndItsSymbol",
     1044,
     {"2", "1", "0"},
     false,
     {{1004, 1}},
     2 + 5},
    {"S1045ExpiresAfterItsTurns", 1045, {"2", "1", "0"}, false, {{1004, 0}}, 1},
};

INSTANTIATE_TEST_SUITE_P(SymbolCountdowns, SymbolCountdowns, ::testing::ValuesIn(kCountdownCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(SymbolTransformers, S0002WithTurnOneLeavesDuringItsFirstSpin) {
    // Replaces the default lock row, which has 3 turns. This must come before Begin, which loads
    // the tables.
    tables.Symbol(GameSlot::LockID, "s2", 0, Json{{"turn", 1}});
    Begin(Board({{0, 0, GameSlot::LockID}}));
    Spin();
    EXPECT_EQ(CountOnBoard(GameSlot::LockID), 0);
    // ASSERT stops the test here when the list is empty, as the next line reads its first element.
    ASSERT_EQ(Slot().Consumed.size(), 1u);
    EXPECT_EQ(Slot().Consumed[0], Mark(0));
}

TEST_F(SymbolTransformers, S1009TurnsIntoAMarkOfItsDeckInItsOwnCellOnce) {
    Begin(Board({{2, 1, 1009}}));
    Spin();
    EXPECT_EQ(CountOnBoard(1009), 0);
    EXPECT_EQ(CountOnBoard(1004), 1);  // one roll, however many gathering passes
    SymbolPtr successor = MarkAt(2, 1);
    ASSERT_TRUE(successor);
    EXPECT_EQ(successor->DataID, 1004);
    EXPECT_TRUE(In(Slot().Replaced(), Mark(0)));
    EXPECT_EQ(CoinsOf(Mark(0)), 2);  // it still earns its product in that spin
}

TEST_F(SymbolTransformers, S1009FailedChanceStays) {
    Begin(Board({{2, 1, 1090}}));
    // Two spins with a chance of 0, so that staying is not just a matter of the first spin.
    Spin();
    Spin();
    EXPECT_EQ(CountOnBoard(1090), 1);
    EXPECT_EQ(CountOnBoard(1004), 0);
    EXPECT_EQ(CoinsOf(Mark(0)), 2);
}

TEST_F(SymbolTransformers, S1042AndS1044EatenEarlyStillLeaveWhatTheyLeave) {
    // Both victims touch the eater at (1, 1) diagonally and have 2 turns, so after one spin their
    // own countdown could not have removed them. 1042 leaves two marks and 1044 one, three in
    // total.
    Begin(Board({{1, 1, 1003}, {0, 0, 1042}, {2, 2, 1044}}));
    Spin();
    EXPECT_EQ(Slot().Consumed.size(), 2u);
    EXPECT_EQ(CountOnBoard(1004), 2 + 1);
    EXPECT_EQ(CoinsOf(Mark(1)), 1);
    EXPECT_EQ(CoinsOf(Mark(2)), 2 + 5);
}

TEST_F(SymbolTransformers, S1044WithoutASymbolSpawnsNothing) {
    Begin(Board({{0, 0, 1047}}));
    Spin();
    EXPECT_EQ(Slot().Consumed.size(), 1u);
    EXPECT_EQ(CoinsOf(Mark(0)), 2 + 5);
    // The listed mark has an id above 1000 itself, so 0 shows both that it is gone and that
    // nothing came after it.
    EXPECT_EQ(OrdinaryMarks(), 0);
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
