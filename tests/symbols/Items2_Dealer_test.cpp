/*
 * Checks items that change the dealer's offers and rarity weights or the player's stock of remove
 * tokens. Most tests start without marks, let spins or task begins trigger the item, and read the
 * dealer's request queue, its turn weights or the controller's token count. Weight changes hold
 * for one turn and are made anew in the next, whereas tokens and turn counters carry over from
 * spin to spin.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "core/Dealer.h"
#include "support/BoardFixture.h"
#include "symbols/S2053.h"
#include "symbols/SymbolTestSupport.h"

namespace com::ostrune::fennicrest::testing {
namespace {

// `remove` is the number of remove tokens held at the start; the rest of the setup keeps its
// defaults.
SpinScenario::Setup Play(std::vector<int> items, int remove = 0) {
    SpinScenario::Setup setup;
    setup.items = std::move(items);
    setup.remove = remove;
    return setup;
}

// Items that act on the dealer and the player's tokens.
class Items2Dealer : public BoardFixture {
  protected:
    void SetUp() override {
        tables.Symbol(2050, "s2050", 0, Json{{"count", 2}}, 2)
            .Symbol(2051, "s2051", 3, Json{{"rare", {2, 0.5, 1, 3}}}, 2)
            .Symbol(2151, "s2051", 0, Json{{"rare", {0.1, 1, 1, 1}}}, 2)
            .Symbol(2152, "s2051", 0, Json{{"rare", {2}}}, 2);
    }

    // Copies the scales of one weight list in rarity order. The tests use list 0 for marks; `at`
    // throws if the list does not exist.
    std::vector<double> Scales(size_t list) {
        std::vector<double> out;
        for (const auto& w : Session().DealerObject.Cfg.turnWeights.at(list))
            out.push_back(w.scale);
        return out;
    }
};

TEST_F(Items2Dealer, S2050QueuesCountItemOffersOfThreeAtEveryTaskBegin) {
    Begin(Play({2050}));
    // Requests already queued by the start are left out of the count: two task begins at a `count`
    // of 2 must add exactly four.
    const size_t before = Session().DealerObject.Requests().size();
    Slot().OnTaskBegin();
    Slot().OnTaskBegin();
    const auto& queue = Session().DealerObject.Requests();
    ASSERT_EQ(queue.size(), before + 4);
    for (size_t i = before; i < queue.size(); ++i) {
        EXPECT_EQ(queue[i]->symbolType, SymbolType::Item);
        EXPECT_EQ(queue[i]->optionCount, 3);
    }
}

TEST_F(Items2Dealer, S2051ScalesOnlyThisTurnsMarkRarityWeights) {
    Begin(Play({2051}));
    Spin();
    EXPECT_EQ(Scales(0), (std::vector<double>{2, 0.5, 1, 3}));
    EXPECT_EQ(Scales(1), (std::vector<double>{1, 1, 1, 1}));
    EXPECT_EQ(Scales(2), (std::vector<double>{1, 1, 1, 1}));
    EXPECT_EQ(CoinsOf(Item(0)), 0);  // it produces nothing
    Spin();
    // Without the reset the second spin would compound the factors to {4, 0.25, 1, 9}.
    EXPECT_EQ(Scales(0), (std::vector<double>{2, 0.5, 1, 3}));  // reset, then scaled again
}

TEST_F(Items2Dealer, S2051RoundsItsFactorsToSinglePrecision) {
    Begin(Play({2151}));
    Spin();
    // 0.1f widened to double differs from the double 0.1, so this exact comparison fails if the
    // factor is kept in double precision.
    EXPECT_EQ(Scales(0)[0], static_cast<double>(0.1f));
}

// The list {2} covers the first rarity; the other three keep their scale of 1.
TEST_F(Items2Dealer, S2051WithAShortFactorListScalesOnlyWhatItCovers) {
    Begin(Play({2152}));
    EXPECT_NO_THROW(Spin());
    EXPECT_EQ(Scales(0), (std::vector<double>{2, 1, 1, 1}));
}

// S2053: every `turn`-th turn, `token` more remove tokens when at least `threshold` are held.
struct TokenCase {
    std::string name;
    int threshold, turn, token;
    int remove;  // held at the start
    int spins;
    int expected;
};

void PrintTo(const TokenCase& c, std::ostream* os) {
    *os << c.name;
}

class Items2Tokens : public BoardFixture, public ::testing::WithParamInterface<TokenCase> {};

TEST_P(Items2Tokens, S2053GrantsRemoveTokensOnItsTurns) {
    const TokenCase& c = GetParam();
    // The case's values go into the table, so the symbol has to be registered before Begin creates
    // the item.
    tables.Symbol(2053, "s2053", 0,
                  Json{{"threshold", c.threshold}, {"turn", c.turn}, {"token", c.token}}, 2);
    Begin(Play({2053}, c.remove));
    for (int i = 0; i < c.spins; ++i) Spin();
    EXPECT_EQ(Controller().TokenRemove, c.expected);
    // The counter advances on every spin, also when no token is granted or the period is zero.
    EXPECT_EQ(dynamic_cast<S2053&>(*Item(0))._turn, c.spins);
}

// With threshold 1, turn 2 and token 3, one held token becomes 1 + 3 = 4 on spin 2 and 4 + 3 = 7
// on spin 4. The period-of-zero case has a threshold of 0, so the stock cannot be what prevents
// the grant.
const TokenCase kTokenCases[] = {
    {"NothingBeforeItsTurn", 1, 2, 3, 1, 1, 1},
    {"GrantsOnItsTurn", 1, 2, 3, 1, 2, 4},
    {"GrantsAgainEveryPeriod", 1, 2, 3, 1, 4, 7},
    {"NothingBelowTheThreshold", 2, 1, 3, 1, 3, 1},
    {"ExactlyTheThresholdIsEnough", 2, 1, 1, 2, 1, 3},
    {"AThresholdOfZeroGrantsFromAnEmptyStock", 0, 1, 1, 0, 3, 3},
    {"APeriodOfZeroNeverGrants", 0, 0, 3, 1, 2, 1},
};

INSTANTIATE_TEST_SUITE_P(Items2Tokens, Items2Tokens, ::testing::ValuesIn(kTokenCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(Items2Dealer, S2053TurnCounterSurvivesSaveAndRestore) {
    tables.Symbol(2053, "s2053", 0, Json{{"threshold", 0}, {"turn", 3}, {"token", 1}}, 2);
    Begin(Play({2053}));
    Spin();
    Spin();
    SymbolPtr restored = SaveAndRestore(Item(0));
    EXPECT_EQ(dynamic_cast<S2053&>(*restored)._turn, 2);
    Slot().Symbols.Replace(Item(0), restored);
    // This is turn 3 of a period of 3. Had the counter restarted, it would stand at 1 and no token
    // would come.
    Spin();
    EXPECT_EQ(Controller().TokenRemove, 1);
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
