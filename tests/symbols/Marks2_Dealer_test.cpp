/*
 * Checks the marks that change the dealer's settings for the coming offer. A spin runs the mark,
 * and the test then reads the settings it left in the session's dealer. One group covers the
 * rarity weights for an insured mark option, the other the forced and pass flags, which depend on
 * a roll and on the mark's choose setting.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/Dealer.h"
#include "support/BoardFixture.h"
#include "symbols/SymbolTestSupport.h"

namespace com::ostrune::fennicrest::testing {
namespace {

class Marks2Dealer : public BoardFixture {
  protected:
    void SetUp() override {
        // The weights are listed from rarity 1 upwards. For S1063, choose picks which flag is
        // touched and percent fixes the roll, so the four rows cover each combination.
        tables.Symbol(1057, "s1057", 2, Json{{"rare", {0, 1, 0.5, 0}}})
            .Symbol(1157, "s1057", 2, Json{{"rare", {2, 0.1}}})
            .Symbol(1063, "s1063", 2, Json{{"percent", 100}, {"choose", 1}})
            .Symbol(1163, "s1063", 2, Json{{"percent", 100}, {"choose", 0}})
            .Symbol(1263, "s1063", 2, Json{{"percent", 0}, {"choose", 1}})
            .Symbol(1363, "s1063", 2, Json{{"percent", 0}, {"choose", 0}});
    }

    // Returns a reference, so a call after Spin sees the settings as that spin left them.
    Dealer::Config& Cfg() { return Session().DealerObject.Cfg; }

    // Gives an empty list when no insurance is set, so a comparison fails cleanly instead of
    // reading an empty optional.
    std::vector<double> Insured() {
        std::vector<double> out;
        if (Cfg().insureOneMarkRarity)
            for (const auto& w : *Cfg().insureOneMarkRarity) out.push_back(w.scale);
        return out;
    }
};

TEST_F(Marks2Dealer, S1057InsuresOneMarkOptionWithItsRarityWeights) {
    Begin(Board({{0, 0, 1057}}));
    EXPECT_FALSE(Cfg().insureOneMarkRarity.has_value());
    Spin();
    EXPECT_EQ(Insured(), (std::vector<double>{0, 1, 0.5, 0}));
    ASSERT_TRUE(Cfg().insureOneMarkRarity.has_value());
    // Entry r belongs to rarity r + 1, as rarities start at 1.
    for (int r = 0; r < 4; ++r) EXPECT_EQ((*Cfg().insureOneMarkRarity)[r].rarity, r + 1);
    EXPECT_EQ(CoinsOf(Mark(0)), 2);
}

TEST_F(Marks2Dealer, S1057ShortWeightListCountsMissingRaritiesAsZero) {
    Begin(Board({{0, 0, 1157}}));
    Spin();
    // The weight passes through float on its way, and 0.1f widened to double is not equal to 0.1.
    EXPECT_EQ(Insured(), (std::vector<double>{2, static_cast<double>(0.1f), 0, 0}));
}

// S1063 sets this turn's forced or pass flag to the result of its roll.
struct OfferCase {
    std::string name;
    int id;
    bool forced;
    bool pass;
};

void PrintTo(const OfferCase& c, std::ostream* os) {
    *os << c.name;
}

class Marks2DealerOffer : public Marks2Dealer, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(Marks2DealerOffer, SetsTheOfferFlagItChoosesToItsRoll) {
    const OfferCase& c = GetParam();
    Begin(Board({{0, 0, c.id}}));
    Spin();
    // Both flags are compared, so setting the wrong one fails as surely as setting none.
    EXPECT_EQ(Cfg().forced, c.forced);
    EXPECT_EQ(Cfg().pass, c.pass);
    EXPECT_EQ(CoinsOf(Mark(0)), 2);
}

// A flag is set only by a successful roll: choose 1 leads to forced, choose 0 to pass. After a
// failed roll both stay false, and the product of 2 is paid regardless.
const OfferCase kOfferCases[] = {
    {"S1063WithChooseForcesTheOfferOnASuccessfulRoll", 1063, true, false},
    {"S1063WithoutChooseSkipsTheOfferOnASuccessfulRoll", 1163, false, true},
    {"S1063WithChooseAndAFailedRollLeavesTheOfferFree", 1263, false, false},
    {"S1063WithoutChooseAndAFailedRollSkipsNothing", 1363, false, false},
};

INSTANTIATE_TEST_SUITE_P(Marks2Dealer, Marks2DealerOffer, ::testing::ValuesIn(kOfferCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
