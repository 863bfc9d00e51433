/*
 * Exercises items that act when the player uses them, by spinning first and then calling OnUse
 * with the item's instance id. One item banks its cost over the spins and pays it back; the other
 * copies the marks in the symbol list. The tests compare money, symbol list and supply from just
 * before and just after the use, so the order of reading matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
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

// Items with a use action.
class Items2Use : public BoardFixture {
  protected:
    void SetUp() override {
        const Json usable{{"usable", 1}};
        tables.Symbol(1004, "s1001", 1, nullptr, 1, 1, 10)
            .Symbol(1005, "s1001", 1, nullptr, 1, 1, 10)
            .Symbol(2044, "s2044", -5, Json{{"mult", 2}}, 2, 1, -1, usable)
            .Symbol(2061, "s2061", 0, nullptr, 2, 1, -1, usable);
    }

    // Looks for this very symbol, not for one with the same id.
    bool Consumed(const SymbolPtr& s) {
        const auto& list = Session().Slot.Consumed;
        return std::find(list.begin(), list.end(), s) != list.end();
    }
    // What using the item pays into the turn's money.
    double PaidByUse(const SymbolPtr& item) {
        // The turn may already hold money from a spin, so only the difference belongs to the use.
        const double before = Controller().TurnMoney;
        Slot().OnUse(item->InstID);
        return Controller().TurnMoney - before;
    }
};

TEST_F(Items2Use, S2044CostsItsProductEverySpin) {
    Begin(Play({2044}, {}));
    Spin();
    EXPECT_EQ(CoinsOf(Item(0)), -5);
}

TEST_F(Items2Use, S2044PaysBackMultTimesWhatItBanked) {
    Begin(Play({2044}, {}));
    for (int i = 0; i < 3; ++i) Spin();
    // Three spins at -5 bank 15, and mult 2 makes that 30.
    EXPECT_EQ(PaidByUse(Item(0)), 30);
    EXPECT_TRUE(Consumed(Item(0)));
}

TEST_F(Items2Use, S2044UsedBeforeAnySpinPaysNothing) {
    Begin(Play({2044}, {}));
    EXPECT_EQ(PaidByUse(Item(0)), 0);
}

TEST_F(Items2Use, S2044BankSurvivesSaveAndRestore) {
    Begin(Play({2044}, {}));
    for (int i = 0; i < 3; ++i) Spin();
    SymbolPtr restored = SaveAndRestore(Item(0));
    // The copy has the same InstID as the original, so it must take its place in the list before
    // OnUse is given that id. The 30 can then come only from the bank that was loaded.
    Slot().Symbols.Replace(Item(0), restored);
    EXPECT_EQ(PaidByUse(restored), 30);
}

// S2061 on a 4 x 2 board: every mark in the list gets one clone.
struct CloneCase {
    std::string name;
    int marks;    // ordinary marks, alternately 1004 and 1005
    int empties;  // empty marks in the list after the spin
    int sitOut;   // ordinary marks without a cell this spin
};

void PrintTo(const CloneCase& c, std::ostream* os) {
    *os << c.name;
}

class Items2Clone : public Items2Use, public ::testing::WithParamInterface<CloneCase> {
  protected:
    void SetUp() override {
        // The base tables are still needed; this override only adds the board size to them.
        Items2Use::SetUp();
        tables.Config(1, 2).Config(2, 4);  // height, width
    }
};

TEST_P(Items2Clone, S2061ClonesEveryMarkInTheList) {
    const CloneCase& c = GetParam();
    std::vector<SpinScenario::MarkAt> marks;
    // Positions wrap after eight marks: index 8 gets column 0, row 0, the same cell as index 0.
    // That is how the nine-mark case asks for more than the board can hold.
    for (int i = 0; i < c.marks; ++i) marks.push_back({i % 4, (i / 4) % 2, i % 2 ? 1005 : 1004});
    Begin(Play({2061}, marks));
    Spin();
    // Counted before the use, because clones join this same list. With five marks it holds three
    // 1004, two 1005 and three empty marks.
    std::map<int, int> before;
    int inactive = 0;
    for (const auto& s : Slot().Symbols)
        if (s->IsMark()) {
            before[s->DataID] += 1;
            if (!s->active) ++inactive;
        }
    // A full board has no empty mark and thus no entry in the map, which has to read as 0.
    const auto empties = before.find(GameSlot::EmptyID);
    ASSERT_EQ(empties == before.end() ? 0 : empties->second, c.empties);
    ASSERT_EQ(inactive, c.sitOut);
    // Read after the spin, so that a later difference could only come from the cloning.
    const int supply = GameDeck::Instance().GetPrototype(1004)->count;

    Slot().OnUse(Item(0)->InstID);

    std::map<int, int> clones;
    for (const auto& s : Slot().Symbols)
        if (s->isClone) {
            clones[s->DataID] += 1;
            EXPECT_FALSE(s->active) << "a clone takes part from the next spin";
        }
    // Maps are equal only if ids and counts both agree, so a missing clone fails as surely as a
    // surplus one.
    EXPECT_EQ(clones, before);
    EXPECT_EQ(GameDeck::Instance().GetPrototype(1004)->count, supply);
    EXPECT_TRUE(Consumed(Item(0)));
}

const CloneCase kCloneCases[] = {
    {"FiveMarksAndThreeEmptyMarksGiveEightClones", 5, 3, 0},
    {"MarksSittingOutAreClonedToo", 9, 0, 1},
};

INSTANTIATE_TEST_SUITE_P(Items2Clone, Items2Clone, ::testing::ValuesIn(kCloneCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(Items2Use, S2061ClonesPlayFromTheNextSpinAndDoNotReturnToTheSupply) {
    Begin(Play({2061}, {{0, 0, 1004}}));
    Spin();
    Slot().OnUse(Item(0)->InstID);
    Spin();
    EXPECT_EQ(CountOnBoard(1004), 2);
    SymbolPtr clone;
    // Empty marks were cloned too, hence the check on the id.
    for (const auto& s : Slot().Symbols)
        if (s->isClone && s->DataID == 1004) clone = s;
    ASSERT_TRUE(clone);
    EXPECT_TRUE(clone->active);
    EXPECT_EQ(CoinsOf(clone), 1);
    // Taken right before Remove, to show the effect of the removal alone.
    const int supply = GameDeck::Instance().GetPrototype(1004)->count;
    Slot().Remove(clone->InstID, false, nullptr);
    EXPECT_EQ(GameDeck::Instance().GetPrototype(1004)->count, supply);
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
