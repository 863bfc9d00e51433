/*
 * Plays one spin over a small set of symbols and reads back what two kinds of item did to the
 * coins. SetUp fills the tables, Begin places the items and marks, and Spin settles the turn; only
 * then do the coin reads mean anything. The second half runs a single test body over a table of
 * mark lists.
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

class Items2Producers : public BoardFixture {
  protected:
    void SetUp() override {
        for (int id = 1004; id <= 1010; ++id) tables.Symbol(id, "s1001", 1);
        tables.Symbol(2041, "s2041", 2, nullptr, 2)
            .Symbol(2057, "s2057", 0, Json{{"sub", 2}, {"add", 10}}, 2);
    }
};

TEST_F(Items2Producers, S2041FeedsItsProductToEveryEmptyMark) {
    Begin(Play({2041}, {{0, 0, 1004}}));
    Spin();
    const int cells = GameSlot::Width * GameSlot::Height;
    int empties = 0;
    for (const auto& s : Slot().GetMarksInSlot()) {
        if (s->DataID != GameSlot::EmptyID) continue;
        ++empties;
        EXPECT_EQ(CoinsOf(s), 2);
    }
    EXPECT_EQ(empties, cells - 1);
    EXPECT_EQ(CoinsOf(Mark(0)), 1);
    EXPECT_EQ(CoinsOf(Item(0)), 0);
    // The lone 1004 pays its 1 and the other cells pay 2 each; the item itself adds nothing.
    EXPECT_EQ(SpinMoney(), 2 * (cells - 1) + 1);
}

// S2057 yields add - sub x (ordinary kinds seen at least twice), not below 0.
struct DoubledCase {
    std::string name;
    std::vector<int> marks;
    double coins;
};

void PrintTo(const DoubledCase& c, std::ostream* os) {
    *os << c.name;
}

class Items2Doubled : public Items2Producers, public ::testing::WithParamInterface<DoubledCase> {};

TEST_P(Items2Doubled, S2057LosesSubForEveryDoubledKind) {
    const DoubledCase& c = GetParam();
    std::vector<SpinScenario::MarkAt> marks;
    // Fills rows of five from the left: index 7 lands in column 2, row 1.
    for (size_t i = 0; i < c.marks.size(); ++i)
        marks.push_back({static_cast<int>(i) % 5, static_cast<int>(i) / 5, c.marks[i]});
    Begin(Play({2057}, marks));
    Spin();
    EXPECT_EQ(CoinsOf(Item(0)), c.coins);
}

// In the second row 1004, 1005 and 1006 repeat, so 2 x 3 is lost from 10; the triple counts once.
// Six pairs would give 10 - 12 = -2, which is held at 0.
const DoubledCase kDoubledCases[] = {
    {"OnlySolosAndEmptyMarksCountNothing", {1004, 1005}, 10},
    {"TwoPairsAndATripleAreThreeKinds", {1004, 1004, 1005, 1005, 1006, 1006, 1006, 1007}, 10 - 6},
    {"NeverBelowZero", {1004, 1004, 1005, 1005, 1006, 1006, 1007, 1007, 1008, 1008, 1009, 1009}, 0},
};

INSTANTIATE_TEST_SUITE_P(Items2Doubled, Items2Doubled, ::testing::ValuesIn(kDoubledCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
