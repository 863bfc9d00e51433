/*
 * Checks that counters which marks build up over spins come back after the run is saved and
 * restored. A case plays a board, reads the counter of mark 0 as text, and compares it with a
 * newly made mark and with the restored one. The reading function hides where the counter lives:
 * some are fields, others are seen only through a corner label.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/GameDeck.h"
#include "support/BoardFixture.h"
#include "symbols/S1054.h"
#include "symbols/S1057.h"
#include "symbols/S1060.h"
#include "symbols/SymbolTestSupport.h"

namespace com::ostrune::fennicrest::testing {
namespace {

// A counter survives saving and restoring the run; `read` shows it as text.
struct SavedCase {
    std::string name;
    std::vector<SpinScenario::MarkAt> marks;  // mark 0 is the one saved
    int spins;
    // Returns text so that one table can hold both plain fields and labels.
    std::function<std::string(const SymbolPtr&)> read;
    std::string fresh;
    std::string saved;
};

void PrintTo(const SavedCase& c, std::ostream* os) {
    *os << c.name;
}

// A failed cast gives a text that matches no expected value, so a wrong class fails the comparison
// instead of dereferencing null.
template <class T>
std::string TurnOf(const SymbolPtr& s) {
    auto t = std::dynamic_pointer_cast<T>(s);
    return t ? std::to_string(t->_turn) : "wrong class";
}

std::string TopLeft(const SymbolPtr& s) {
    return LabelsOf(s).tl.text;
}
std::string BottomLeft(const SymbolPtr& s) {
    return LabelsOf(s).bl.text;
}

class Marks2SavedFields : public BoardFixture, public ::testing::WithParamInterface<SavedCase> {
  protected:
    void SetUp() override {
        tables.Symbol(1004, "s1001", 1)
            .Deck(10, {1004})
            .Symbol(1054, "s1054", 1, Json{{"mult", 2.0}})
            .Symbol(1057, "s1057", 1, Json{{"rare", {1, 1, 1, 1}}})
            .Symbol(1060, "s1060", 1)
            .Symbol(1073, "s1073", 1, Json{{"percent", 100}, {"deck", 10}, {"count", 5}})
            .Symbol(1077, "s1077", 1, Json{{"turn", 4}, {"add", 2}})
            .Symbol(1085, "s1085", 2, Json{{"add", 0}, {"mult", -1.0}})
            .Symbol(1093, "s1093", 1, Json{{"add", 2}}, 1, 2);
    }
};

TEST_P(Marks2SavedFields, CounterSurvivesSaveAndRestore) {
    const SavedCase& c = GetParam();
    Begin(Board(c.marks));
    for (int i = 0; i < c.spins; ++i) Spin();
    // S1054, S1057 and S1060 have already eaten themselves by this point; the shared pointer keeps
    // the mark usable.
    const SymbolPtr original = Mark(0);
    // Stops the test if play did not build the expected counter, since a later match would then
    // mean nothing.
    ASSERT_EQ(c.read(original), c.saved);

    // A new mark with the same ids must show the starting value, which proves that the saved value
    // cannot come from construction alone.
    SymbolPtr fresh = GameDeck::Instance().CreateSymbol(original->DataID, original->InstID);
    EXPECT_EQ(c.read(fresh), c.fresh);

    SymbolPtr restored = SaveAndRestore(original);
    EXPECT_EQ(c.read(restored), c.saved);
    EXPECT_EQ(restored->x, original->x);
    EXPECT_EQ(restored->y, original->y);
}

// The fresh and saved texts must differ for a row to prove anything. S1073 goes from 5 to 3 after
// two spawns, S1077 from 4 to 1 after three spins, S1085 banks 2 x 2 = 4, and S1093 grows by 2 for
// each of two eaten marks.
const SavedCase kSavedCases[] = {
    {"S1054KeepsItsTurn", {{0, 0, 1054}}, 1, TurnOf<S1054>, "0", "1"},
    {"S1057KeepsItsTurn", {{0, 0, 1057}}, 1, TurnOf<S1057>, "0", "1"},
    {"S1060KeepsItsTurn", {{0, 0, 1060}}, 1, TurnOf<S1060>, "0", "1"},
    {"S1073KeepsItsSpawnCount", {{0, 0, 1073}}, 2, TopLeft, "5", "3"},
    {"S1077KeepsItsTurns", {{0, 0, 1077}}, 3, TopLeft, "4", "1"},
    {"S1085KeepsItsBank", {{0, 0, 1085}}, 2, TopLeft, "0", "4"},
    {"S1093KeepsItsGrowth", {{0, 1, 1093}, {2, 1, 1004}, {3, 1, 1004}}, 1, BottomLeft, "+0", "+4"},
};

INSTANTIATE_TEST_SUITE_P(Marks2SavedFields, Marks2SavedFields, ::testing::ValuesIn(kSavedCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
