/*
 * Runs items that eat marks, or use themselves up, against a small fixed board and checks what is
 * left. Each row names an item, the marks placed with it and a number of spins. The one test body
 * turns a row into a board, begins the run, spins, and then compares the item's coins, the
 * consumed list and the counts per id. The tables filled in SetUp have to be there before Begin,
 * because the rows refer to their ids.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/BoardFixture.h"
#include "symbols/SymbolTestSupport.h"

namespace com::ostrune::fennicrest::testing {
namespace {

// Items that eat marks, or themselves: the board after some spins.
struct EaterCase {
    std::string name;
    int item;
    std::vector<SpinScenario::MarkAt> marks;
    int spins;
    double itemCoins;  // in the last spin
    // Counted over the whole run: the S2020 row with two spins eats both marks in the first and
    // still expects 2 after the second.
    size_t consumed;
    bool itemGone;
    std::vector<std::pair<int, int>> onBoard;  // (id, count)
};

void PrintTo(const EaterCase& c, std::ostream* os) {
    *os << c.name;
}

class ItemEaters : public BoardFixture, public ::testing::WithParamInterface<EaterCase> {
  protected:
    void SetUp() override {
        // The chances are 100 and 0 percent, so the rows for 2013 and 2113 do not depend on a
        // random draw.
        tables.Symbol(1004, "s1001", 1)
            .Symbol(1005, "s1001", 1)
            .Symbol(2019, "s2019", 0, nullptr, 2)
            .Deck(60, {1004})
            .Deck(61, {1004, 1005, 1004, 2019})
            .Symbol(2013, "s2013", 0, Json{{"percent", 100}, {"deck", 60}}, 2)
            .Symbol(2113, "s2013", 0, Json{{"percent", 0}, {"deck", 60}}, 2)
            .Symbol(2020, "s2020", 3, Json{{"deck", 60}, {"max", 5}}, 2)
            .Symbol(2031, "s2031", 1, Json{{"deck", 60}, {"add", 4}}, 2)
            .Symbol(2026, "s2026", 0, Json{{"turn", 2}, {"deck", 61}}, 2);
    }

    bool WasEaten(const SymbolPtr& s) {
        const auto& eaten = Slot().Consumed;
        return std::find(eaten.begin(), eaten.end(), s) != eaten.end();
    }
};

TEST_P(ItemEaters, LeavesTheExpectedBoard) {
    const EaterCase& c = GetParam();
    SpinScenario::Setup setup = Board(c.marks);
    setup.items = {c.item};
    Begin(setup);
    for (int i = 0; i < c.spins; ++i) Spin();
    EXPECT_EQ(CoinsOf(Item(0)), c.itemCoins);
    EXPECT_EQ(Slot().Consumed.size(), c.consumed);
    EXPECT_EQ(WasEaten(Item(0)), c.itemGone);
    for (const auto& [id, count] : c.onBoard) EXPECT_EQ(CountOnBoard(id), count) << "id " << id;
}

// Has to stand above the case table that copies it, since globals in one file are initialised in
// order. Both 1004 are in deck 60; the 1005 is the control that must stay.
const std::vector<SpinScenario::MarkAt> kTwoOfDeckOneOther = {
    {0, 0, 1004}, {4, 3, 1004}, {2, 1, 1005}};

// S2020 grows by its product 3 per eaten mark, so two marks would make 6 and max 5 caps it. S2031
// starts at its product 1 and adds 4 per mark, giving 9. S2026 has turn 2: its second spin puts
// the item itself in the consumed list and deck 61 on the board, with 1004 twice.
const EaterCase kEaterCases[] = {
    {"S2013EatsEveryDeckMarkOnItsChance",
     2013,
     kTwoOfDeckOneOther,
     1,
     0,
     2,
     false,
     {{1004, 0}, {1005, 1}}},
    {"S2013FailedChanceEatsNothing", 2113, kTwoOfDeckOneOther, 1, 0, 0, false, {{1004, 2}}},
    {"S2020GrowsWithEachEatenMarkUpToMaxWithinTheSpin",
     2020,
     kTwoOfDeckOneOther,
     1,
     5,
     2,
     false,
     {{1004, 0}, {1005, 1}}},
    {"S2020KeepsWhatItGrewToInLaterSpins", 2020, kTwoOfDeckOneOther, 2, 5, 2, false, {}},
    {"S2020StartsFromNothing", 2020, {{2, 1, 1005}}, 1, 0, 0, false, {{1005, 1}}},
    {"S2031EarnsAddForEveryEatenDeckMark",
     2031,
     kTwoOfDeckOneOther,
     1,
     1 + 4 + 4,
     2,
     false,
     {{1004, 0}, {1005, 1}}},
    {"S2031WithNothingToEatYieldsItsProduct", 2031, {{2, 1, 1005}}, 1, 1, 0, false, {}},
    {"S2026StaysBeforeItsLastSpin", 2026, {}, 1, 0, 0, false, {{1004, 0}, {2026, 1}}},
    {"S2026ExpiresInItsLastSpinAndLeavesOneSpawnPerDeckEntry",
     2026,
     {},
     2,
     0,
     1,
     true,
     {{1004, 2}, {1005, 1}, {2019, 1}, {2026, 0}}},
};

INSTANTIATE_TEST_SUITE_P(ItemEaters, ItemEaters, ::testing::ValuesIn(kEaterCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
