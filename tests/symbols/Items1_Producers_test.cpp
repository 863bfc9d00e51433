#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/GameSlot.h"
#include "support/BoardFixture.h"
#include "symbols/S2060.h"
#include "symbols/SymbolTestSupport.h"

namespace com::ostrune::fennicrest::testing {
namespace {

// Items that produce when the board matches a condition: what item 0 earns in one spin.
struct ProducerCase {
    std::string name;
    int item;
    std::vector<SpinScenario::MarkAt> marks;
    double coins;
};

void PrintTo(const ProducerCase& c, std::ostream* os) {
    *os << c.name;
}

// `n` marks of one id on the first free cells, row by row, from cell `from`.
std::vector<SpinScenario::MarkAt> Fill(int id, int n, int from = 0) {
    std::vector<SpinScenario::MarkAt> marks;
    // Cells are numbered along rows of five, so cell 7 is column 2, row 1. To stay on the board,
    // from + n must not exceed 20.
    for (int i = from; i < from + n; ++i) marks.push_back({i % 5, i / 5, id});
    return marks;
}

std::vector<SpinScenario::MarkAt> Join(std::vector<SpinScenario::MarkAt> a,
                                       const std::vector<SpinScenario::MarkAt>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class ItemProducers : public BoardFixture, public ::testing::WithParamInterface<ProducerCase> {
  protected:
    void SetUp() override {
        tables.Symbol(1004, "s1001", 1)
            .Symbol(1005, "s1001", 1)
            .Symbol(2002, "s2002", 5, Json{{"count", 16}}, 2)
            .Symbol(2004, "s2004", 5, Json{{"count", 3}}, 2)
            .Symbol(2006, "s2006", 5, Json{{"count", 3}}, 2)
            .Symbol(2007, "s2007", 5, Json{{"count", 3}}, 2)
            .Symbol(2107, "s2007", 5, Json{{"count", 4}}, 2)
            .Symbol(2011, "s2011", 5, Json{{"count", 0}}, 2)
            .Symbol(2111, "s2011", 5, Json{{"count", 2}}, 2)
            .Symbol(2019, "s2019", 5, nullptr, 2)
            .Symbol(2060, "s2060", 0, Json{{"turn", 2}}, 2);
    }
};

TEST_P(ItemProducers, EarnsOnlyWhenTheBoardMatches) {
    const ProducerCase& c = GetParam();
    SpinScenario::Setup setup = Board(c.marks);
    setup.items = {c.item};
    Begin(setup);
    Spin();
    EXPECT_EQ(CoinsOf(Item(0)), c.coins);
}

// S2002 needs 16 empty marks: 4 placed marks leave 16 and pay, 5 leave 15 and do not. S2004 and
// S2006 share the layout of two 1004 and two 1005 and must answer it in opposite ways. Join starts
// the second Fill at cell 2 so that the pairs do not overlap. For 2107 the four marks lie in one
// row, where no mark touches all the others, so the group is found only by going on from member to
// member.
const ProducerCase kProducerCases[] = {
    {"S2002ProducesWithEnoughEmptyMarks", 2002, Fill(1004, 4), 5},
    {"S2002ProducesNothingWithOneEmptyMarkTooFew", 2002, Fill(1004, 5), 0},
    {"S2004ProducesWhileNoKindReachesCount", 2004, Join(Fill(1004, 2), Fill(1005, 2, 2)), 5},
    {"S2004ProducesNothingOnceAKindReachesCount", 2004, Fill(1004, 3), 0},
    {"S2004IgnoresTheManyEmptyMarks", 2004, Fill(1004, 1), 5},
    {"S2006ProducesOnceAKindReachesCount", 2006, Fill(1004, 3), 5},
    {"S2006ProducesNothingBelowCount", 2006, Join(Fill(1004, 2), Fill(1005, 2, 2)), 0},
    {"S2006DoesNotCountEmptyMarksAsAKind", 2006, {}, 0},
    {"S2007ProducesForAGroupInARow", 2007, {{0, 0, 1004}, {1, 0, 1004}, {2, 0, 1004}}, 5},
    {"S2007LinksThroughDiagonalNeighbours", 2007, {{0, 0, 1004}, {1, 1, 1004}, {2, 2, 1004}}, 5},
    {"S2007ProducesNothingForAGroupThatIsSplit",
     2007,
     {{0, 0, 1004}, {1, 0, 1004}, {3, 0, 1004}},
     0},
    {"S2007DoesNotJoinMarksOfOtherIds", 2007, {{0, 0, 1004}, {1, 0, 1005}, {2, 0, 1004}}, 0},
    {"S2007GrowsTheGroupThroughItsMembers", 2107, Fill(1004, 4), 5},
    {"S2007NeverCountsEmptyMarksAsAGroup", 2007, Fill(1004, 1), 0},
    {"S2011WithCountZeroProducesOnAFullBoard", 2011, Fill(1004, 20), 5},
    {"S2011WithCountZeroProducesNothingWithOneEmptyMark", 2011, Fill(1004, 19), 0},
    {"S2011ProducesWithExactlyCountEmptyMarks", 2111, Fill(1004, 18), 5},
    {"S2011ProducesNothingWithMoreEmptyMarks", 2111, Fill(1004, 17), 0},
    {"S2019ProducesItsProductAlways", 2019, {}, 5},
};

INSTANTIATE_TEST_SUITE_P(ItemProducers, ItemProducers, ::testing::ValuesIn(kProducerCases),
                         [](const auto& info) { return info.param.name; });

// The group of S2007 is measured once for a board that stands still; these show that each
// item still answers for its own count and for the board as it stands when asked again.
using GroupProducer = ItemProducers;

TEST_F(GroupProducer, S2007AnswersEachItemForItsOwnCountOnTheSameBoard) {
    SpinScenario::Setup setup = Board(Fill(1004, 3));
    setup.items = {2007, 2107};
    Begin(setup);
    Spin();
    EXPECT_EQ(CoinsOf(Item(0)), 5);
    EXPECT_EQ(CoinsOf(Item(1)), 0);
}

TEST_F(GroupProducer, S2007AnswersForTheBoardAsItStandsWhenAskedAgain) {
    SpinScenario::Setup setup = Board(Fill(1004, 3));
    setup.items = {2007};
    Begin(setup);
    Spin();
    ASSERT_EQ(CoinsOf(Item(0)), 5);
    Mark(2)->x = 4;  // the group of three is split, nothing else moves
    Mark(2)->y = 3;
    Resolve();
    EXPECT_EQ(CoinsOf(Item(0)), 0);
}

TEST_F(GroupProducer, S2007FollowsAFinderThatWidensOnItsTurnWhileTheBoardStandsStill) {
    SpinScenario::Setup setup = Board({{0, 0, 1004}, {2, 2, 1004}, {4, 3, 1004}});
    setup.items = {2007, 2060};
    Begin(setup);
    auto& finder = dynamic_cast<S2060&>(*Item(1));
    Spin();
    const std::pair<int, double> turns[] = {{1, 0}, {2, 5}, {3, 0}, {4, 5}};
    for (const auto& [turn, coins] : turns) {
        finder._turn = turn - 1;  // the spin counts its own turn first
        // On even turns every mark is everyone's neighbour, and the three join.
        Resolve();
        EXPECT_EQ(CoinsOf(Item(0)), coins) << "turn " << turn;
    }
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
