/*
 * Checks weighted drawing from a list with very large, zero and no weights.
 */
#include "core/Draws.h"

#include <gtest/gtest.h>

#include <climits>

namespace com::ostrune::fennicrest {
namespace {

TEST(RandomByInt, SuppliesAtTheIntegerLimitDoNotOverflow) {
    EngineRandom::Instance().Seed(3);
    // The sum is far beyond the range of a 32-bit int.
    std::vector<int> weights{INT_MAX, INT_MAX, 5};
    for (int i = 0; i < 50; ++i) {
        auto pick = Extensions::RandomByInt(weights, [](int w) { return w; });
        ASSERT_TRUE(pick);
        EXPECT_EQ(*pick, INT_MAX);  // the draw stays within the first two
    }
}

TEST(RandomByInt, SmallWeightsDrawAsBefore) {
    std::vector<int> weights{0, 3, 0, 1};
    int counts[4] = {0, 0, 0, 0};
    EngineRandom::Instance().Seed(1);
    // Weights 3 and 1 should come out near 300 to 100.
    for (int i = 0; i < 400; ++i) {
        auto pick = Extensions::RandomByInt(weights, [](int w) { return w; });
        ASSERT_TRUE(pick);
        ++counts[*pick == 3 ? 1 : 3];
    }
    EXPECT_GT(counts[1], counts[3]);
    // An empty list has nothing to draw, so the result holds no value.
    EXPECT_FALSE(Extensions::RandomByInt(std::vector<int>{}, [](int w) { return w; }));
}

}  // namespace
}  // namespace com::ostrune::fennicrest
