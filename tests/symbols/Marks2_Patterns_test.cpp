/*
 * Checks which groupings of tiles the pattern mark pays for. Hand turns a list of group sizes into
 * a board, with the pattern mark in the last cell and the tiles filling cells from the first.
 * After one spin the mark's coins must be its product of 1 plus the value of the pattern found.
 * Spawning is switched off with percent 0, so the tiles laid out are the ones that are judged.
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

constexpr int kFirstTile = 1201;  // tiles 1201.. are deck 50
constexpr int kStranger = 1299;   // an ordinary mark outside the tile deck

class Marks2Patterns : public BoardFixture {
  protected:
    // The mark's own deck 51 holds just the first tile id, yet the other ids count as tiles too,
    // so the two decks must not be merged. Mark 1111 differs from 1110 only in its shorter win
    // list.
    void SetUp() override {
        std::vector<int> tiles;
        for (int i = 0; i < 6; ++i) {
            tables.Symbol(kFirstTile + i, "s1001", 0);
            tiles.push_back(kFirstTile + i);
        }
        tables.Deck(50, tiles)
            .Deck(51, {kFirstTile})
            .Symbol(kStranger, "s1001", 0)
            .Symbol(1110, "s1110", 1,
                    Json{{"percent", 0}, {"deck", 51}, {"win", {100, 50, 20, 50}}})
            .Symbol(1111, "s1110", 1, Json{{"percent", 0}, {"deck", 51}, {"win", {100, 50, 20}}});
    }

    // The pattern mark at the last cell, then the tiles cell by cell: `groups[i]` tiles of
    // the i-th tile id, then `strangers` marks outside the deck.
    static SpinScenario::Setup Hand(int patternId, const std::vector<int>& groups,
                                    int strangers = 0) {
        // The pattern mark is listed first so that Mark(0) finds it, whatever the number of tiles.
        std::vector<SpinScenario::MarkAt> marks = {
            {GameSlot::Width - 1, GameSlot::Height - 1, patternId}};
        int cell = 0;
        // Fills row by row: cell 0 is (0, 0) and cell Width is (0, 1). Tiles and strangers
        // together must leave the last cell free.
        auto place = [&](int id) {
            marks.push_back({cell % GameSlot::Width, cell / GameSlot::Width, id});
            ++cell;
        };
        // Group g uses the id kFirstTile + g, so at most six groups have a row in the tables.
        for (size_t g = 0; g < groups.size(); ++g)
            for (int n = 0; n < groups[g]; ++n) place(kFirstTile + static_cast<int>(g));
        for (int n = 0; n < strangers; ++n) place(kStranger);
        return Board(marks);
    }
};

struct PatternCase {
    std::string name;
    std::vector<int> groups;  // tiles per id, in order of appearance on the board
    int strangers;
    int value;
};

void PrintTo(const PatternCase& c, std::ostream* os) {
    *os << c.name;
}

class Marks2PatternsTable : public Marks2Patterns,
                            public ::testing::WithParamInterface<PatternCase> {};

TEST_P(Marks2PatternsTable, PaysProductPlusThePatternValue) {
    const PatternCase& c = GetParam();
    Begin(Hand(1110, c.groups, c.strangers));
    Spin();
    EXPECT_EQ(CoinsOf(Mark(0)), 1 + c.value);
}

// Groups are judged by size in ascending order, not as laid out. {3, 1, 1, 1, 3, 5} sorts to 1, 1,
// 1, 3, 3, 5, whose fourth group has 3 tiles and pays 20, while {1, 1, 1, 2, 9} has only 2 there
// and pays nothing.
const PatternCase kPatternCases[] = {
    {"FourteenTilesOfOneIdPayWin0", {14}, 0, 100},
    {"MoreThanFourteenOfOneIdStillPayWin0", {19}, 0, 100},
    {"SevenAndSevenPayWin1", {7, 7}, 0, 50},
    {"TwoGroupsFillingTheHandPayWin1", {4, 10}, 0, 50},
    {"ALoneExtraTileSortsFirstSoFourteenOfOneIdPayWin1", {14, 1}, 0, 50},
    {"TheFourthGroupIsTakenAfterSorting", {3, 1, 1, 1, 3, 5}, 0, 20},
    {"FourTriplesAndAPairPayWin2", {3, 3, 3, 3, 2}, 0, 20},
    {"APairLaidFirstStillSortsFirst", {2, 3, 3, 3, 3}, 0, 20},
    {"FiveTriplesPayWin2", {3, 3, 3, 3, 3}, 0, 20},
    {"FourthSmallestGroupBelowThreePaysNothing", {1, 1, 1, 2, 9}, 0, 0},
    {"ThreeGroupsThatFillNoPatternPayNothing", {4, 5, 5}, 0, 0},
    {"ThirteenTilesPayNothing", {13}, 0, 0},
    {"MarksOutsideTheDeckAreNoTiles", {13}, 1, 0},
};

INSTANTIATE_TEST_SUITE_P(Marks2Patterns, Marks2PatternsTable, ::testing::ValuesIn(kPatternCases),
                         [](const auto& info) { return info.param.name; });

// The same 14 tiles bring 100 extra with the full list, so the bare product shows that a short
// list turns the patterns off without throwing.
TEST_F(Marks2Patterns, S1110WithFewerThanFourWinValuesPaysOnlyProduct) {
    Begin(Hand(1111, {14}));
    EXPECT_NO_THROW(Spin());
    EXPECT_EQ(CoinsOf(Mark(0)), 1);
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
