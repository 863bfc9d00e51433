#include <gtest/gtest.h>

#include "core/GameSlot.h"
#include "support/BoardFixture.h"

namespace com::ostrune::fennicrest::testing {
namespace {

class SpinResolution : public BoardFixture {
  protected:
    void SetUp() override {
        tables.Symbol(1001, "s1001", 2)
            .Symbol(1004, "s1001", 1)
            .Deck(10, {1004})
            .Symbol(1003, "s1003", 1, Json{{"deck", 10}, {"add", 3}});
    }
};

TEST_F(SpinResolution, ProducerYieldsItsProductOncePerSpin) {
    Begin({.marks = {{0, 0, 1001}}});
    Spin();
    EXPECT_EQ(CoinsOf(Mark(0)), 2);
    EXPECT_EQ(Controller().Money, 2);
    Spin();
    EXPECT_EQ(Controller().Money, 4);
}

TEST_F(SpinResolution, EaterConsumesMatchingNeighboursOnceAndGrowsForTheSpin) {
    Begin({.marks = {{1, 1, 1003}, {0, 0, 1004}, {2, 2, 1004}, {4, 3, 1004}}});
    Spin();
    // Two neighbours eaten: product 1 + 2 x 3; the far one survives and yields 1.
    EXPECT_EQ(CoinsOf(Mark(0)), 7);
    EXPECT_EQ(Slot().Consumed.size(), 2u);
    EXPECT_EQ(CountOnBoard(1004), 1);
    // Eaten symbols still earn what was wished for them in the spin.
    EXPECT_EQ(SpinMoney(), 7 + 1 + 1 + 1);
    // Their cells got fresh empty marks.
    int empties = 0;
    for (const auto& s : Slot().Symbols)
        if (s->DataID == GameSlot::EmptyID && s->active) ++empties;
    EXPECT_EQ(empties, 20 - 2);
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
