/*
 * Checks items that strengthen marks for a single turn: spawn chances and weights, the reach of a
 * finder, the lifetime of a limited mark, and the deck and factor of an eater. Two parameterized
 * suites cover spawners and eaters, and read both the boosted state and its effect on the board
 * after one spin. Boosts from several items combine by multiplication, and tests with a second
 * spin make sure that they are renewed rather than piled up.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/BoardFixture.h"
#include "symbols/S1079.h"
#include "symbols/SymbolTestSupport.h"

namespace com::ostrune::fennicrest::testing {
namespace {

// Items that change the marks of the board for one turn. Marks: 1008 spawns 1004 on its
// chance (50 %: only a doubled chance is certain), 1018 and 1019 never do on their own,
// 1004 and 1005 are plain producers.
class Items2MarkBoosts : public BoardFixture {
  protected:
    // Deck 40 holds the spawners 1008 and 1018 but not 1019, and also the plain 1004, so a test
    // can tell deck membership from having a spawn chance. Items 2036 and 2039 share a class, deck
    // and factor and differ in `symbol`, which names the eater 1079 in one and 1004 in the other.
    void SetUp() override {
        tables.Symbol(1004, "s1001", 1)
            .Symbol(1005, "s1001", 5)
            .Deck(30, {1004})
            .Deck(40, {1008, 1018, 1004})
            .Deck(41, {1013})
            .Deck(42, {1054})
            .Deck(43, {1005})
            .Symbol(1008, "s1008", 1, Json{{"percent", 50}, {"deck", 30}})
            .Symbol(1018, "s1008", 1, Json{{"percent", 0}, {"deck", 30}})
            .Symbol(1019, "s1008", 1, Json{{"percent", 0}, {"deck", 30}})
            .Symbol(1013, "s1013", 1, Json{{"s1", 1004}, {"add", 10}, {"s2", 0}, {"percent", 0}})
            .Symbol(1054, "s1054", 1, Json{{"mult", 1}})
            .Symbol(1079, "s1079", 1, Json{{"deck", 30}, {"mult", 1}})
            .Symbol(2034, "s2034", 0,
                    Json{{"count", 5}, {"symbol", 1018}, {"rare", {2, 0.5, 1, 3}}}, 2)
            .Symbol(2035, "s2035", 0, Json{{"mult", 2}}, 2)
            .Symbol(2036, "s2036", 0, Json{{"symbol", 1079}, {"deck", 43}, {"mult", 2}}, 2)
            .Symbol(2039, "s2036", 0, Json{{"symbol", 1004}, {"deck", 43}, {"mult", 2}}, 2)
            .Symbol(2037, "s2037", 0, Json{{"deck", 40}, {"percent", 100}, {"rare", {1, 4}}}, 2)
            .Symbol(2046, "s2046", 0, Json{{"deck", 40}, {"rare", {3, 1, 0.5, 1}}}, 2)
            .Symbol(2047, "s2047", 0, Json{{"deck", 42}, {"count", 3}}, 2)
            .Symbol(2048, "s2048", 7, Json{{"deck", 40}, {"mult", 2}}, 2)
            .Symbol(2049, "s2049", 0, Json{{"deck", 41}}, 2);
    }

    // The component is dereferenced directly, so pass only marks that have one, such as 1008, 1018
    // or 1019.
    SpawnRandomCmp& SpawnOf(const SymbolPtr& s) { return *s->GetComponent<SpawnRandomCmp>(); }
};

// The spawn component of mark 0 after one spin, and whether it spawned.
struct SpawnBoostCase {
    std::string name;
    std::vector<int> items;
    int spawner;
    double percentScale;
    int percentAdd;
    // nullopt means that no item has shifted the weights, which is distinct from a list of ones.
    std::optional<std::vector<double>> weights;
    int spawned;  // 1004 on the board after the spin
};

void PrintTo(const SpawnBoostCase& c, std::ostream* os) {
    *os << c.name;
}

class Items2SpawnBoosts : public Items2MarkBoosts,
                          public ::testing::WithParamInterface<SpawnBoostCase> {};

TEST_P(Items2SpawnBoosts, ChangesTheSpawnChanceAndWeightsForTheTurn) {
    const SpawnBoostCase& c = GetParam();
    Begin(Play(c.items, {{0, 0, c.spawner}}));
    Spin();
    // The boosts can still be read once the spin is over; they are cleared when the next turn
    // begins.
    SpawnRandomCmp& cp = SpawnOf(Mark(0));
    EXPECT_DOUBLE_EQ(cp.percentScale, c.percentScale);
    EXPECT_EQ(cp.percentAdd, c.percentAdd);
    EXPECT_EQ(cp.SpawnWeight, c.weights);
    EXPECT_EQ(CountOnBoard(1004), c.spawned);
}

// A 50 % chance scaled by 2 becomes 100 %, so the spawn is certain. For 1018 scaling would not
// help, as 0 times any factor is 0, while S2037's 100 added points do. Its short list {1, 4} is
// filled up with ones, and together with S2046 gives {3 * 1, 1 * 4, 0.5 * 1, 1 * 1} = {3, 4, 0.5,
// 1}.
const SpawnBoostCase kSpawnBoostCases[] = {
    {"NoItemLeavesTheChanceAlone", {}, 1018, 1, 0, std::nullopt, 0},
    {"S2034ShiftsTheWeightsOfItsSymbol", {2034}, 1018, 1, 0, std::vector<double>{2, 0.5, 1, 3}, 0},
    {"S2034LeavesOtherIdsAlone", {2034}, 1019, 1, 0, std::nullopt, 0},
    {"S2035DoublesAHalfChanceIntoACertainSpawn", {2035}, 1008, 2, 0, std::nullopt, 1},
    {"S2035CopiesCompound", {2035, 2035}, 1008, 4, 0, std::nullopt, 1},
    {"S2037AddsToTheChanceAndScalesTheListedWeights",
     {2037},
     1018,
     1,
     100,
     std::vector<double>{1, 4, 1, 1},
     1},
    {"S2046ShiftsTheWeightsOfItsDeck", {2046}, 1018, 1, 0, std::vector<double>{3, 1, 0.5, 1}, 0},
    {"S2046AndS2037WeightsMultiply",
     {2046, 2037},
     1018,
     1,
     100,
     std::vector<double>{3, 4, 0.5, 1},
     1},
    {"S2048ScalesTheChanceOfItsDeck", {2048}, 1008, 2, 0, std::nullopt, 1},
};

INSTANTIATE_TEST_SUITE_P(Items2SpawnBoosts, Items2SpawnBoosts,
                         ::testing::ValuesIn(kSpawnBoostCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(Items2MarkBoosts, SpawnBoostsLastOneTurnAndAreAppliedAgainEachSpin) {
    Begin(Play({2035, 2046}, {{0, 0, 1018}}));
    Spin();
    Spin();
    // Left over from the first spin, the scale would now be 4 and the weights {9, 1, 0.25, 1}.
    EXPECT_DOUBLE_EQ(SpawnOf(Mark(0)).percentScale, 2);
    EXPECT_EQ(SpawnOf(Mark(0)).SpawnWeight, (std::vector<double>{3, 1, 0.5, 1}));
}

// The spawner earns its own 1 plus the item's product of 7, and the item itself is left with 0.
// The doubled chance of 1018 is still 0, so no spawn disturbs the count.
TEST_F(Items2MarkBoosts, S2048FeedsItsProductToSpawnersOfItsDeckOnly) {
    Begin(Play({2048}, {{0, 0, 1018}, {4, 3, 1004}}));
    Spin();
    EXPECT_EQ(CoinsOf(Mark(0)), 1 + 7);
    EXPECT_EQ(CoinsOf(Mark(1)), 1);  // in the deck, but without a spawn chance
    EXPECT_EQ(CoinsOf(Item(0)), 0);
}

// With a `count` of 3 the mark outlasts two spins and goes in the third.
TEST_F(Items2MarkBoosts, S2047KeepsATimesLimitedMarkForCountSpins) {
    Begin(Play({2047}, {{0, 0, 1054}}));
    Spin();
    Spin();
    EXPECT_EQ(CountOnBoard(1054), 1);
    Spin();
    EXPECT_EQ(CountOnBoard(1054), 0);
}

TEST_F(Items2MarkBoosts, WithoutS2047ATimesLimitedMarkGoesInItsFirstSpin) {
    Begin(Board({{0, 0, 1054}}));
    Spin();
    EXPECT_EQ(CountOnBoard(1054), 0);
}

// Both targets lie outside the eight cells around (0, 0). Each earns its own 1 plus the finder's
// 10.
TEST_F(Items2MarkBoosts, S2049LetsAFinderOfItsDeckReachTheWholeBoard) {
    Begin(Play({2049}, {{0, 0, 1013}, {4, 3, 1004}, {2, 0, 1004}}));
    Spin();
    EXPECT_EQ(CoinsOf(Mark(1)), 11);
    EXPECT_EQ(CoinsOf(Mark(2)), 11);
    Spin();  // the reach is reset at turn begin and given again
    EXPECT_EQ(CoinsOf(Mark(1)), 11);
}

// The counterpart with one target in the far corner and one adjacent: without the item the first
// stays at 1.
TEST_F(Items2MarkBoosts, WithoutS2049AFinderReachesOnlyTheCellsAround) {
    Begin(Board({{0, 0, 1013}, {4, 3, 1004}, {1, 1, 1004}}));
    Spin();
    EXPECT_EQ(CoinsOf(Mark(1)), 1);
    EXPECT_EQ(CoinsOf(Mark(2)), 11);
}

// 1079 eats neighbouring 1004 (product 1) at factor 1; S2036 adds 1005 (product 5) and
// doubles the factor for the spin.
struct EaterBoostCase {
    std::string name;
    std::vector<int> items;
    double coins;
    // Number of consumed symbols, which shows whether the 1005 was eaten as well as the 1004.
    size_t eaten;
};

void PrintTo(const EaterBoostCase& c, std::ostream* os) {
    *os << c.name;
}

class Items2EaterBoost : public Items2MarkBoosts,
                         public ::testing::WithParamInterface<EaterBoostCase> {};

TEST_P(Items2EaterBoost, WidensTheDeckEaterForTheSpin) {
    const EaterBoostCase& c = GetParam();
    Begin(Play(c.items, {{1, 1, 1079}, {0, 0, 1004}, {2, 2, 1005}}));
    Spin();
    EXPECT_EQ(CoinsOf(Mark(0)), c.coins);
    EXPECT_EQ(Slot().Consumed.size(), c.eaten);
    auto* eater = dynamic_cast<S1079*>(Mark(0).get());
    // Factor and added deck are back at their neutral values after the spin. The eater's own deck
    // is not kept in `Deck`, since it eats 1004 even when no item adds anything.
    EXPECT_EQ(eater->Mult, 1);
    EXPECT_TRUE(eater->Deck.empty());
}

// Coins are the eater's own 1 plus factor times the product of each meal. One S2036 doubles the
// factor: 1 + 2 * 1 + 2 * 5 = 13. Two copies make it 4: 1 + 4 * 1 + 4 * 5 = 25, with still two
// meals, because adding the same deck twice brings no further prey.
const EaterBoostCase kEaterBoostCases[] = {
    {"NoItemEatsOnlyItsOwnDeck", {}, 1 + 1, 1},
    {"S2036AddsItsDeckAndScalesTheFactor", {2036}, 1 + 2 + 10, 2},
    {"S2036CopiesCompound", {2036, 2036}, 1 + 4 + 20, 2},
    {"S2036NamingAnotherClassDoesNothing", {2039}, 1 + 1, 1},
};

INSTANTIATE_TEST_SUITE_P(Items2EaterBoost, Items2EaterBoost, ::testing::ValuesIn(kEaterBoostCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
