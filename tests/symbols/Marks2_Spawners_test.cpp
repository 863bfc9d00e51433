/*
 * Runs marks that add other marks to the board, and checks what stands there after a number of
 * spins. Chances are set to 0 or 100 percent, so that the outcome does not hang on luck. A table
 * of cases covers the spawning itself; the separate tests place the spawner among other marks to
 * check its effect on neighbours, or read its corner label between spins.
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

class Marks2Spawners : public BoardFixture {
  protected:
    // Each spawner class is entered under two ids 100 apart, such as 1062 and 1162, that differ
    // only in percent: 100 for the first, 0 for the second. Id 1074 is an extra S1073 whose deck
    // holds only marks of rarity 2, so its draw comes up empty.
    void SetUp() override {
        // Dealer draws need supply; rarity 2 has weight 0 in the test tables.
        tables.Symbol(1004, "s1001", 1, nullptr, 1, 1, 10)
            .Symbol(1005, "s1001", 1, nullptr, 1, 1, 10)
            .Symbol(1050, "s1001", 1, nullptr, 1, 2, 10)
            .Symbol(1051, "s1001", 1, nullptr, 1, 2, 10)
            .Deck(30, {1004})
            .Deck(31, {1004, 1005})
            .Deck(32, {1050, 1051})
            .Symbol(1062, "s1062", 2, Json{{"percent", 100}, {"deck", 30}, {"mult", 3.0}})
            .Symbol(1162, "s1062", 2, Json{{"percent", 0}, {"deck", 30}, {"mult", 3.0}})
            .Symbol(1070, "s1070", 2,
                    Json{{"percent", 100}, {"deck", 31}, {"add", 0}, {"count", 9}, {"extra", 0}})
            .Symbol(1170, "s1070", 2,
                    Json{{"percent", 0}, {"deck", 31}, {"add", 0}, {"count", 9}, {"extra", 0}})
            .Symbol(1073, "s1073", 2, Json{{"percent", 100}, {"deck", 30}, {"count", 2}})
            .Symbol(1173, "s1073", 2, Json{{"percent", 0}, {"deck", 30}, {"count", 2}})
            .Symbol(1074, "s1073", 2, Json{{"percent", 100}, {"deck", 32}, {"count", 1}})
            .Symbol(1106, "s1106", 2,
                    Json{{"percent", 100}, {"symbol", 1005}, {"deck", 30}, {"add", 4}})
            .Symbol(1206, "s1106", 2,
                    Json{{"percent", 0}, {"symbol", 1005}, {"deck", 30}, {"add", 4}})
            .Symbol(1110, "s1110", 2,
                    Json{{"percent", 100}, {"deck", 30}, {"win", {100, 50, 20, 30}}})
            .Symbol(1210, "s1110", 2,
                    Json{{"percent", 0}, {"deck", 30}, {"win", {100, 50, 20, 30}}});
    }

    // Counts over the whole symbol list and includes the spawner itself. The limit of 1000 keeps
    // the empty marks out.
    int OrdinaryMarks() {
        int n = 0;
        for (const auto& s : Slot().Symbols)
            if (s->IsMark() && s->DataID > 1000) ++n;
        return n;
    }
};

// Which marks stand on the board after some spins of one spawner alone.
struct SpawnCase {
    std::string name;
    int id;
    int spins;
    // A count of 0 demands that the id is absent; ids left out are not checked one by one.
    std::vector<std::pair<int, int>> onBoard;  // (id, count)
    int ordinaryMarks;                         // ids above 1000 on the board
    size_t consumed;
};

// GoogleTest finds this through the namespace of SpawnCase, so it must stay in the same one.
// Failures then show the case name.
void PrintTo(const SpawnCase& c, std::ostream* os) {
    *os << c.name;
}

class Marks2SpawnersTable : public Marks2Spawners,
                            public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(Marks2SpawnersTable, SpawnsOncePerSpinOnItsChance) {
    const SpawnCase& c = GetParam();
    Begin(Board({{0, 0, c.id}}));
    for (int i = 0; i < c.spins; ++i) {
        // Must be read before the spin, since the mark may leave during it. S1073 with three spins
        // is there for the first two and gone for the third, whose coins are therefore not
        // checked.
        const bool present = CountOnBoard(c.id) == 1;
        Spin();
        // It produces in every spin it takes part in, its last one included.
        if (present) {
            EXPECT_EQ(CoinsOf(Mark(0)), 2) << "spin " << i + 1;
        }
    }
    for (const auto& [id, count] : c.onBoard) EXPECT_EQ(CountOnBoard(id), count) << "id " << id;
    EXPECT_EQ(OrdinaryMarks(), c.ordinaryMarks);
    EXPECT_EQ(Slot().Consumed.size(), c.consumed);
}

// Two successful spins leave the spawner and two new marks, hence 3. S1073 with count 2 leaves in
// its second spin: two 1004 remain and one mark is consumed. The S1070 rows name no ids because
// deck 31 may give 1004 or 1005, so only the total is certain. Id 1074 uses up its count of 1 on
// an empty draw, which leaves no ordinary mark at all.
const SpawnCase kSpawnCases[] = {
    {"S1062SpawnsFromItsDeckOncePerSpin", 1062, 2, {{1004, 2}}, 3, 0},
    {"S1062FailedChanceSpawnsNothing", 1162, 2, {{1004, 0}}, 1, 0},
    {"S1070SpawnsOneMarkOfItsDeckPerSpin", 1070, 2, {}, 3, 0},
    {"S1070FailedChanceSpawnsNothing", 1170, 2, {}, 1, 0},
    {"S1073StaysUntilItHasSpawnedCountTimes", 1073, 1, {{1004, 1}, {1073, 1}}, 2, 0},
    {"S1073GoesWithItsLastSpawn", 1073, 2, {{1004, 2}, {1073, 0}}, 2, 1},
    {"S1073GoneSpawnsNoMore", 1073, 3, {{1004, 2}, {1073, 0}}, 2, 1},
    {"S1073FailedChanceNeitherSpawnsNorGoes", 1173, 3, {{1004, 0}, {1173, 1}}, 1, 0},
    {"S1073CountsADrawThatFindsNoOption", 1074, 1, {{1050, 0}, {1051, 0}, {1074, 0}}, 0, 1},
    {"S1106SpawnsItsSymbolOncePerSpin", 1106, 2, {{1005, 2}}, 3, 0},
    {"S1106FailedChanceSpawnsNothing", 1206, 2, {{1005, 0}}, 1, 0},
    {"S1110SpawnsATileOncePerSpin", 1110, 2, {{1004, 2}}, 3, 0},
    {"S1110FailedChanceSpawnsNothing", 1210, 2, {{1004, 0}}, 1, 0},
};

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Marks2Spawners, Marks2SpawnersTable, ::testing::ValuesIn(kSpawnCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(Marks2Spawners, S1062MultipliesOnlyNeighboursOfItsDeck) {
    // The 0 percent twin spawns nothing that could disturb the coins. From (1, 1) both (0, 0) and
    // (2, 2) are neighbours, but only 1004 is in deck 30: it gets 1 x 3, while 1005 keeps its 1.
    // The 1004 at (4, 3) is in the deck but too far away.
    Begin(Board({{1, 1, 1162}, {0, 0, 1004}, {2, 2, 1005}, {4, 3, 1004}}));
    Spin();
    EXPECT_EQ(CoinsOf(Mark(1)), 3);
    EXPECT_EQ(CoinsOf(Mark(2)), 1);
    EXPECT_EQ(CoinsOf(Mark(3)), 1);
}

TEST_F(Marks2Spawners, S1106FeedsOnlyNeighboursOfItsDeck) {
    Begin(Board({{1, 1, 1206}, {0, 0, 1004}, {2, 2, 1005}, {4, 3, 1004}}));
    Spin();
    EXPECT_EQ(CoinsOf(Mark(0)), 2);
    EXPECT_EQ(CoinsOf(Mark(1)), 1 + 4);
    EXPECT_EQ(CoinsOf(Mark(2)), 1);
    EXPECT_EQ(CoinsOf(Mark(3)), 1);
}

TEST_F(Marks2Spawners, S1073CountsDownItsSpawnsLeftInRed) {
    Begin(Board({{0, 0, 1073}}));
    EXPECT_EQ(LabelsOf(Mark(0)).tl.text, "2");
    Spin();
    const Corners c = LabelsOf(Mark(0));
    EXPECT_EQ(c.tl.text, "1");
    EXPECT_EQ(c.tl.color, Symbol::Red);
    Spin();
    // The second spawn was the last, so the mark has left the board by now; its label can still be
    // read.
    EXPECT_EQ(LabelsOf(Mark(0)).tl.text, "0");
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
