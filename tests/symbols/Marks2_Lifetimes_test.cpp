#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "core/GameController.h"
#include "core/GameDeck.h"
#include "core/GameSlot.h"
#include "support/BoardFixture.h"
#include "symbols/SymbolTestSupport.h"

namespace com::ostrune::fennicrest::testing {
namespace {

// Stands in for the items that lengthen a mark's life: every turn it raises the times limit of
// every mark on the board to its own product.
class TimesRaiser : public Symbol {
  public:
    void OnSpin() override {
        for (const auto& s : GameSlot::Instance().GetMarksInSlot())
            if (auto* times = s->GetComponent<EffectiveTimesCmp>())
                times->SetTimes(Product(), true);
    }
};

constexpr int kRaiser = 3001;
constexpr int kInertItem = 3002;

class Marks2Lifetimes : public BoardFixture {
  protected:
    void SetUp() override {
        tables.Symbol(1004, "s1001", 1)
            .Symbol(1005, "s1001", 2)
            .Deck(10, {1004})
            .Symbol(1054, "s1054", 2, Json{{"mult", 3.0}})
            .Symbol(1055, "s1055", 2, Json{{"remove", 2}, {"reroll", 3}})
            .Symbol(1057, "s1057", 2, Json{{"rare", {0, 1, 0, 0}}})
            .Symbol(1058, "s1058", 2, Json{{"rare", {0, 1, 0, 0}}, {"count", 2}})
            .Symbol(1060, "s1060", 2)
            .Symbol(1061, "s1061", 2, Json{{"count", 3}})
            .Symbol(1069, "s1069", 2, Json{{"mult", 2.5}})
            .Symbol(1088, "s1088", 2, Json{{"add", 4}, {"consume", 7}})
            .Symbol(1003, "s1003", 0, Json{{"deck", 10}, {"add", 0}})
            // Items for S1058 to draw: one common, two of rarity 2.
            .Symbol(2101, "s1", 0, nullptr, 2, 1, 10)
            .Symbol(2102, "s1", 0, nullptr, 2, 2, 10)
            .Symbol(2103, "s1", 0, nullptr, 2, 2, 10)
            .Symbol(kRaiser, "t-raiser", 0, nullptr, 2)
            .Symbol(kInertItem, "s1", 0, nullptr, 2);
    }

    // An item that keeps every mark's times limit at `limit` (0: none).
    void AddRaiser(int limit) {
        if (limit <= 0) return;
        GameDeck::Instance().GetPrototype(kRaiser)->product = limit;
        GameDeck::Instance().AddClass<TimesRaiser>("t-raiser");
        ASSERT_NE(Slot().AddSymbol(kRaiser, 0, true), nullptr);
    }

    bool WasEaten(const SymbolPtr& s) {
        const auto& eaten = Slot().Consumed;
        return std::find(eaten.begin(), eaten.end(), s) != eaten.end();
    }

