/*
 * Checks how s1035 scales the dealer's weights for the current turn. Each test places the mark,
 * spins and then reads the scales from the session's dealer, where list 0 is the one the mark
 * changes and an untouched scale is 1.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/Dealer.h"
#include "support/BoardFixture.h"
#include "symbols/SymbolTestSupport.h"

namespace com::ostrune::fennicrest::testing {
namespace {

class SymbolDealerModifier : public BoardFixture {
  protected:
    void SetUp() override {
        tables.Symbol(1035, "s1035", 2, Json{{"rare", {2, 0.5, 1, 3}}})
            .Symbol(1036, "s1035", 2, Json{{"rare", {0.1, 1, 1, 1}}})
            .Symbol(1037, "s1035", 2, Json{{"rare", {2}}});
    }

    // Copies the scales of one weight list in order; at() throws when there is no such list.
    std::vector<double> Scales(size_t list) {
        std::vector<double> out;
        for (const auto& w : Session().DealerObject.Cfg.turnWeights.at(list))
            out.push_back(w.scale);
        return out;
    }
};

TEST_F(SymbolDealerModifier, S1035ScalesOnlyThisTurnsMarkRarityWeights) {
    Begin(Board({{0, 0, 1035}}));
    Spin();
    EXPECT_EQ(Scales(0), (std::vector<double>{2, 0.5, 1, 3}));
    EXPECT_EQ(Scales(1), (std::vector<double>{1, 1, 1, 1}));
    EXPECT_EQ(Scales(2), (std::vector<double>{1, 1, 1, 1}));
    EXPECT_EQ(CoinsOf(Mark(0)), 2);
}

TEST_F(SymbolDealerModifier, S1035CopiesCompoundButOnlyForOneTurn) {
    Begin(Board({{0, 0, 1035}, {4, 3, 1035}}));
    Spin();
    // Two copies multiply: 2 * 2 = 4, 0.5 * 0.5 = 0.25 and 3 * 3 = 9. Without a reset between
    // turns the second spin would give 16 for the first weight.
    EXPECT_EQ(Scales(0), (std::vector<double>{4, 0.25, 1, 9}));
    Spin();
    EXPECT_EQ(Scales(0), (std::vector<double>{4, 0.25, 1, 9}));  // reset, then scaled again
}

TEST_F(SymbolDealerModifier, S1035RoundsItsFactorsToSinglePrecision) {
    Begin(Board({{0, 0, 1036}}));
    Spin();
    // 0.1 has no exact binary form, so the float widened to double differs from the double 0.1.
    // The exact comparison shows the factor went through a float.
    EXPECT_EQ(Scales(0)[0], static_cast<double>(0.1f));
    EXPECT_NE(Scales(0)[0], 0.1);
}

TEST_F(SymbolDealerModifier, S1035WithAShortFactorListScalesOnlyWhatItCovers) {
    Begin(Board({{0, 0, 1037}}));
    EXPECT_NO_THROW(Spin());
    // The config holds one factor, so the other three weights stay at 1.
    EXPECT_EQ(Scales(0), (std::vector<double>{2, 1, 1, 1}));
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
