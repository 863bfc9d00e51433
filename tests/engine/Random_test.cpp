#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/Random.h"

namespace com::ostrune::fennicrest::testing {
namespace {

// A seed replays a run: the draws may depend on the generator only, never on the standard
// library the build uses. These values were drawn by the desktop build.
TEST(EngineRandom, ASeedGivesTheSameDrawsInEveryBuild) {
    auto& rnd = EngineRandom::Instance();
    rnd.Seed(42);
    std::vector<int> ints;
    for (int i = 0; i < 6; ++i) ints.push_back(rnd.Range(0, 100));
    ints.push_back(rnd.Range(-5, 5));
    ints.push_back(rnd.Range(INT32_MIN, INT32_MAX));
    const double real = rnd.RangeReal(0.0, 1.0);
    EXPECT_EQ(ints, (std::vector<int>{75, 63, 75, 13, 90, 9, 0, -545943175}));
    EXPECT_DOUBLE_EQ(real, 0.27387410173717086);
}

TEST(EngineRandom, EmptyRangesGiveTheirStart) {
    auto& rnd = EngineRandom::Instance();
    EXPECT_EQ(rnd.Range(7, 7), 7);
    EXPECT_EQ(rnd.Range(7, 3), 7);
    EXPECT_EQ(rnd.RangeReal(2.5, 2.5), 2.5);
}

TEST(EngineRandom, DrawsStayInsideTheirRange) {
    auto& rnd = EngineRandom::Instance();
    rnd.Seed(3);
    for (int i = 0; i < 2000; ++i) {
        const int v = rnd.Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        const double r = rnd.RangeReal(1.0, 2.0);
        ASSERT_GE(r, 1.0);
        ASSERT_LE(r, 2.0);
    }
}

#ifdef __GLIBCXX__
// Stored seeds keep their runs: the mapping is the one libstdc++'s distributions have.
TEST(EngineRandom, DrawsMatchTheDesktopLibrarysDistributions) {
    const std::pair<int, int> ranges[] = {
        {0, 1}, {0, 2}, {0, 100}, {-50, 50}, {5, 1000003}, {INT32_MIN, INT32_MAX}, {0, 3}};
    auto& rnd = EngineRandom::Instance();
    for (auto [a, b] : ranges) {
        rnd.Seed(uint64_t(b) * 31 + 7);
        std::mt19937_64 reference(uint64_t(b) * 31 + 7);
        std::uniform_int_distribution<int> ints(a, b - 1);
        std::uniform_real_distribution<double> reals(a, std::nextafter(double(b), b + 1.0));
        for (int i = 0; i < 200; ++i) {
            ASSERT_EQ(rnd.Range(a, b), ints(reference)) << a << ".." << b;
            ASSERT_EQ(rnd.RangeReal(a, b), reals(reference)) << a << ".." << b;
        }
    }
}
#endif

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
