/*
 * Plays a single spin per table row and checks what it pays. Each row names the marks to place,
 * and the fixture's tables give those ids their product and settings. The one test body spins that
 * board, then compares the coins mark by mark and the number of symbols consumed.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/BoardFixture.h"
#include "symbols/SymbolTestSupport.h"

namespace com::ostrune::fennicrest::testing {
namespace {

// Producers and bonuses: what each listed mark earns in one spin.
struct ProducerCase {
    std::string name;
    std::vector<SpinScenario::MarkAt> marks;
    std::vector<double> coins;  // per listed mark
    // Rows that omit it expect nothing to be eaten.
    size_t consumed = 0;
};

void PrintTo(const ProducerCase& c, std::ostream* os) {
    *os << c.name;
}

class SymbolProducers : public BoardFixture, public ::testing::WithParamInterface<ProducerCase> {
  protected:
    // 1022 and 1023 share one class but have products 3 and 12, one below and one above their add
    // of 10, so both outcomes of being eaten are covered.
    void SetUp() override {
        tables.Symbol(1019, "s1019", 2, Json{{"add", 5}})
            .Symbol(1039, "s1039", 1, Json{{"add", 4}})
            .Symbol(1022, "s1022", 3, Json{{"add", 10}})
            .Symbol(1023, "s1022", 12, Json{{"add", 10}})
            .Deck(20, {1022, 1023})
            .Symbol(1003, "s1003", 1, Json{{"deck", 20}, {"add", 0}});
    }
};

TEST_P(SymbolProducers, EarnsTheExpectedCoins) {
    const ProducerCase& c = GetParam();
    Begin(Board(c.marks));
    Spin();
    for (size_t i = 0; i < c.coins.size(); ++i)
        EXPECT_EQ(CoinsOf(Mark(i)), c.coins[i]) << "mark " << i;
    EXPECT_EQ(Slot().Consumed.size(), c.consumed);
}

// Two 1019 marks earn 2 + 5 = 7 each and a third changes nothing, while three 1039 marks earn 1 +
// 4 * 2 = 9 each. An eaten mark pays the larger of product and add.
const ProducerCase kProducerCases[] = {
    {"S1019AloneYieldsOnlyItsProduct", {{0, 0, 1019}}, {2}},
    {"S1019WithACopyAnywhereBothEarnTheBonus", {{0, 0, 1019}, {4, 3, 1019}}, {7, 7}},
    {"S1019BonusDoesNotGrowWithMoreCopies", {{0, 0, 1019}, {4, 3, 1019}, {2, 1, 1019}}, {7, 7, 7}},
    {"S1019IgnoresMarksOfOtherIds", {{0, 0, 1019}, {1, 0, 1039}}, {2, 1}},
    {"S1039AloneYieldsExactlyItsProduct", {{0, 0, 1039}}, {1}},
    {"S1039GrowsByAddPerOtherCopyOnTheBoard",
     {{0, 0, 1039}, {4, 3, 1039}, {2, 1, 1039}},
     {9, 9, 9}},
    {"S1022EatenPaysAddWhenLarger", {{1, 1, 1003}, {0, 0, 1022}}, {1, 10}, 1},
    {"S1022EatenKeepsALargerProduct", {{1, 1, 1003}, {0, 0, 1023}}, {1, 12}, 1},
    {"S1022NotEatenPaysProduct", {{0, 0, 1022}}, {3}},
    {"S1022PaysNoBonusWhenAnotherSymbolIsEaten",
     {{1, 1, 1003}, {0, 0, 1023}, {4, 3, 1022}},
     {1, 12, 3},
     1},
};

INSTANTIATE_TEST_SUITE_P(SymbolProducers, SymbolProducers, ::testing::ValuesIn(kProducerCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