    int ItemsOfRarity(int rarity) {
        int n = 0;
        for (const auto& s : Slot().Symbols)
            if (!s->IsMark() && s->P->rarity == rarity) ++n;
        return n;
    }
};

// A mark that goes by itself: the spin in which it is eaten, with or without a raised limit.
struct LifetimeCase {
    std::string name;
    int id;
    int limit;   // times limit kept by the raiser item; 0 for no item
    int goneAt;  // the spin in which it eats itself
};

void PrintTo(const LifetimeCase& c, std::ostream* os) {
    *os << c.name;
}

class Marks2LifetimesTable : public Marks2Lifetimes,
                             public ::testing::WithParamInterface<LifetimeCase> {};

TEST_P(Marks2LifetimesTable, EatsItselfInTheExpectedSpinAndProducesUntilThen) {
    const LifetimeCase& c = GetParam();
    Begin(Board({{1, 1, c.id}, {0, 0, 1004}}));
    AddRaiser(c.limit);
    const SymbolPtr mark = Mark(0);
    for (int spin = 1; spin <= c.goneAt; ++spin) {
        Spin();
        EXPECT_EQ(CoinsOf(mark), 2) << "spin " << spin;
        EXPECT_EQ(WasEaten(mark), spin == c.goneAt) << "spin " << spin;
    }
}

const LifetimeCase kLifetimeCases[] = {
    {"S1060WithoutALimitGoesInItsFirstSpin", 1060, 0, 1},
    {"S1060LastsAsManySpinsAsTheRaisedLimit", 1060, 3, 3},
    {"S1054WithoutALimitGoesInItsFirstSpin", 1054, 0, 1},
    {"S1054LastsAsManySpinsAsTheRaisedLimit", 1054, 2, 2},
    {"S1057WithoutALimitGoesInItsFirstSpin", 1057, 0, 1},
    {"S1057LastsAsManySpinsAsTheRaisedLimit", 1057, 4, 4},
    {"S1055GoesAfterOneSpinWhateverTheLimit", 1055, 3, 1},
    {"S1058GoesAfterOneSpinWhateverTheLimit", 1058, 3, 1},
};

INSTANTIATE_TEST_SUITE_P(Marks2Lifetimes, Marks2LifetimesTable, ::testing::ValuesIn(kLifetimeCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(Marks2Lifetimes, S1054MultipliesEveryNeighbourButNoFartherMark) {
    Begin(Board({{1, 1, 1054}, {0, 0, 1005}, {2, 2, 1005}, {4, 3, 1005}}));
    Spin();
    EXPECT_EQ(CoinsOf(Mark(1)), 6);
    EXPECT_EQ(CoinsOf(Mark(2)), 6);
    EXPECT_EQ(CoinsOf(Mark(3)), 2);
}

TEST_F(Marks2Lifetimes, S1055GivesItsTokensOncePerCopyEaten) {
    SpinScenario::Setup setup = Board({{0, 0, 1055}, {4, 3, 1055}});
    setup.remove = 1;
    setup.reroll = 1;
    Begin(setup);
    Spin();
    EXPECT_EQ(Controller().TokenRemove, 1 + 2 * 2);
    EXPECT_EQ(Controller().TokenReroll, 1 + 2 * 3);
    Spin();  // both are gone: no more tokens
    EXPECT_EQ(Controller().TokenRemove, 5);
    EXPECT_EQ(Controller().TokenReroll, 7);
}

TEST_F(Marks2Lifetimes, S1058LeavesCountItemsDrawnWithItsRarityWeights) {
    Begin(Board({{0, 0, 1058}}));
    Spin();
    EXPECT_EQ(ItemsOfRarity(2), 2);
    EXPECT_EQ(ItemsOfRarity(1), 0);
}

TEST_F(Marks2Lifetimes, S1058LeavesItemsOnlyWhenItIsTheOneEaten) {
    Begin(Board({{1, 1, 1003}, {0, 0, 1004}, {4, 3, 1058}}));
    Spin();  // the eater's meal is another mark; S1058 eats itself
    EXPECT_EQ(ItemsOfRarity(2), 2);
}

TEST_F(Marks2Lifetimes, S1061RevivesEatenMarksOfOtherKindsButNoItem) {
    SpinScenario::Setup setup = Board({{1, 1, 1003}, {0, 0, 1004}, {2, 2, 1004}});
    setup.items = {kInertItem};
    Begin(setup);
    Spin();
    ASSERT_EQ(Slot().Consumed.size(), 2u);
    Slot().OnUse(Item(0)->InstID);                   // an eaten item is not revived
    Slot().Remove(Mark(0)->InstID, false, nullptr);  // no eater in the next spin
    ASSERT_NE(Slot().AddSymbol(1061, 0, true), nullptr);
    Spin();
    // Three draws for two eaten marks: the third finds only the item and S1061 itself.
    EXPECT_EQ(CountOnBoard(1004), 2);
    EXPECT_EQ(CountOnBoard(1061), 0);
    ASSERT_EQ(Slot().Consumed.size(), 2u);
    EXPECT_EQ(Slot().Consumed[0]->DataID, kInertItem);
    EXPECT_EQ(Slot().Consumed[1]->DataID, 1061);
}

TEST_F(Marks2Lifetimes, S1061NeverRevivesACopyOfItself) {
    Begin(Board({{0, 0, 1061}, {4, 3, 1061}}));
    Spin();
    EXPECT_EQ(CountOnBoard(1061), 0);
    EXPECT_EQ(Slot().Consumed.size(), 2u);
}

TEST_F(Marks2Lifetimes, S1069EatsAndMultipliesItsOrdinaryNeighboursThenItself) {
    Begin(Board({{1, 1, 1069}, {0, 0, 1005}, {2, 2, 1005}, {4, 3, 1005}}));
    Spin();
    EXPECT_EQ(CoinsOf(Mark(0)), 2);
    EXPECT_EQ(CoinsOf(Mark(1)), 5);
    EXPECT_EQ(CoinsOf(Mark(2)), 5);
    EXPECT_EQ(CoinsOf(Mark(3)), 2);
    // Its empty neighbours stay: only the two marks and itself are eaten.
    EXPECT_EQ(Slot().Consumed.size(), 3u);
    EXPECT_TRUE(WasEaten(Mark(0)));
    EXPECT_FALSE(WasEaten(Mark(3)));
}

TEST_F(Marks2Lifetimes, S1088FeedsEveryEmptyNeighbourAndStays) {
    Begin(Board({{0, 0, 1088}, {1, 0, 1004}}));
    Spin();
    EXPECT_EQ(CoinsOf(Mark(0)), 2);
    EXPECT_FALSE(WasEaten(Mark(0)));
    // Two empty neighbours, (0, 1) and (1, 1), get 4 each.
    EXPECT_EQ(SpinMoney(), 2 + 1 + 2 * 4);
}

TEST_F(Marks2Lifetimes, S1088WithoutAnEmptyNeighbourPaysConsumeAndGoes) {
    Begin(Board({{0, 0, 1088}, {1, 0, 1004}, {0, 1, 1004}, {1, 1, 1004}}));
    Spin();
    EXPECT_EQ(CoinsOf(Mark(0)), 2 + 7);
    EXPECT_TRUE(WasEaten(Mark(0)));
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
