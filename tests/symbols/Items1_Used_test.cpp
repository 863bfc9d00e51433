/*
 * Covers items with a use action: one pays out savings, one queues offers, one places a deck on
 * the board. A test puts a single item in play with BeginWith, spins zero or more times, calls
 * Use, then reads the money, the marks or the consumed list. Offers are answered on the scheduler,
 * so RunOffers has to come before their marks are counted, while S2033 changes the board within
 * Use itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "core/GameDeck.h"
#include "core/GameSlot.h"
#include "engine/Scheduler.h"
#include "support/BoardFixture.h"
#include "symbols/SymbolTestSupport.h"

namespace com::ostrune::fennicrest::testing {
namespace {

// Items with a use action; a used item is eaten right after.
class ItemUsed : public BoardFixture {
  protected:
    // The sixth argument is the rarity: 1 for 1004 and 1005, 2 for 1060 to 1063, so the rarity of
    // a new mark tells which weights an offer was drawn with. Deck 90 lists 1004 twice, which
    // separates one mark per entry from one per distinct id.
    void SetUp() override {
        Json usable{{"usable", 1}};
        tables.Symbol(1004, "s1001", 1, nullptr, 1, 1, 10)
            .Symbol(1005, "s1001", 1, nullptr, 1, 1, 10)
            .Symbol(1040, "s1001", 4)
            .Symbol(1050, "s1001", 5)
            .Symbol(1060, "s1001", 1, nullptr, 1, 2, 10)
            .Symbol(1061, "s1001", 1, nullptr, 1, 2, 10)
            .Symbol(1062, "s1001", 1, nullptr, 1, 2, 10)
            .Symbol(1063, "s1001", 1, nullptr, 1, 2, 10)
            .Deck(90, {1004, 1005, 1004})
            .Symbol(2017, "s2017", 3, Json{{"coin", 5}}, 2, 1, -1, usable)
            .Symbol(2024, "s2024", 0, Json{{"chance", 2}, {"rare", {0, 1, 0, 0}}}, 2, 1, -1, usable)
            .Symbol(2124, "s2024", 0, Json{{"chance", 1}}, 2, 1, -1, usable)
            .Symbol(2224, "s2024", 0, Json{{"chance", 0}, {"rare", {1, 1, 1, 1}}}, 2, 1, -1, usable)
            .Symbol(2033, "s2033", 0, Json{{"deck", 90}}, 2, 1, -1, usable);
    }

    void BeginWith(int item, std::vector<SpinScenario::MarkAt> marks = {}) {
        SpinScenario::Setup setup = Board(std::move(marks));
        setup.items = {item};
        Begin(setup);
    }

    // OnUse takes the instance id, not the data id such as 2017.
    void Use() { Slot().OnUse(Item(0)->InstID); }
    // On-demand offers run on the scheduler, each answered with its first option.
    void RunOffers() {
        // Thirty steps of 1/60 s give the queued offers half a second of scheduler time.
        for (int i = 0; i < 30; ++i) Scheduler::Instance().Advance(1.0 / 60);
    }

    bool ItemEaten() {
        const auto& eaten = Slot().Consumed;
        return std::find(eaten.begin(), eaten.end(), Item(0)) != eaten.end();
    }
    // Active ordinary marks of a rarity.
    int ActiveMarksOfRarity(int rarity) {
        int n = 0;
        for (const auto& s : Slot().GetMarksInSlot())
            if (s->DataID > 1000 && s->P->rarity == rarity) ++n;
        return n;
    }
};

// S2017 puts its product aside after every spin that earned less than `coin` (5).
struct SavingsCase {
    std::string name;
    std::vector<SpinScenario::MarkAt> marks;
    int spins;
    double paid;
};

void PrintTo(const SavingsCase& c, std::ostream* os) {
    *os << c.name;
}

class ItemSavings : public ItemUsed, public ::testing::WithParamInterface<SavingsCase> {};

TEST_P(ItemSavings, S2017PaysWhatItSavedWhenUsed) {
    const SavingsCase& c = GetParam();
    BeginWith(2017, c.marks);
    for (int i = 0; i < c.spins; ++i) Spin();
    // Nothing may be left here from the spins, or the amount read after Use would not be the
    // savings alone.
    ASSERT_EQ(Controller().TurnMoney, 0);
    Use();
    EXPECT_EQ(Controller().TurnMoney, c.paid);
    EXPECT_TRUE(ItemEaten());
}

// With a product of 3 and `coin` 5, two empty spins save 2 * 3 = 6. A spin that earns 4 still
// saves 3, but one that earns exactly 5 saves nothing, so the limit itself counts as reached.
const SavingsCase kSavingsCases[] = {
    {"UsedBeforeAnyPoorSpinPaysNothing", {}, 0, 0},
    {"SavesItsProductAfterEveryPoorSpin", {}, 2, 6},
    {"SavesAfterASpinJustBelowCoin", {{0, 0, 1040}}, 1, 3},
    {"SavesNothingAfterASpinThatReachesCoin", {{0, 0, 1050}}, 2, 0},
};

INSTANTIATE_TEST_SUITE_P(ItemUsed, ItemSavings, ::testing::ValuesIn(kSavingsCases),
                         [](const auto& info) { return info.param.name; });

// A chance of 2 gives two offers, and the weights {0, 1, 0, 0} leave rarity 2 as the sole choice,
// hence two marks of it.
TEST_F(ItemUsed, S2024QueuesChanceOffersDrawnWithItsRarityWeights) {
    BeginWith(2024);
    Spin();
    Use();
    EXPECT_TRUE(ItemEaten());
    RunOffers();
    EXPECT_EQ(ActiveMarksOfRarity(2), 2);
    EXPECT_EQ(ActiveMarksOfRarity(1), 0);
    EXPECT_TRUE(Session().DealerObject.Requests().empty());
}

TEST_F(ItemUsed, S2024WithoutWeightsDrawsWithTheDealersCurrentOnes) {
    BeginWith(2124);
    Spin();
    Use();
    RunOffers();
    EXPECT_EQ(ActiveMarksOfRarity(1), 1);  // the test weights offer rarity 1 only
    EXPECT_EQ(ActiveMarksOfRarity(2), 0);
}

TEST_F(ItemUsed, S2024WithNoChanceOffersNothing) {
    BeginWith(2224);
    Spin();
    Use();
    RunOffers();
    EXPECT_EQ(ActiveMarksOfRarity(1) + ActiveMarksOfRarity(2), 0);
}

TEST_F(ItemUsed, S2033PlacesOneOfEveryDeckEntryOnEmptyCellsAtOnce) {
    BeginWith(2033, {{0, 0, 1005}});
    Spin();
    // Taken after the spin and before the use, so that a higher id proves the mark was created by
    // the use.
    const int lastId = GameDeck::Instance().LastInstanceId();
    Use();
    EXPECT_TRUE(ItemEaten());
    EXPECT_EQ(CountOnBoard(1004), 2);
    EXPECT_EQ(CountOnBoard(1005), 2);
    // One 1005 from the start plus three deck entries fill 4 of the 20 cells.
    EXPECT_EQ(CountOnBoard(GameSlot::EmptyID), 20 - 4);
    for (const auto& s : Slot().Symbols)
        if (s->DataID == 1004) {
            EXPECT_TRUE(s->active);
            EXPECT_GT(s->InstID, lastId) << "a fresh instance id";
        }
}

// 1040 is not in deck 90, so each 1004 or 1005 found here is new. The new marks are counted on the
// board although they are inactive.
TEST_F(ItemUsed, S2033OnAFullBoardTheNewMarksWaitForTheNextSpin) {
    std::vector<SpinScenario::MarkAt> full;
    for (int i = 0; i < 20; ++i) full.push_back({i % 5, i / 5, 1040});
    BeginWith(2033, full);
    Spin();
    Use();
    EXPECT_EQ(CountOnBoard(1004), 2);
    for (const auto& s : Slot().Symbols)
        if (s->DataID == 1004 || s->DataID == 1005) {
            EXPECT_FALSE(s->active);
        }
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
