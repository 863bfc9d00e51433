/*
 * Checks that a symbol's visible counter comes back after a save and load. Each row spins a board
 * until the corner label of mark 0 has moved, then compares that label on the original, on a newly
 * created symbol and on one passed through SaveAndRestore. Position and the active flag must
 * survive the same trip.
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

// A counter shown in a corner survives saving and restoring the run.
struct SavedCase {
    std::string name;
    std::vector<SpinScenario::MarkAt> marks;  // mark 0 is the one saved
    int spins;
    bool bottomLeft;  // else top left
    std::string fresh;
    std::string saved;
};

void PrintTo(const SavedCase& c, std::ostream* os) {
    *os << c.name;
}

class SymbolSavedFields : public BoardFixture, public ::testing::WithParamInterface<SavedCase> {
  protected:
    void SetUp() override {
        tables.Symbol(1004, "s1001", 1)
            .Deck(10, {1004})
            .Symbol(1040, "s1040", 1, Json{{"turn", 5}, {"symbol", 1004}})
            .Symbol(1041, "s1041", 1, Json{{"deck", 10}, {"add", 1}})
            .Symbol(1042, "s1042", 1, Json{{"turn", 5}, {"deck", 10}, {"count", 1}})
            .Symbol(1044, "s1044", 1, Json{{"turn", 5}, {"add", 1}, {"symbol", 0}})
            .Symbol(1045, "s1045", 1, Json{{"turn", 5}, {"percent", 0}, {"deck", 10}});
    }
    static const std::string& Corner(const Corners& c, bool bottomLeft) {
        return bottomLeft ? c.bl.text : c.tl.text;
    }
};

TEST_P(SymbolSavedFields, CounterSurvivesSaveAndRestore) {
    const SavedCase& c = GetParam();
    Begin(Board(c.marks));
    for (int i = 0; i < c.spins; ++i) Spin();
    const SymbolPtr original = Mark(0);
    // Stops the row if the counter has not reached the expected value, as the later comparisons
    // would then mean nothing.
    ASSERT_EQ(Corner(LabelsOf(original), c.bottomLeft), c.saved);

    // A new symbol with the same ids shows the starting label, so the restored value must come
    // from the saved text and not from defaults.
    SymbolPtr fresh = GameDeck::Instance().CreateSymbol(original->DataID, original->InstID);
    EXPECT_EQ(Corner(LabelsOf(fresh), c.bottomLeft), c.fresh);

    SymbolPtr restored = SaveAndRestore(original);
    EXPECT_EQ(Corner(LabelsOf(restored), c.bottomLeft), c.saved);
    EXPECT_EQ(restored->x, original->x);
    EXPECT_EQ(restored->y, original->y);
    EXPECT_EQ(restored->active, original->active);
}

// Most labels count down by one per spin: 1042 starts at 5 and reads 2 after three spins. 1041
// counts up instead, gaining its add of 1 for each of the two 1004 marks, hence +2 after one spin.
const SavedCase kSavedCases[] = {
    {"S0002KeepsItsTurns", {{0, 0, GameSlot::LockID}}, 2, false, "3", "1"},
    {"S1040KeepsItsTurns", {{0, 0, 1040}}, 2, false, "5", "3"},
    {"S1041KeepsItsGrowth", {{1, 1, 1041}, {0, 0, 1004}, {2, 2, 1004}}, 1, true, "+0", "+2"},
    {"S1042KeepsItsTurn", {{0, 0, 1042}}, 3, false, "5", "2"},
    {"S1044KeepsItsTurn", {{0, 0, 1044}}, 1, false, "5", "4"},
    {"S1045KeepsItsTurn", {{0, 0, 1045}}, 4, false, "5", "1"},
};

INSTANTIATE_TEST_SUITE_P(SymbolSavedFields, SymbolSavedFields, ::testing::ValuesIn(kSavedCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
