/*
 * Checks the slot board through its public calls: which marks a spin places, which neighbours a
 * cell has, what happens when symbols leave or join, who hears each broadcast, how wishes are
 * carried out, and what a save keeps. Most tests start the board, add recording probe symbols,
 * spin once and then compare lists, supply and heard events before and after one operation. An
 * item probe often serves as the listener, since items need no cell and stay in play. Two
 * randomized tests instead compare the board's answers with a plain walk of its symbol list after
 * each of several hundred changes. The wish list is shared by way of a single instance, so the
 * fixture initialises it again after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/CoreTestSupport.h"
#include "core/GameSlot.h"
#include "core/WishList.h"
#include "symbols/S0002.h"

namespace com::ostrune::fennicrest::testing {
namespace {

using ProbeList = std::vector<std::shared_ptr<ProbeSymbol>>;

// The board used throughout has 5 columns and 4 rows, so 20 marks fill it. The counts written into
// the tests rest on that size and have to be worked out again if Width or Height changes.
class GameSlotTest : public CoreBoard {
  protected:
    ProbeList AddProbes(int n, int id = kProbeMark) {
        ProbeList out;
        for (int i = 0; i < n; ++i) out.push_back(AddProbe(id));
        return out;
    }
    // Keeps the order of the symbol list. Callers rely on this: one compares it with the order of
    // announcements, and another takes the front as the first empty cell.
    SymbolList Empties() {
        SymbolList out;
        for (const auto& s : Slot().Symbols)
            if (s->DataID == GameSlot::EmptyID) out.push_back(s);
        return out;
    }
    // Numbers cells row by row, so (3,2) gives 2 * 5 + 3 = 13. The number is unique only for a
    // position on the board: (5,0) and (0,1) both give 5, so callers check the ranges as well.
    static int CellOf(const Symbol& s) { return s.y * GameSlot::Width + s.x; }
    // Every active mark stands on its own cell and together they cover the board.
    void ExpectEveryCellHeldOnce() {
        // Two marks on one cell collapse into one entry here while the active count still rises.
        // Both totals must therefore equal 20 to show that no cell is shared and none is bare.
        std::set<int> cells;
        int active = 0;
        for (const auto& s : Slot().Symbols) {
            if (!s->active || !s->IsMark()) continue;
            ++active;
            EXPECT_GE(s->x, 0);
            EXPECT_LT(s->x, GameSlot::Width);
            EXPECT_GE(s->y, 0);
            EXPECT_LT(s->y, GameSlot::Height);
            cells.insert(CellOf(*s));
        }
        EXPECT_EQ(active, GameSlot::Width * GameSlot::Height);
        EXPECT_EQ(cells.size(), static_cast<size_t>(GameSlot::Width * GameSlot::Height));
    }
    // Puts a wish straight into the list, for tests that need a particular order, dependency or
    // state. For Remove and Consume the target is the symbol that leaves; for Replace the source
    // leaves and the target is the new symbol's id; for Spawn the target is the new id. The list
    // takes ownership, so the returned pointer is good only while the list keeps the wish.
    Wish* Raise(WishType tp, int source, int target, int prototype = 0, Wish* depend = nullptr) {
        auto w = std::make_unique<Wish>(tp, source, target);
        w->spawnPrototype = prototype;
        w->depend = depend;
        return WishList::Instance().Add(std::move(w));
    }
    void TearDown() override {
        // Runs before the base teardown, so the shared list is reset while the board fixture is
        // still standing.
        WishList::Instance().Init();
        CoreBoard::TearDown();
    }
};

// Placement.

TEST_F(GameSlotTest, SurplusMarksSitOutAtRandomAndHearNothing) {
    Start(5);
    // With 25 marks for 20 cells, exactly 5 must sit out at each spin.
    ProbeList marks = AddProbes(25);
    std::set<std::set<int>> sittersSeen;
    for (int spin = 0; spin < 6; ++spin) {
        Slot().Spin();
        // Cleared after the spin, so that anything heard during placement does not mix with the
        // four broadcasts below.
        for (auto& m : marks) m->heard.clear();
        Slot().OnTurnBegin();
        Slot().OnSpin();
        Slot().OnSpinWish();
        Slot().OnSpinEnd();
        std::set<int> sitters;
        for (auto& m : marks) {
            if (m->active) {
                // Comparing the whole list checks the order of the broadcasts and also that no
                // other event reached the mark.
                EXPECT_EQ(m->heard,
                          (std::vector<std::string>{"TurnBegin", "Spin", "SpinWish", "SpinEnd"}));
            } else {
                EXPECT_TRUE(m->heard.empty()) << m->InstID;
                sitters.insert(m->InstID);
            }
        }
        EXPECT_EQ(sitters.size(), 5u);
        EXPECT_TRUE(Empties().empty());
        ExpectEveryCellHeldOnce();
        // Each entry is the full set of ids that sat out in one spin. Six identical choices would
        // leave a single entry, which the final check rejects.
        sittersSeen.insert(sitters);
    }
    EXPECT_GT(sittersSeen.size(), 1u) << "the same marks sat out at every spin";
}

TEST_F(GameSlotTest, FreeCellsGetEmptyMarksAnnouncedBeforeTheyHoldACell) {
    // The last argument sets the supply. A finite 100 lets the checks below count exactly how many
    // empty marks each spin draws.
    tables.Symbol(GameSlot::EmptyID, "s1", 0, nullptr, 1, 1, 100);
    Start();
    auto listener = AddProbe(kProbeItem);
    ProbeList marks = AddProbes(3);
    SymbolPtr lock = Add(GameSlot::LockID);
    std::vector<int> announced;
    // The hook runs inside the spin, at the moment of the announcement, which is the only time the
    // not yet placed state can be observed.
    listener->onSpawn = [&announced](ProbeSymbol&, Symbol& s) {
        EXPECT_FALSE(s.active) << "an empty mark was announced after it got its cell";
        announced.push_back(s.InstID);
    };

    Slot().Spin();
    SymbolList empties = Empties();
    // Three probes and one lock hold 4 of the 20 cells, which leaves 16. The listener is an item
    // and takes none.
    ASSERT_EQ(empties.size(), 16u);
    std::vector<int> emptyIds;
    for (const auto& e : empties) emptyIds.push_back(e->InstID);
    // Equality covers order too: empty marks are announced in the order in which they stand in the
    // symbol list.
    EXPECT_EQ(announced, emptyIds);
    for (auto& m : marks) EXPECT_TRUE(m->active);
    EXPECT_TRUE(lock->active);
    EXPECT_TRUE(listener->active);  // items are not placed and stay in play
    ExpectEveryCellHeldOnce();
    EXPECT_EQ(Supply(GameSlot::EmptyID), 100 - 16);

    // The next spin drops the old empty marks without returning them to the supply.
    announced.clear();
    Slot().Spin();
    EXPECT_EQ(Empties().size(), 16u);
    EXPECT_EQ(announced.size(), 16u);
    for (const auto& e : empties) EXPECT_EQ(Slot().GetSymbol(e->InstID), nullptr);
    // Two spins drew 16 each. Had the first batch been returned, the supply would be back at 84
    // instead of 68.
    EXPECT_EQ(Supply(GameSlot::EmptyID), 100 - 32);
}

TEST_F(GameSlotTest, LockMarksAreAlwaysPlaced) {
    Start(11);
    SymbolList locks{Add(GameSlot::LockID), Add(GameSlot::LockID), Add(GameSlot::LockID)};
    // Three locks and 22 probes make 25 marks for 20 cells. The locks take 3 cells whatever the
    // draw, so 17 probes are placed and 5 sit out.
    ProbeList marks = AddProbes(22);
    for (int spin = 0; spin < 8; ++spin) {
        Slot().Spin();
        for (const auto& l : locks) EXPECT_TRUE(l->active);
        int placed = 0;
        for (auto& m : marks) placed += m->active ? 1 : 0;
        EXPECT_EQ(placed, 17);
        ExpectEveryCellHeldOnce();
    }
}

// Neighbours.

struct NearCase {
    int x;
    int y;
    // Number of neighbours expected on a full board, the cell itself not counted.
    size_t count;
};

// GoogleTest finds this overload by argument type and uses it to show the parameter in its
// messages.
void PrintTo(const NearCase& c, std::ostream* os) {
    *os << "(" << c.x << "," << c.y << ")";
}

class SlotNeighbours : public GameSlotTest, public ::testing::WithParamInterface<NearCase> {};

TEST_P(SlotNeighbours, CountByPositionWithoutWrapAround) {
    const NearCase& c = GetParam();
    Start();
    // Filling all 20 cells makes the count depend on the position alone, not on which cells the
    // spin happened to use.
    ProbeList marks = AddProbes(20);
    Slot().Spin();
    // Neither an item nor a mark that sits out is a neighbour, whatever its stale cell.
    SymbolPtr item = Add(kProbeItem);
    SymbolPtr sitting = Slot().AddSymbol(kPlainMark, 0, false);
    ASSERT_FALSE(sitting->active);
    for (const SymbolPtr& s : {item, sitting}) {
        // Puts both symbols beside the queried cell in the same row: x = 1 for column 0, otherwise
        // one column to the left, so (4,2) gets (3,2). A query that looked at coordinates alone
        // would count them and exceed the expected number.
        s->x = c.x == 0 ? 1 : c.x - 1;
        s->y = c.y;
    }

    SymbolList near = Slot().GetNearSlots(c.x, c.y);
    EXPECT_EQ(near.size(), c.count);
    for (const auto& n : near) {
        EXPECT_TRUE(n->active);
        EXPECT_TRUE(n->IsMark());
        EXPECT_LE(std::abs(n->x - c.x), 1);
        EXPECT_LE(std::abs(n->y - c.y), 1);
        EXPECT_FALSE(n->x == c.x && n->y == c.y);
    }
    // A mark asks about its own cell.
    SymbolPtr here = At(c.x, c.y);
    ASSERT_TRUE(here);
    EXPECT_EQ(here->GetNeighborsInDeck(0).size(), c.count);
}

// Covers the four corners with 3 neighbours, edge cells with 5 and inner cells with 8. Corner
// (4,0) would show a wrap in a row by row numbering, where the cell after it is (0,1).
INSTANTIATE_TEST_SUITE_P(Cells, SlotNeighbours,
                         ::testing::Values(NearCase{0, 0, 3}, NearCase{4, 0, 3}, NearCase{0, 3, 3},
                                           NearCase{4, 3, 3}, NearCase{2, 0, 5}, NearCase{0, 1, 5},
                                           NearCase{4, 2, 5}, NearCase{3, 3, 5}, NearCase{1, 1, 8},
                                           NearCase{3, 2, 8}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // generated name, and each must be unique, hence x4y3 and not the
                             // printed form.
                             return "x" + std::to_string(info.param.x) + "y" +
                                    std::to_string(info.param.y);
                         });

// The board keeps what stands where between changes; whatever changes a place, directly or
// through the list, the next query must answer as a walk of the whole list would.
TEST_F(GameSlotTest, BoardQueriesFollowEveryChangeOfPlace) {
    Start();
    // Four more than fit, so the list also holds inactive marks that the queries must skip.
    AddProbes(24);
    Slot().Spin();
    // The reference answer, computed from the list alone. A symbol listed twice appears twice, and
    // the result keeps list order, so the board has to match it in both respects.
    const auto walk = [this](int x, int y) {
        std::vector<Symbol*> out;
        for (const auto& s : std::as_const(Slot().Symbols))
            if (s->active && s->IsMark() && !(s->x == x && s->y == y) && std::abs(s->x - x) <= 1 &&
                std::abs(s->y - y) <= 1)
                out.push_back(s.get());
        return out;
    };
    const auto answer = [this](int x, int y) {
        SymbolRefs near = Slot().GetNearSlots(x, y);
        return std::vector<Symbol*>(near.begin(), near.end());
    };
    // A fixed seed and a plain remainder give the same sequence of picks with every standard
    // library, which a standard distribution object would not guarantee.
    std::mt19937 rng(5);
    // Yields 0 to n - 1. The argument must be positive, because zero would mean a remainder by
    // zero.
    const auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int step = 0; step < 400; ++step) {
        const BoardList& list = Slot().Symbols;
        // Writing through this reference changes a symbol without calling the board, which is one
        // of the two ways of change under test. The erase case may drop this very symbol, so
        // nothing after the switch may use it.
        Symbol& s = *list[static_cast<size_t>(pick(static_cast<int>(list.size())))];
        switch (pick(8)) {
            case 0:
                // Ranges from -1 to 5, one step beyond the columns 0 to 4 on each side.
                s.x = pick(7) - 1;
                break;  // may leave the cells, or share one
            case 1:
                s.y = pick(6) - 1;
                break;
            case 2:
                s.active = !s.active;
                break;
            case 3:
                Slot().Symbols.push_back(Slot().Symbols[0]);
                break;  // listed twice
            case 4:
                Slot().Symbols.erase(std::as_const(Slot().Symbols).begin());
                break;
            case 5:
                Slot().AddSymbol(kProbeMark, 0, true);
                break;
            case 6:
                Slot().Remove(s.InstID, true, nullptr);
                break;  // an empty mark takes a consumed one's cell
            case 7:
                // The third argument names the mark that takes the leaver's place, so no empty
                // mark is needed. It is added inactive because the replacement is what brings it
                // into play.
                Slot().Remove(s.InstID, false, Slot().AddSymbol(kProbeMark, 0, false));
                break;
        }
        // The query itself may lie just off the board. Cell (-1,0), for instance, still borders
        // (0,0) and (0,1).
        const int x = pick(7) - 1;
        const int y = pick(6) - 1;
        ASSERT_EQ(answer(x, y), walk(x, y)) << "step " << step << " at " << x << "," << y;
        SymbolRefs marks = Slot().MarksInSlot();
        size_t active = 0;
        // Counts every active mark, including those moved off the cells or listed twice, since the
        // board's own list of marks must include them too.
        for (const auto& m : std::as_const(Slot().Symbols)) active += m->active && m->IsMark();
        ASSERT_EQ(marks.size(), active) << "step " << step;
    }
}

// Makes one symbol a neighbour of every cell, and notes what it was asked.
class OneSymbolFinder : public INeighborFinder {
  public:
    int target = 0;
    std::vector<std::tuple<int, int, int>> asked;  // candidate, x0, y0
    // Says yes only if the position handed in is the candidate's own cell. Were the board to pass
    // the queried cell instead, the target would be refused and the counts below would fall short.
    bool IsNeighbor(Symbol& s, int x0, int y0) override {
        asked.emplace_back(s.InstID, x0, y0);
        return s.InstID == target && x0 == s.x && y0 == s.y;
    }
};

TEST_F(GameSlotTest, AFinderAnswersAboutTheCandidateAtItsOwnCell) {
    Start();
    AddProbes(20);
    Slot().Spin();
    // The corner opposite (0,0), so only the finder can make these two neighbours.
    SymbolPtr far = At(4, 3);
    auto finder = std::make_shared<OneSymbolFinder>();
    finder->target = far->InstID;
    Slot().AddFinder(finder);

    SymbolList near = Slot().GetNearSlots(0, 0);
    // Corner (0,0) has 3 neighbours by position, and the finder adds the far mark as the fourth.
    EXPECT_EQ(near.size(), 4u);
    EXPECT_TRUE(Holds(near, far));
    ASSERT_FALSE(finder->asked.empty());
    for (const auto& [iid, x0, y0] : finder->asked) {
        SymbolPtr s = Slot().GetSymbol(iid);
        ASSERT_TRUE(s);
        EXPECT_EQ(x0, s->x) << iid;
        EXPECT_EQ(y0, s->y) << iid;
    }
    // It still never neighbours its own cell.
    EXPECT_FALSE(Holds(Slot().GetNearSlots(4, 3), far));
    EXPECT_EQ(Slot().GetNearSlots(4, 3).size(), 3u);
    // Nor does it make an inner cell count it twice.
    EXPECT_EQ(Slot().GetNearSlots(3, 2).size(), 8u);
    // Cell (3,2) already touches (4,3) diagonally and stays at 8, while (1,1) does not and goes
    // from 8 to 9.
    EXPECT_EQ(Slot().GetNearSlots(1, 1).size(), 9u);
}

TEST_F(GameSlotTest, TheLargestKindGroupReadFromCellsIsTheOneAWalkFinds) {
    Start();
    AddProbes(10);
    // Ten marks of each of two kinds fill the 20 cells, so the groups have to be told apart by
    // kind and not merely by adjacency.
    for (int i = 0; i < 10; ++i) Slot().AddSymbol(kPlainMark, 0, true);
    Slot().Spin();
    // Grown by hand from every ordinary mark through the eight cells around; none when some
    // mark in play stands off the cells or shares one, where the cells cannot tell.
    const auto walked = [this]() -> std::optional<size_t> {
        std::vector<Symbol*> marks;
        std::set<int> cells;
        for (const auto& s : std::as_const(Slot().Symbols)) {
            if (!s->active || !s->IsMark()) continue;
            const bool onBoard =
                s->x >= 0 && s->y >= 0 && s->x < GameSlot::Width && s->y < GameSlot::Height;
            // Every active mark passes through this check, also the kinds excluded below, because
            // any mark off the cells or on a taken one makes the cells ambiguous. The insert
            // reports false for a cell already seen.
            if (!onBoard || !cells.insert(CellOf(*s)).second) return std::nullopt;
            // Marks with an id of 1000 or less hold a cell but never start or join a group.
            if (s->DataID > 1000) marks.push_back(s.get());
        }
        // Stays 0 when no ordinary mark is in play. That is a real answer and differs from the
        // empty optional, which means the cells cannot tell.
        size_t largest = 0;
        for (Symbol* start : marks) {
            std::vector<Symbol*> group{start};
            // The group grows while it is being walked, so the size is read again on each pass and
            // elements are reached by index: push_back may move the storage and would invalidate
            // iterators. The search ends once no member has an unlisted neighbour of its kind.
            for (size_t i = 0; i < group.size(); ++i)
                for (Symbol* m : marks)
                    if (m->DataID == start->DataID && std::abs(m->x - group[i]->x) <= 1 &&
                        std::abs(m->y - group[i]->y) <= 1 &&
                        std::find(group.begin(), group.end(), m) == group.end())
                        group.push_back(m);
            largest = std::max(largest, group.size());
        }
        return largest;
    };
    std::mt19937 rng(11);
    const auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::set<size_t> seen;
    for (int step = 0; step < 600; ++step) {
        const BoardList& list = Slot().Symbols;
        Symbol& s = *list[static_cast<size_t>(pick(static_cast<int>(list.size())))];
        switch (pick(6)) {
            case 0:  // two marks trade cells: the board stays whole
                if (Symbol& o = *list[static_cast<size_t>(pick(static_cast<int>(list.size())))];
                    s.active && o.active) {
                    // Both coordinates are saved first because the next two lines overwrite them.
                    // Picking the same symbol twice is harmless, as it gets its own position back.
                    const int x = s.x, y = s.y;
                    s.x = o.x;
                    s.y = o.y;
                    o.x = x;
                    o.y = y;
                }
                break;
            case 1:
                Slot().Remove(s.InstID, true, nullptr);  // an empty mark takes its cell
                break;
            case 2:
                // The newcomer's kind is drawn at random, so a replacement can join, split or
                // extend groups where the old mark stood.
                Slot().Remove(s.InstID, false,
                              Slot().AddSymbol(pick(2) ? kProbeMark : kPlainMark, 0, false));
                break;
            case 3:
                // Kept rare on purpose of coverage: about 1 step in 48 gets here, while about 1 in
                // 12 spins and places the marks anew. Otherwise most steps would only compare
                // empty answers.
                if (pick(8) == 0) s.x = pick(7) - 1;  // may leave the cells, or share one
                break;
            case 4:
                if (pick(4) == 0) Slot().Spin();
                break;
            case 5:
                if (pick(4) == 0) {
                    Slot().AddSymbol(pick(2) ? kProbeMark : kPlainMark, 0, true);
                    Slot().Spin();
                }
                break;
        }
        const std::optional<size_t> expected = walked();
        ASSERT_EQ(Slot().LargestKindGroup(), expected) << "step " << step;
        // Steps with no answer are left out, so the count at the end is of real group sizes only.
        if (expected) seen.insert(*expected);
    }
    EXPECT_GE(seen.size(), 4u);  // groups of many sizes were met, not one answer throughout
    // A finder that widens leaves the answer to a walk of the marks.
    Slot().Spin();
    auto finder = std::make_shared<OneSymbolFinder>();
    Slot().AddFinder(finder);
    // The spin has just made the board whole, so it is the registered finder alone that withholds
    // the answer. Its target was never set, which shows that the board does not wait for a match.
    EXPECT_EQ(Slot().LargestKindGroup(), std::nullopt);
}

// Leaving the board.

class Shield : public IConsumeDefender {
  public:
    // Instance id of the one symbol that may not be consumed.
    int protect = 0;
    // Counts every question, including those about symbols that are not protected.
    int asked = 0;
    bool IsForbidden(Symbol& s) override {
        ++asked;
        return s.InstID == protect;
    }
};

TEST_F(GameSlotTest, AProtectedSymbolStaysWhileItsConsumeWishCountsAsDone) {
    Start();
    auto listener = AddProbe(kProbeItem);
    auto target = AddProbe();
    Slot().Spin();
    const int x = target->x, y = target->y;
    auto first = std::make_shared<Shield>();
    auto second = std::make_shared<Shield>();
    // Only the first defender objects. The second one's count then shows that a veto does not cut
    // the round of questions short.
    first->protect = target->InstID;
    Slot().AddConsumeDefender(first);
    Slot().AddConsumeDefender(second);
    const int supply = Supply(kProbeMark);
    const size_t empties = Empties().size();

    ASSERT_TRUE(listener->MakeConsumWish(target->InstID, false));
    Slot().ExecuteWish();

    // The wish is finished even though nothing left the board, so it will not be tried again at
    // the next execution.
    EXPECT_EQ(WishList::Instance().Wishes()[0]->state, WishState::Confirmed);
    EXPECT_TRUE(Holds(Slot().Symbols, target));
    EXPECT_TRUE(target->active);
    EXPECT_EQ(target->x, x);
    EXPECT_EQ(target->y, y);
    EXPECT_EQ(At(x, y), target);
    EXPECT_TRUE(Slot().Consumed.empty());
    EXPECT_EQ(listener->Heard(Event("Consumed", *target)), 0);
    EXPECT_EQ(second->asked, 1) << "every defender is asked";
    EXPECT_EQ(Supply(kProbeMark), supply);
    EXPECT_EQ(Empties().size(), empties);

    // Defenders only veto consumption.
    Slot().Remove(target->InstID, false, nullptr);
    // The count stays at 1 from the consumption above: a plain removal never consults the
    // defenders.
    EXPECT_EQ(first->asked, 1);
    EXPECT_TRUE(Holds(Slot().Removed, target));
}

TEST_F(GameSlotTest, AUsedItemIsConsumedUnlessDefended) {
    Start();
    auto kept = AddProbe(kProbeItem);
    auto used = AddProbe(kProbeItem);
    auto shield = std::make_shared<Shield>();
    shield->protect = kept->InstID;
    Slot().AddConsumeDefender(shield);

    // Both items hear their use. The defender bears only on the consumption that follows, so the
    // kept item has been used and is still listed.
    Slot().OnUse(kept->InstID);
    Slot().OnUse(used->InstID);
    EXPECT_EQ(kept->Heard("Use"), 1);
    EXPECT_EQ(used->Heard("Use"), 1);
    EXPECT_TRUE(Holds(Slot().Symbols, kept));
    EXPECT_TRUE(Holds(Slot().Consumed, used));
    EXPECT_EQ(used->Heard(Event("Consumed", *used)), 1);
}

// The three situations a leaver can be in: active with a cell, inactive without one, and active
// without one. Only the first leaves a hole to fill, and only the second hears nothing.
enum class Subject { ActiveMark, SittingMark, Item };

struct LeaveCase {
    // Serves as the printed value and as the test name, so it must be unique and free of spaces
    // and punctuation.
    const char* name;
    Subject subject;
    bool consume;
};

void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.name;
}

class SlotLeaving : public GameSlotTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(SlotLeaving, ListsBroadcastsCellsAndSupply) {
    const LeaveCase& c = GetParam();
    Start();
    auto listener = AddProbe(kProbeItem);
    auto mark = AddProbe();
    Slot().Spin();
    std::shared_ptr<ProbeSymbol> s;
    switch (c.subject) {
        case Subject::ActiveMark:
            s = mark;
            break;
        case Subject::SittingMark:
            s = std::dynamic_pointer_cast<ProbeSymbol>(Slot().AddSymbol(kProbeMark, 0, false));
            break;
        case Subject::Item:
            s = AddProbe(kProbeItem);
            break;
    }
    ASSERT_TRUE(s);
    // State is recorded after the subject has joined and before it leaves, because joining itself
    // takes one from the supply.
    const bool wasActive = s->active;
    const int x = s->x, y = s->y;
    const int supply = Supply(s->DataID);
    const size_t empties = Empties().size();
    bool listedDuringBroadcast = false;
    // Runs in the middle of the removal. It records whether the symbol was still listed with its
    // activity unchanged, which cannot be seen once the call returns.
    listener->onLeave = [&](ProbeSymbol&, Symbol& gone) {
        listedDuringBroadcast = Holds(Slot().Symbols, s) && gone.active == wasActive;
    };

    Slot().Remove(s->InstID, c.consume, nullptr);

    const std::string event = Event(c.consume ? "Consumed" : "Removed", *s);
    EXPECT_FALSE(Holds(Slot().Symbols, s));
    EXPECT_EQ(Holds(Slot().Consumed, s), c.consume);
    EXPECT_EQ(Holds(Slot().Removed, s), !c.consume);
    EXPECT_EQ(Slot().GetSymbol(s->InstID), s);
    EXPECT_EQ(listener->Heard(event), 1);
    EXPECT_TRUE(listedDuringBroadcast) << "the leaver is still listed while it is announced";
    // A symbol in play hears its own leaving; one sitting out hears nothing.
    EXPECT_EQ(s->Heard(event), wasActive ? 1 : 0);
    // It keeps its fields where it went.
    EXPECT_EQ(s->active, wasActive);
    EXPECT_EQ(s->x, x);
    EXPECT_EQ(s->y, y);
    // Consumption and removal both return one to the supply, whether or not the symbol was in
    // play.
    EXPECT_EQ(Supply(s->DataID), supply + 1);

    SymbolList now = Empties();
    if (c.subject == Subject::ActiveMark) {
        // The filler takes the leaver's exact cell and is announced like other newcomers.
        ASSERT_EQ(now.size(), empties + 1);
        SymbolPtr filler = At(x, y);
        ASSERT_TRUE(filler);
        EXPECT_EQ(filler->DataID, GameSlot::EmptyID);
        EXPECT_EQ(listener->Heard(Event("Spawn", *filler)), 1);
    } else {
        EXPECT_EQ(now.size(), empties) << "nothing held a cell, so no empty mark is needed";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SlotLeaving,
    ::testing::Values(LeaveCase{"ConsumeActiveMark", Subject::ActiveMark, true},
                      LeaveCase{"RemoveActiveMark", Subject::ActiveMark, false},
                      LeaveCase{"ConsumeSittingMark", Subject::SittingMark, true},
                      LeaveCase{"RemoveSittingMark", Subject::SittingMark, false},
                      LeaveCase{"ConsumeItem", Subject::Item, true},
                      LeaveCase{"RemoveItem", Subject::Item, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameSlotTest, RemovingWhatIsNotInPlayDoesNothing) {
    Start();
    auto listener = AddProbe(kProbeItem);
    auto gone = AddProbe(kProbeItem);
    // The first removal is a real one. The record is cleared and the supply read only afterwards,
    // so the next two calls are measured alone.
    Slot().Remove(gone->InstID, true, nullptr);
    listener->heard.clear();
    const int supply = Supply(kProbeItem);
    Slot().Remove(gone->InstID, false, nullptr);
    Slot().Remove(9999, true, nullptr);
    EXPECT_TRUE(listener->heard.empty());
    EXPECT_EQ(Supply(kProbeItem), supply);
    // Still one entry in Consumed and none in Removed: a second call neither lists the symbol
    // twice nor moves it from one list to the other.
    EXPECT_EQ(Slot().Consumed.size(), 1u);
    EXPECT_TRUE(Slot().Removed.empty());
}

TEST_F(GameSlotTest, LeaversStayFindableButTheReplacedOnlyUntilTheNextSpin) {
    Start();
    auto listener = AddProbe(kProbeItem);
    ProbeList m = AddProbes(3);
    Slot().Spin();
    const int cx = m[2]->x, cy = m[2]->y;
    const int supply = Supply(kProbeMark);
    const int plainSupply = Supply(kPlainMark);
    Slot().Remove(m[0]->InstID, true, nullptr);
    Slot().Remove(m[1]->InstID, false, nullptr);
    // The id is drawn before the wish is made, so the replacement can be looked up by it after
    // execution.
    const int newId = Session().Deck.NewSymbolId();
    ASSERT_TRUE(m[2]->MakeReplaceWish(newId, kPlainMark));
    Slot().ExecuteWish();

    SymbolPtr replacement = Slot().GetSymbol(newId);
    ASSERT_TRUE(replacement);
    EXPECT_EQ(replacement->DataID, kPlainMark);
    EXPECT_TRUE(replacement->active);
    EXPECT_EQ(replacement->x, cx);
    EXPECT_EQ(replacement->y, cy);
    EXPECT_EQ(At(cx, cy), replacement);
    EXPECT_TRUE(Holds(Slot().Replaced(), m[2]));
    EXPECT_FALSE(Holds(Slot().Removed, m[2]));
    EXPECT_EQ(listener->Heard(Event("Removed", *m[2])), 0) << "a replacement is not announced";
    EXPECT_EQ(listener->Heard(Event("Spawn", *replacement)), 1);
    // The consumed, the removed and the replaced probe each return one, hence plus 3. The
    // replacement is drawn from the other kind, hence minus 1 there.
    EXPECT_EQ(Supply(kProbeMark), supply + 3);
    EXPECT_EQ(Supply(kPlainMark), plainSupply - 1);
    EXPECT_EQ(Slot().GetSymbol(m[2]->InstID), m[2]);

    Slot().Spin();
    EXPECT_EQ(Slot().GetSymbol(m[0]->InstID), m[0]);
    EXPECT_EQ(Slot().GetSymbol(m[1]->InstID), m[1]);
    // Consumed and removed symbols outlast the spin, but the list of replaced ones is emptied by
    // it, and with it goes the only way to find this mark by id.
    EXPECT_EQ(Slot().GetSymbol(m[2]->InstID), nullptr);
    EXPECT_TRUE(Slot().Replaced().empty());
}

TEST_F(GameSlotTest, OnlyAClonesLeavingLeavesTheSupplyAlone) {
    tables.Symbol(1030, "probe", 0, nullptr, 1, 1, 5);
    Start();
    auto listener = AddProbe(kProbeItem);
    SymbolPtr origin = Add(1030);
    Slot().Spin();
    ASSERT_EQ(Supply(1030), 4);
    // A clone takes the next instance id although it takes nothing from the supply, so it must get
    // exactly this value plus one.
    const int before = Session().Deck.LastInstanceId();
    listener->heard.clear();

    SymbolPtr clone = Slot().CloneMark(*origin);
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->InstID, before + 1);
    EXPECT_TRUE(clone->isClone);
    EXPECT_FALSE(clone->active);
    EXPECT_TRUE(Holds(Slot().Symbols, clone));
    EXPECT_EQ(Supply(1030), 4);
    EXPECT_TRUE(listener->heard.empty()) << "a clone joins without an announcement";

    Slot().Spin();
    EXPECT_TRUE(clone->active);
    Slot().Remove(clone->InstID, true, nullptr);
    // The supply runs from 5 to 4 when the origin is added and stays there while the clone comes
    // and goes. Only the origin's leaving brings it back to 5.
    EXPECT_EQ(Supply(1030), 4);
    Slot().Remove(origin->InstID, true, nullptr);
    EXPECT_EQ(Supply(1030), 5);
}

TEST_F(GameSlotTest, ReplacingWithAnExhaustedPrototypeRemovesTheSource) {
    // A supply of 0 makes drawing the replacement fail when the wish is carried out, not when it
    // is made.
    tables.Symbol(1031, "s1", 0, nullptr, 1, 1, 0);
    Start();
    auto listener = AddProbe(kProbeItem);
    auto source = AddProbe();
    Slot().Spin();
    const int x = source->x, y = source->y;
    LogCapture log;
    const int newId = Session().Deck.NewSymbolId();
    ASSERT_TRUE(source->MakeReplaceWish(newId, 1031));
    Slot().ExecuteWish();

    EXPECT_TRUE(log.Has("warn"));
    EXPECT_TRUE(log.Has("PopSymbol:Not enough symbol 1031"));
    EXPECT_EQ(Slot().GetSymbol(newId), nullptr);
    // With no replacement the source leaves as in an ordinary removal: listed in Removed,
    // announced, and its cell given to an empty mark.
    EXPECT_TRUE(Holds(Slot().Removed, source));
    EXPECT_FALSE(Holds(Slot().Replaced(), source));
    EXPECT_EQ(listener->Heard(Event("Removed", *source)), 1);
    SymbolPtr filler = At(x, y);
    ASSERT_TRUE(filler);
    EXPECT_EQ(filler->DataID, GameSlot::EmptyID);
}

// Joining the board.

TEST_F(GameSlotTest, ASpawnedMarkTakesTheFirstEmptyCell) {
    Start();
    auto listener = AddProbe(kProbeItem);
    Slot().Spin();
    // First in list order. It has to be picked before the spawn, which takes it out of the list.
    SymbolPtr firstEmpty = Empties().front();
    const int emptySupply = Supply(GameSlot::EmptyID);
    const int newId = Session().Deck.NewSymbolId();
    ASSERT_TRUE(listener->MakeSpawnWish(newId, kProbeMark));
    Slot().ExecuteWish();

    auto spawned = std::dynamic_pointer_cast<ProbeSymbol>(Slot().GetSymbol(newId));
    ASSERT_TRUE(spawned);
    EXPECT_TRUE(spawned->active);
    EXPECT_EQ(spawned->x, firstEmpty->x);
    EXPECT_EQ(spawned->y, firstEmpty->y);
    EXPECT_FALSE(Holds(Slot().Symbols, firstEmpty));
    // The displaced empty mark goes to the replaced list, so it can still be found by id until the
    // next spin.
    EXPECT_TRUE(Holds(Slot().Replaced(), firstEmpty));
    EXPECT_EQ(Slot().GetSymbol(firstEmpty->InstID), firstEmpty);
    EXPECT_EQ(Supply(GameSlot::EmptyID), emptySupply) << "a displaced empty mark is not returned";
    EXPECT_EQ(listener->Heard(Event("Spawn", *spawned)), 1);
    EXPECT_EQ(spawned->Heard(Event("Spawn", *spawned)), 1) << "an active newcomer hears itself";

    Slot().Spin();
    EXPECT_EQ(Slot().GetSymbol(firstEmpty->InstID), nullptr);
}

TEST_F(GameSlotTest, ASpawnedMarkWithoutAFreeCellWaitsForTheNextSpin) {
    Start();
    // All 20 cells are taken, so the newcomer has no empty mark to displace.
    ProbeList marks = AddProbes(20);
    Slot().Spin();
    ASSERT_TRUE(Empties().empty());
    const int newId = Session().Deck.NewSymbolId();
    ASSERT_TRUE(marks[0]->MakeSpawnWish(newId, kProbeMark));
    Slot().ExecuteWish();

    auto spawned = std::dynamic_pointer_cast<ProbeSymbol>(Slot().GetSymbol(newId));
    ASSERT_TRUE(spawned);
    EXPECT_TRUE(Holds(Slot().Symbols, spawned));
    EXPECT_FALSE(spawned->active);
    // Being inactive, the newcomer misses even its own announcement, while marks in play hear it.
    EXPECT_EQ(spawned->Heard(Event("Spawn", *spawned)), 0);
    EXPECT_EQ(marks[1]->Heard(Event("Spawn", *spawned)), 1);
    Slot().OnSpinWish();
    EXPECT_EQ(spawned->spinWishes, 0);

    // A cell freed later in the spin goes to an empty mark, not to the waiting one.
    Slot().Remove(marks[1]->InstID, false, nullptr);
    EXPECT_FALSE(spawned->active);
    Slot().Spin();
    // Certain and not a matter of luck: 20 marks less the removed one plus the waiting one make
    // 20, so nobody has to sit out.
    EXPECT_TRUE(spawned->active);
    ExpectEveryCellHeldOnce();
}

TEST_F(GameSlotTest, AnItemJoinsSwitchedOnAndAnnounced) {
    Start();
    auto item = AddProbe(kProbeItem);
    EXPECT_TRUE(item->active);
    // The order matters here: the item is switched on first and is therefore already active when
    // its own spawn is announced.
    EXPECT_EQ(item->heard, (std::vector<std::string>{"Toggle:on", Event("Spawn", *item)}));
}

// Broadcasts.

TEST_F(GameSlotTest, AWalkSkipsNewcomersButVisitsLeavers) {
    Start();
    auto first = AddProbe(kProbeItem);
    auto second = AddProbe(kProbeItem);
    std::shared_ptr<ProbeSymbol> newcomer;
    first->onSpinWish = [&](ProbeSymbol&) {
        // The hook fires in both walks. Without this guard the second walk would add another item
        // and lose track of the first newcomer.
        if (newcomer) return;
        newcomer = AddProbe(kProbeItem);
        // The second item is removed before the walk gets to it, yet it still gets this call, as
        // the check after the walk shows.
        Slot().Remove(second->InstID, false, nullptr);
    };
    Slot().OnSpinWish();
    ASSERT_TRUE(newcomer);
    EXPECT_EQ(newcomer->spinWishes, 0);
    EXPECT_EQ(second->spinWishes, 1);
    EXPECT_TRUE(Holds(Slot().Removed, second));

    Slot().OnSpinWish();
    EXPECT_EQ(newcomer->spinWishes, 1);
    // Still 1: a leaver is visited only in the walk during which it left.
    EXPECT_EQ(second->spinWishes, 1);
}

TEST_F(GameSlotTest, TaskBeginReachesOnlyItemsAndEssences) {
    tables.Symbol(3100, "probe", 0, nullptr, 3, 1, -1);
    Start();
    auto item = AddProbe(kProbeItem);
    auto essence = AddProbe(3100);
    auto mark = AddProbe();
    Slot().Spin();
    // The mark must be in play, or its silence at the task's beginning would prove nothing. The
    // turn broadcast below confirms that it does hear other events.
    ASSERT_TRUE(mark->active);
    Slot().OnTaskBegin();
    EXPECT_EQ(item->Heard("TaskBegin"), 1);
    EXPECT_EQ(essence->Heard("TaskBegin"), 1);
    EXPECT_EQ(mark->Heard("TaskBegin"), 0);
    Slot().OnTurnBegin();
    EXPECT_EQ(mark->Heard("TurnBegin"), 1);
    EXPECT_EQ(essence->Heard("TurnBegin"), 1);
}

// Carrying out the board wishes.

TEST_F(GameSlotTest, OneExecutionRunsRemovalsConsumptionsReplacementsThenSpawns) {
    Start();
    auto listener = AddProbe(kProbeItem);
    ProbeList m = AddProbes(3);
    Slot().Spin();
    auto& deck = Session().Deck;
    // Both ids are drawn up front so that the expected spawn events can be named before they
    // happen.
    const int spawnId = deck.NewSymbolId();
    const int replaceId = deck.NewSymbolId();
    // Raised in the reverse of the order they run in.
    Raise(WishType::Spawn, listener->InstID, spawnId, kPlainMark);
    Raise(WishType::Replace, m[2]->InstID, replaceId, kPlainMark);
    Raise(WishType::Consume, listener->InstID, m[1]->InstID);
    Raise(WishType::Remove, listener->InstID, m[0]->InstID);
    listener->heard.clear();
    Slot().ExecuteWish();

    // Removing and consuming marks also announces the empty marks that fill their cells. Only
    // these four events are compared, so the fillers do not disturb the order.
    const std::set<std::string> watched{Event("Removed", *m[0]), Event("Consumed", *m[1]),
                                        "Spawn:" + std::to_string(replaceId),
                                        "Spawn:" + std::to_string(spawnId)};
    std::vector<std::string> order;
    for (const auto& e : listener->heard)
        if (watched.count(e)) order.push_back(e);
    EXPECT_EQ(order, (std::vector<std::string>{Event("Removed", *m[0]), Event("Consumed", *m[1]),
                                               "Spawn:" + std::to_string(replaceId),
                                               "Spawn:" + std::to_string(spawnId)}));
    for (const auto& w : WishList::Instance().Wishes()) EXPECT_EQ(w->state, WishState::Confirmed);
}

TEST_F(GameSlotTest, AWaitingWishRunsInTheSweepAfterItsDependency) {
    Start();
    auto listener = AddProbe(kProbeItem);
    Slot().Spin();
    const int spawnId = Session().Deck.NewSymbolId();
    // The consumption sweep comes first, so the consumption waits for a later repetition.
    Wish* spawn = Raise(WishType::Spawn, listener->InstID, spawnId, kPlainMark);
    // The target does not exist yet when this wish is raised. The dependency holds it back until
    // the spawn is confirmed, and a single execution must complete both.
    Wish* eat = Raise(WishType::Consume, listener->InstID, spawnId, 0, spawn);
    Slot().ExecuteWish();
    EXPECT_EQ(spawn->state, WishState::Confirmed);
    EXPECT_EQ(eat->state, WishState::Confirmed);
    SymbolPtr spawned = Slot().GetSymbol(spawnId);
    ASSERT_TRUE(spawned);
    EXPECT_TRUE(Holds(Slot().Consumed, spawned));
}

TEST_F(GameSlotTest, WishesRaisedDuringAnExecutionWaitForTheNext) {
    Start();
    auto listener = AddProbe(kProbeItem);
    auto first = AddProbe(kProbeItem);
    auto second = AddProbe(kProbeItem);
    // Raises a second wish while the first is being carried out. The check on the id keeps the
    // second item's own leaving from raising another.
    listener->onLeave = [&](ProbeSymbol& l, Symbol& gone) {
        if (gone.InstID == first->InstID) l.MakeConsumWish(second->InstID, false);
    };
    ASSERT_TRUE(listener->MakeConsumWish(first->InstID, false));
    // Cleared after the first wish is raised, so a true value afterwards must have been set during
    // the execution.
    WishList::Instance().IsDirty = false;
    Slot().ExecuteWish();
    EXPECT_TRUE(Holds(Slot().Consumed, first));
    EXPECT_TRUE(Holds(Slot().Symbols, second));
    ASSERT_EQ(WishList::Instance().Wishes().size(), 2u);
    // Wishes stay in the order they were raised, so index 1 is the one made by the hook.
    EXPECT_EQ(WishList::Instance().Wishes()[1]->state, WishState::Pending);
    EXPECT_TRUE(WishList::Instance().IsDirty);

    Slot().ExecuteWish();
    EXPECT_TRUE(Holds(Slot().Consumed, second));
}

TEST_F(GameSlotTest, ConsumingATargetThatIsGoneStillConfirms) {
    Start();
    auto listener = AddProbe(kProbeItem);
    Wish* w = Raise(WishType::Consume, listener->InstID, 4242);
    Slot().ExecuteWish();
    // A missing target counts as done, so the wish does not linger as pending and nothing is added
    // to Consumed.
    EXPECT_EQ(w->state, WishState::Confirmed);
    EXPECT_TRUE(Slot().Consumed.empty());
}

TEST_F(GameSlotTest, StoppedWishesAreNeitherCollectedNorRun) {
    Start();
    auto listener = AddProbe(kProbeItem);
    auto a = AddProbe(kProbeItem);
    auto b = AddProbe(kProbeItem);
    Wish* first = Raise(WishType::Consume, listener->InstID, a->InstID);
    Wish* second = Raise(WishType::Consume, listener->InstID, b->InstID, 0, first);
    // The loop can only be closed afterwards, since the second wish did not exist when the first
    // was raised.
    first->depend = second;
    // The listener is its own target here, so its presence in the list at the end shows that the
    // stopped wish did not run.
    Wish* stopped = Raise(WishType::Remove, listener->InstID, listener->InstID);
    stopped->state = WishState::Stopped;
    WishList::Instance().IsDirty = false;
    LogCapture log;

    Slot().ExecuteWish();
    EXPECT_FALSE(WishList::Instance().IsDirty) << "nothing was collected";
    EXPECT_TRUE(Holds(Slot().Symbols, a));
    EXPECT_TRUE(Holds(Slot().Symbols, b));
    EXPECT_TRUE(Holds(Slot().Symbols, listener));
    EXPECT_EQ(first->state, WishState::Pending);
    // Both wishes in the loop are consumptions from the same source and share this text, so the
    // count of 2 covers one message for each.
    EXPECT_EQ(log.Count("error:Wish dependency loop! type = Consume src=" +
                        std::to_string(listener->InstID)),
              2);
}

// Persistence.

struct Saved {
    int iid, did;
    bool active;
    int x, y;
    bool isClone;
    int counter;
    // Compares every member. A field added here also needs filling in Snapshot, and is best added
    // to PrintTo so that a mismatch can be read.
    bool operator==(const Saved&) const = default;
};

// Copies plain values instead of keeping pointers, because loading creates new symbols and only
// their contents can be compared. List order is part of the comparison.
std::vector<Saved> Snapshot(const SymbolList& list) {
    std::vector<Saved> out;
    for (const auto& s : list) {
        auto probe = std::dynamic_pointer_cast<ProbeSymbol>(s);
        // Symbols that are not probes have no counter and get -1, a value the probes in the saved
        // board do not use.
        out.push_back(
            {s->InstID, s->DataID, s->active, s->x, s->y, s->isClone, probe ? probe->counter : -1});
    }
    return out;
}

void PrintTo(const Saved& s, std::ostream* os) {
    *os << "{iid " << s.iid << ", did " << s.did << ", active " << s.active << ", " << s.x << ","
        << s.y << ", clone " << s.isClone << ", counter " << s.counter << "}";
}

TEST_F(GameSlotTest, SaveAndLoadRestoreTheFourLists) {
    Start();
    auto item = AddProbe(kProbeItem);
    item->counter = 7;
    ProbeList m = AddProbes(3);
    SymbolPtr lock = Add(GameSlot::LockID);
    Slot().Spin();
    // State that belongs to the symbol itself and not to the board, to show that a symbol's own
    // fields survive as well.
    std::dynamic_pointer_cast<S0002>(lock)->_turns = 2;
    m[0]->counter = 3;
    // Cloned before its origin is removed, so the save holds a clone whose origin has already left
    // the symbol list.
    SymbolPtr clone = Slot().CloneMark(*m[1]);
    Slot().Remove(m[0]->InstID, true, nullptr);
    Slot().Remove(m[1]->InstID, false, nullptr);
    ASSERT_TRUE(m[2]->MakeReplaceWish(Session().Deck.NewSymbolId(), kProbeMark));
    Slot().ExecuteWish();

    const auto symbols = Snapshot(Slot().Symbols);
    const auto consumed = Snapshot(Slot().Consumed);
    const auto removed = Snapshot(Slot().Removed);
    const auto replaced = Snapshot(Slot().Replaced());
    ASSERT_EQ(consumed.size(), 1u);
    ASSERT_EQ(removed.size(), 1u);
    ASSERT_FALSE(replaced.empty());
    const int alloc = Session().Deck.LastInstanceId();
    const int supply = Supply(kProbeMark);
    const std::string text = SaveText(Slot());

    // The ordered variant keeps keys as written. The default nlohmann::json sorts them, which
    // would make the order checks below meaningless.
    auto tree = nlohmann::ordered_json::parse(text);
    std::vector<std::string> keys;
    for (auto& [k, v] : tree.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"symbol", "consume", "removed", "replace"}));
    std::vector<std::string> elementKeys;
    for (auto& [k, v] : tree["consume"][0].items()) elementKeys.push_back(k);
    EXPECT_EQ(elementKeys, (std::vector<std::string>{"iid", "did", "map"}));

    // Emptying the board first ensures that whatever the comparisons find came from the text.
    Slot().Clear();
    LoadText(text, Slot());
    EXPECT_EQ(Snapshot(Slot().Symbols), symbols);
    EXPECT_EQ(Snapshot(Slot().Consumed), consumed);
    EXPECT_EQ(Snapshot(Slot().Removed), removed);
    EXPECT_EQ(Snapshot(Slot().Replaced()), replaced);
    // This compares pointers: the id is the same, but the object held by the test is no longer the
    // one on the board.
    EXPECT_NE(Slot().GetSymbol(item->InstID), item) << "symbols are created anew";
    auto lockBack = std::dynamic_pointer_cast<S0002>(Slot().GetSymbol(lock->InstID));
    ASSERT_TRUE(lockBack);
    EXPECT_EQ(lockBack->_turns, 2);
    EXPECT_TRUE(Slot().GetSymbol(clone->InstID)->isClone);
    // Recreating takes neither supply nor instance ids.
    EXPECT_EQ(Session().Deck.LastInstanceId(), alloc);
    EXPECT_EQ(Supply(kProbeMark), supply);
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
