/*
 * Checks what spawning symbols leave on the board. Each row places its marks, runs a number of
 * spins on one board and then looks only at the end state: counts of chosen ids, the total of
 * ordinary marks, the consumed list and the coins of mark 0. The fixture gives the same class
 * several ids with different settings, so one class can be seen succeeding, failing and drawing
 * from different decks.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/BoardFixture.h"
#include "symbols/SymbolTestSupport.h"

namespace com::ostrune::fennicrest::testing {
namespace {

// Spawners: which marks stand on the board after some spins.
struct SpawnerCase {
    std::string name;
    std::vector<SpinScenario::MarkAt> marks;
    int spins;
    // Only the ids listed here are counted one by one; an unexpected spawn of another id shows up
    // in ordinaryMarks.
    std::vector<std::pair<int, int>> onBoard;  // (id, count)
    int ordinaryMarks;                         // ids above 1000 on the board
    size_t consumed;
    double coins;  // of mark 0 in the last spin
};

void PrintTo(const SpawnerCase& c, std::ostream* os) {
    *os << c.name;
}

class SymbolSpawners : public BoardFixture, public ::testing::WithParamInterface<SpawnerCase> {
  protected:
    // Percentages are set to 0 or 100, so chance rolls have a fixed outcome and the rows can state
    // exact counts.
    void SetUp() override {
        // Dealer draws need supply; rarity 2 has weight 0 in the test tables.
        tables.Symbol(1004, "s1001", 1, nullptr, 1, 1, 10)
            .Symbol(1005, "s1001", 1, nullptr, 1, 1, 10)
            .Symbol(1050, "s1001", 1, nullptr, 1, 2, 10)
            .Symbol(1051, "s1001", 1, nullptr, 1, 2, 10)
            .Deck(30, {1004})
            .Deck(31, {1004, 1005})
            .Deck(32, {1050, 1051})
            .Deck(33, {1017})
            .Deck(35, {1005})
            .Symbol(1008, "s1008", 1, Json{{"percent", 100}, {"deck", 30}})
            .Symbol(1018, "s1008", 1, Json{{"percent", 0}, {"deck", 30}})
            .Symbol(1081, "s1008", 1, Json{{"percent", 100}, {"deck", 31}})
            .Symbol(1082, "s1008", 1, Json{{"percent", 100}, {"deck", 32}})
            .Symbol(1017, "s1017", 1, Json{{"deck", 30}, {"count", 2}})
            .Symbol(1003, "s1003", 1, Json{{"deck", 33}, {"add", 0}})
            .Symbol(1083, "s1003", 1, Json{{"deck", 35}, {"add", 0}})
            .Symbol(1028, "s1028", 1, Json{{"spawns", {100, 1004, 0, 1005, 100}}})
            .Symbol(1029, "s1028", 1, Json{{"spawns", {100, 1004, 100, 1005}}})
            .Symbol(1045, "s1045", 1, Json{{"turn", 2}, {"percent", 100}, {"deck", 30}})
            .Symbol(1046, "s1045", 1, Json{{"turn", 2}, {"percent", 0}, {"deck", 30}});
    }

    // The total lets a row check a draw whose id is left open: 1081 may bring 1004 or 1005, yet
    // the board must hold exactly 2 marks.
    int OrdinaryMarks() {
        int n = 0;
        for (const auto& s : Slot().Symbols)
            if (s->IsMark() && s->DataID > 1000) ++n;
        return n;
    }
};

TEST_P(SymbolSpawners, LeavesTheExpectedMarks) {
    const SpawnerCase& c = GetParam();
    Begin(Board(c.marks));
    for (int i = 0; i < c.spins; ++i) Spin();
    for (const auto& [id, count] : c.onBoard) EXPECT_EQ(CountOnBoard(id), count) << "id " << id;
    EXPECT_EQ(OrdinaryMarks(), c.ordinaryMarks);
    EXPECT_EQ(Slot().Consumed.size(), c.consumed);
    // Mark 0 is read even when it has left the board, as in the rows where 1045 or 1046 expires.
    // Rows with two spins still expect 1, because the coins are not summed over spins.
    EXPECT_EQ(CoinsOf(Mark(0)), c.coins);
}

// An eaten 1017 leaves its count of two 1004 marks, which with the eater 1003 makes 3 ordinary
// marks and 1 consumed. Two spins of 1028 add 1004 twice and 1005 never, and the last 100 in its
// list has no id to go with it. 1045 has turn 2, so it is still there after one spin and consumed
// after the second.
const SpawnerCase kSpawnerCases[] = {
    {"S1008SpawnsOncePerSpinFromASingleIdDeck", {{0, 0, 1008}}, 2, {{1004, 2}}, 3, 0, 1},
    {"S1008FailedChanceSpawnsNothing", {{0, 0, 1018}}, 1, {{1004, 0}}, 1, 0, 1},
    {"S1008DrawsOneMarkOfAWiderDeckThroughTheDealer", {{0, 0, 1081}}, 1, {}, 2, 0, 1},
    {"S1008SpawnsNothingWhenTheDealerFindsNoOption",
     {{0, 0, 1082}},
     1,
     {{1050, 0}, {1051, 0}},
     1,
     0,
     1},
    {"S1017EatenLeavesCountSpawnsFromItsDeck",
     {{1, 1, 1003}, {0, 0, 1017}},
     1,
     {{1004, 2}, {1017, 0}},
     3,
     1,
     1},
    {"S1017LeavesNothingWhenAnotherSymbolIsEaten",
     {{1, 1, 1083}, {0, 0, 1005}, {4, 3, 1017}},
     1,
     {{1004, 0}, {1017, 1}},
     2,
     1,
     1},
    {"S1017NotEatenLeavesNothing", {{0, 0, 1017}}, 2, {{1004, 0}}, 1, 0, 1},
    {"S1028RollsEachPairOncePerSpinAndIgnoresAnUnpairedTail",
     {{0, 0, 1028}},
     2,
     {{1004, 2}, {1005, 0}},
     3,
     0,
     1},
    {"S1028SpawnsEveryPairThatSucceeds", {{0, 0, 1029}}, 1, {{1004, 1}, {1005, 1}}, 3, 0, 1},
    {"S1045StillLivesBeforeItsLastSpin", {{0, 0, 1045}}, 1, {{1004, 1}, {1045, 1}}, 2, 0, 1},
    {"S1045SpawnsEverySpinThenExpires", {{0, 0, 1045}}, 2, {{1004, 2}, {1045, 0}}, 2, 1, 1},
    {"S1045FailedChanceStillExpires", {{0, 0, 1046}}, 2, {{1004, 0}, {1046, 0}}, 0, 1, 1},
};

INSTANTIATE_TEST_SUITE_P(SymbolSpawners, SymbolSpawners, ::testing::ValuesIn(kSpawnerCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
