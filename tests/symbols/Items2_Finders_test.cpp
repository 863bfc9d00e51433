#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "core/GameSlot.h"
#include "support/BoardFixture.h"
#include "symbols/SymbolTestSupport.h"

namespace com::ostrune::fennicrest::testing {
namespace {

// The feeder 1013 in the bottom-right corner gives 10 coins to every 1004 it reaches; one
// 1004 stands in the top-left corner (column 0), another at (2, 0), neither next to it.
class Items2Finders : public BoardFixture {
  protected:
    void SetUp() override {
        // 2152, 2160 and 2161 run the same classes with other periods: zero for an item that must
        // stay idle, one for an item that acts every turn.
        tables.Symbol(1004, "s1001", 1)
            .Symbol(1013, "s1013", 0, Json{{"s1", 1004}, {"add", 10}, {"s2", 0}, {"percent", 0}})
            .Symbol(2052, "s2052", 0, Json{{"turn", 2}}, 2)
            .Symbol(2152, "s2052", 0, Json{{"turn", 0}}, 2)
            .Symbol(2060, "s2060", 0, Json{{"turn", 2}}, 2)
            .Symbol(2160, "s2060", 0, Json{{"turn", 1}}, 2)
            .Symbol(2161, "s2060", 0, Json{{"turn", 0}}, 2);
    }

    // ColumnZero and ColumnTwo rely on this order of marks: index 0 is the feeder, 1 the mark in
    // column 0 and 2 the mark in column 2.
    void BeginFarApart(std::vector<int> items) {
        Begin(Play(std::move(items), {{4, 3, 1013}, {0, 0, 1004}, {2, 0, 1004}}));
    }
    double ColumnZero() const { return CoinsOf(Mark(1)); }
    double ColumnTwo() const { return CoinsOf(Mark(2)); }
};

struct FinderCase {
    std::string name;
    int item;
    std::vector<std::pair<double, double>> perSpin;  // coins of the column-0 and column-2 marks
};

void PrintTo(const FinderCase& c, std::ostream* os) {
    *os << c.name;
}

class Items2FinderTurns : public Items2Finders, public ::testing::WithParamInterface<FinderCase> {};

TEST_P(Items2FinderTurns, MakesFarMarksNeighboursOnItsTurnsOnly) {
    const FinderCase& c = GetParam();
    BeginFarApart({c.item});
    for (size_t i = 0; i < c.perSpin.size(); ++i) {
        Spin();
        // Coins are those of the latest spin, not a running total, so a reached mark shows 1 + 10
        // = 11 and falls back to 1 on an idle turn.
        EXPECT_EQ(ColumnZero(), c.perSpin[i].first) << "spin " << i + 1;
        EXPECT_EQ(ColumnTwo(), c.perSpin[i].second) << "spin " << i + 1;
    }
}

// With a period of 2 the item acts on spins 2 and 4. For 2052 the second number stays 1 even then,
// because its mark is outside column 0.
const FinderCase kFinderCases[] = {
    {"S2052ReachesColumnZeroEverySecondTurn", 2052, {{1, 1}, {11, 1}, {1, 1}, {11, 1}}},
    {"S2052WithAPeriodOfZeroNeverActs", 2152, {{1, 1}, {1, 1}}},
    {"S2060ReachesTheWholeBoardEverySecondTurn", 2060, {{1, 1}, {11, 11}, {1, 1}}},
    {"S2060WithPeriodOneActsEveryTurn", 2160, {{11, 11}, {11, 11}}},
    {"S2060WithAPeriodOfZeroNeverActs", 2161, {{1, 1}, {1, 1}}},
};

INSTANTIATE_TEST_SUITE_P(Items2FinderTurns, Items2FinderTurns, ::testing::ValuesIn(kFinderCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(Items2Finders, ANeighbourByFinderIsOneForEveryCellAsked) {
    // A period of one puts the item in force from the first spin, so the neighbour queries below
    // can follow it directly.
    BeginFarApart({2160});
    Spin();
    // The column-0 mark now neighbours every cell, even the far corner.
    SymbolList near = Slot().GetNearSlots(4, 3);
    EXPECT_NE(std::find(near.begin(), near.end(), Mark(1)), near.end());
    // It is never its own neighbour.
    SymbolList own = Slot().GetNearSlots(0, 0);
    EXPECT_EQ(std::find(own.begin(), own.end(), Mark(1)), own.end());
}

// Once the item has left the board, its registration no longer answers.
class Items2DepartedFinder : public Items2Finders, public ::testing::WithParamInterface<bool> {};

TEST_P(Items2DepartedFinder, StopsActingOnceOffTheBoard) {
    BeginFarApart({2160});
    Spin();
    // Proves that the item was acting beforehand; otherwise the 1 coin expected after its removal
    // would show nothing.
    ASSERT_EQ(ColumnTwo(), 11);
    Slot().Remove(Item(0)->InstID, GetParam(), nullptr);
    Spin();
    EXPECT_EQ(ColumnZero(), 1);
    EXPECT_EQ(ColumnTwo(), 1);
}

INSTANTIATE_TEST_SUITE_P(Items2DepartedFinder, Items2DepartedFinder, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Consumed" : "Removed"; });

class Items2FinderSaved : public Items2Finders, public ::testing::WithParamInterface<int> {};

TEST_P(Items2FinderSaved, TurnCounterSurvivesSaveAndRestore) {
    BeginFarApart({GetParam()});
    Spin();
    SymbolPtr restored = SaveAndRestore(Item(0));
    // The restored instance takes the original's place, as in a loaded run.
    Slot().Symbols.Replace(Item(0), restored);
    Spin();
    EXPECT_EQ(ColumnZero(), 11);  // its second turn
    Spin();
    EXPECT_EQ(ColumnZero(), 1);
}

// GoogleTest wants unique names of letters, digits and underscores, so the id gets a letter in
// front, as in S2052.
INSTANTIATE_TEST_SUITE_P(Items2FinderSaved, Items2FinderSaved, ::testing::Values(2052, 2060),
                         [](const auto& info) { return "S" + std::to_string(info.param); });

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
