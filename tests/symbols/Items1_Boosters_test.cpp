/*
 * Plays one spin for each row of a case table and checks what booster items do to the coins and
 * spawn chances of the marks in their deck. SetUp only fills the in-memory tables; Begin in the
 * test body loads them together with the row's marks and items, and Spin resolves the board.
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

// Items that boost the marks of a deck: the coins of each listed mark after one spin.
struct BoosterCase {
    // Also used as the gtest test name, so it must be unique and hold only letters, digits and
    // underscores.
    std::string name;
    std::vector<int> items;
    std::vector<SpinScenario::MarkAt> marks;
    std::vector<double> coins;                   // per listed mark
    std::vector<std::pair<int, int>> onBoard{};  // (id, count) after the spin
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BoosterCase.
void PrintTo(const BoosterCase& c, std::ostream* os) {
    *os << c.name;
}

class ItemBoosters : public BoardFixture, public ::testing::WithParamInterface<BoosterCase> {
  protected:
    // 1004 and 1005 share class and product and differ only in their deck, so a difference in
    // coins comes from deck membership. 2123 and 2132 are the same items as 2023 and 2032 with a
    // zero mult or percent.
    void SetUp() override {
        tables.Symbol(1004, "s1001", 2)
            .Symbol(1005, "s1001", 2)
            .Deck(40, {1004})
            .Deck(41, {1005})
            .Deck(42, {1004, 1008})
            // A spawner that never spawns on its own.
            .Symbol(1008, "s1008", 2, Json{{"percent", 0}, {"deck", 41}})
            .Symbol(2023, "s2023", 0, Json{{"deck", 40}, {"mult", 3.0}}, 2)
            .Symbol(2123, "s2023", 0, Json{{"deck", 40}, {"mult", 0.0}}, 2)
            .Symbol(2032, "s2032", 0, Json{{"deck", 42}, {"add", 3}, {"percent", 100}}, 2)
            .Symbol(2132, "s2032", 0, Json{{"deck", 42}, {"add", 3}, {"percent", 0}}, 2);
    }
};

TEST_P(ItemBoosters, BoostsOnlyTheMarksOfItsDeck) {
    const BoosterCase& c = GetParam();
    SpinScenario::Setup setup = Board(c.marks);
    setup.items = c.items;
    Begin(setup);
    Spin();
    for (size_t i = 0; i < c.coins.size(); ++i)
        EXPECT_EQ(CoinsOf(Mark(i)), c.coins[i]) << "mark " << i;
    for (const auto& [id, count] : c.onBoard) EXPECT_EQ(CountOnBoard(id), count) << "id " << id;
    EXPECT_EQ(CoinsOf(Item(0)), 0);
}

// Both deck marks have product 2: mult 3 gives 6, two copies give 2*3*3 = 18, and add 3 gives 5.
// For 1008 the chance goes from 0 to 100 percent, so one 1005 appears; in the other rows that
// expect one 1005, it is the listed mark itself.
const BoosterCase kBoosterCases[] = {
    {"S2023MultipliesEveryDeckMarkAnywhere",
     {2023},
     {{0, 0, 1004}, {4, 3, 1004}, {2, 1, 1005}},
     {6, 6, 2}},
    {"S2023CopiesCompound", {2023, 2023}, {{0, 0, 1004}, {2, 1, 1005}}, {18, 2}},
    {"S2023WithZeroSpoilsTheDeckMarks", {2123}, {{0, 0, 1004}, {2, 1, 1005}}, {0, 2}},
    {"S2032AddsToEveryDeckMark",
     {2032},
     {{0, 0, 1004}, {4, 3, 1004}, {2, 1, 1005}},
     {5, 5, 2},
     {{1005, 1}}},
    {"S2032RaisesTheSpawnChanceOfDeckMarksThatHaveOne",
     {2032},
     {{0, 0, 1008}, {4, 3, 1004}},
     {5, 5},
     {{1005, 1}}},
    {"S2032WithAZeroPercentLeavesTheSpawnChanceAlone",
     {2132},
     {{0, 0, 1008}, {4, 3, 1004}},
     {5, 5},
     {{1005, 0}}},
    {"S2032DoesNotRaiseTheChanceOfMarksOutsideItsDeck", {2032}, {{0, 0, 1005}}, {2}, {{1005, 1}}},
};

INSTANTIATE_TEST_SUITE_P(ItemBoosters, ItemBoosters, ::testing::ValuesIn(kBoosterCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
