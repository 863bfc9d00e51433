/*
 * Checks that what an item has counted or saved up is carried by a save. Each row plays some
 * spins, reads one field through its own function and compares it in three instances: the played
 * one, a newly created one and the restored one. The new instance has to read 0, which shows that
 * the restored value comes from the save and not from construction.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/GameDeck.h"
#include "support/BoardFixture.h"
#include "symbols/S2017.h"
#include "symbols/S2018.h"
#include "symbols/S2020.h"
#include "symbols/S2026.h"
#include "symbols/S2029.h"
#include "symbols/SymbolTestSupport.h"

namespace com::ostrune::fennicrest::testing {
namespace {

// An item's counter or savings survive saving and restoring the run; a fresh instance
// starts from nothing.
struct SavedCase {
    std::string name;
    int item;
    std::vector<SpinScenario::MarkAt> marks;
    int spins;
    // A plain function pointer, so the lambdas in the table must not capture anything. Integer
    // counters are converted to double to fit this one signature.
    double (*read)(const Symbol&);
    double saved;
};

void PrintTo(const SavedCase& c, std::ostream* os) {
    *os << c.name;
}

template <class T>
const T& As(const Symbol& s) {
    // Casting to a reference throws std::bad_cast if the table has created another class, so a
    // wrong script name fails the test instead of reading a foreign field.
    return dynamic_cast<const T&>(s);
}

class ItemSavedFields : public BoardFixture, public ::testing::WithParamInterface<SavedCase> {
  protected:
    void SetUp() override {
        // A turn of 9 is longer than the longest row, 4 spins, so no period ends while the
        // counters are being built up. For the same reason max is 100, far above the 6 that S2020
        // reaches.
        tables.Symbol(1004, "s1001", 1)
            .Deck(95, {1004})
            .Symbol(2017, "s2017", 3, Json{{"coin", 5}}, 2)
            .Symbol(2018, "s2018", 0, Json{{"turn", 9}, {"chance", 1}}, 2)
            .Symbol(2020, "s2020", 3, Json{{"deck", 95}, {"max", 100}}, 2)
            .Symbol(2026, "s2026", 0, Json{{"turn", 9}, {"deck", 95}}, 2)
            .Symbol(2029, "s2029", 0, Json{{"turn", 9}, {"remove", 1}, {"reroll", 1}}, 2);
    }
};

TEST_P(ItemSavedFields, SurvivesSaveAndRestore) {
    const SavedCase& c = GetParam();
    SpinScenario::Setup setup = Board(c.marks);
    setup.items = {c.item};
    Begin(setup);
    for (int i = 0; i < c.spins; ++i) Spin();
    const SymbolPtr original = Item(0);
    // Stops here if the value was not reached, since a field that is still 0 would prove nothing
    // about saving.
    ASSERT_EQ(c.read(*original), c.saved);

    SymbolPtr fresh = GameDeck::Instance().CreateSymbol(original->DataID, original->InstID);
    EXPECT_EQ(c.read(*fresh), 0);

    SymbolPtr restored = SaveAndRestore(original);
    EXPECT_EQ(c.read(*restored), c.saved);
    EXPECT_TRUE(restored->active);
}

// S2017 puts 3 aside after each of two spins that earn nothing, giving 6. S2020 eats two marks and
// grows by 3 for each, also 6.
const SavedCase kSavedCases[] = {
    {"S2017KeepsItsSavings", 2017, {}, 2, [](const Symbol& s) { return As<S2017>(s)._amount; }, 6},
    {"S2018KeepsItsTurn",
     2018,
     {},
     3,
     [](const Symbol& s) { return double(As<S2018>(s)._turn); },
     3},
    {"S2020KeepsWhatItGrewTo",
     2020,
     {{0, 0, 1004}, {4, 3, 1004}},
     1,
     [](const Symbol& s) { return double(As<S2020>(s)._coin); },
     6},
    {"S2026KeepsItsTurn",
     2026,
     {},
     2,
     [](const Symbol& s) { return double(As<S2026>(s)._turn); },
     2},
    {"S2029KeepsItsTurn",
     2029,
     {},
     4,
     [](const Symbol& s) { return double(As<S2029>(s)._turn); },
     4},
};

INSTANTIATE_TEST_SUITE_P(ItemSavedFields, ItemSavedFields, ::testing::ValuesIn(kSavedCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
