/*
 * Tests the wish system in layers: how symbols raise and merge wishes, how a wish counts as
 * stopped through what it depends on, how coin wishes become money, and how a spin alternates
 * gathering passes with executions. Nearly all of it works on the one shared WishList, so the
 * fixtures that fill it by hand empty it with Init() before and after each test. The early
 * fixtures need no board and use hand-made symbols or wishes; the later ones start a CoreBoard and
 * steer it through probe symbols. Wishes are mostly read back by position, so the order of raising
 * matters in the checks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CoreTestSupport.h"
#include "core/GameController.h"
#include "core/PlayScreens.h"
#include "core/Symbol.h"
#include "core/ValueCalculator.h"
#include "core/WishList.h"
#include "engine/Preferences.h"

namespace com::ostrune::fennicrest::testing {
namespace {

WishList& Wishes() {
    return WishList::Instance();
}

// Filters by type and keeps the list's order, so tests can index the result by the order of
// raising. The pointers are borrowed from the list and must not be used after a Clear() or Init().
std::vector<Wish*> WishesOf(WishType tp) {
    std::vector<Wish*> out;
    for (const auto& w : Wishes().Wishes())
        if (w->type == tp) out.push_back(w.get());
    return out;
}

// Wish-making needs no board: a symbol built on a hand-made prototype raises into the list.
class WishMaking : public ::testing::Test {
  protected:
    // Must not be 0, because 0 is what a wish without animation carries and the two could not be
    // told apart.
    static constexpr int kRowAnim = 3;
    // Each prototype built by Maker points at this one row instead of copying it. It is declared
    // before the symbols, so it is destroyed after them.
    SymbolTable::Data row;
    std::vector<SymbolPtr> made;

    void SetUp() override {
        row.id = 1001;
        row.anim = kRowAnim;
        Wishes().Init();
    }
    void TearDown() override { Wishes().Init(); }

    // Builds a symbol with the given instance id on its own prototype. The reference stays valid
    // when Maker is called again, because a growing vector moves its shared pointers and not the
    // symbols they own.
    Symbol& Maker(int instId) {
        auto p = std::make_shared<SymbolPrototype>();
        p->D = &row;
        p->id = row.id;
        auto s = std::make_shared<Symbol>();
        s->Init(instId, p);
        made.push_back(s);
        return *s;
    }
};

// Coins are raised in the given order for one source and target; the expected value is the largest
// of them.
struct MergeCase {
    const char* name;
    std::vector<int> coins;
    int expected;
};

// GoogleTest picks this overload up by argument type and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const MergeCase& c, std::ostream* os) {
    *os << c.name;
}

class WishCoinAddMerging : public WishMaking, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(WishCoinAddMerging, KeepsTheLargestCoinInOneWish) {
    const MergeCase& c = GetParam();
    Symbol& s = Maker(7);
    // Source and target stay the same, so each call has to land in one wish. For the case Many the
    // stored coin goes 1, 6, 6, 6, 6.
    for (int coin : c.coins) s.MakeCoinAddWish(7, 9, coin, false);
    auto adds = WishesOf(WishType::CoinAdd);
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(adds[0]->coinAdd, c.expected);
    EXPECT_EQ(adds[0]->source, 7);
    EXPECT_EQ(adds[0]->target, 9);

    // The production form is the same wish with this symbol as source and target.
    for (int coin : c.coins) s.MakeProductionWish(coin, false);
    // The pair 7 to 7 differs from 7 to 9, so the production calls merge among themselves and add
    // exactly one wish, at index 1.
    ASSERT_EQ(Wishes().Wishes().size(), 2u);
    const Wish& own = *Wishes().Wishes()[1];
    EXPECT_EQ(own.source, 7);
    EXPECT_EQ(own.target, 7);
    EXPECT_EQ(own.coinAdd, c.expected);
}

// The negative cases show that the first coin is taken as it is. A merge that compared it with a
// starting value of 0 would give 0 for -2 and -7 instead of -2.
INSTANTIATE_TEST_SUITE_P(Sequences, WishCoinAddMerging,
                         ::testing::Values(MergeCase{"LargerFirst", {5, 3}, 5},
                                           MergeCase{"LargerLast", {3, 5}, 5},
                                           MergeCase{"Equal", {4, 4}, 4},
                                           MergeCase{"Negatives", {-2, -7}, -2},
                                           MergeCase{"NegativeThenZero", {-4, 0}, 0},
                                           MergeCase{"Many", {1, 6, 2, 6, 3}, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WishMaking, OnlyARaisedCoinMakesTheListDirty) {
    // A repeated pass that raises the same coins must leave the list clean, or the spin's
    // resolution would never settle.
    Symbol& s = Maker(7);
    // A new wish dirties the list. The flag is then cleared by hand so that the checks below see
    // only the effect of the later calls.
    s.MakeProductionWish(5, false);
    EXPECT_TRUE(Wishes().IsDirty);
    Wishes().IsDirty = false;
    // An equal coin and a lower one both leave the stored 5 alone; only the 6 further down changes
    // the wish and so the flag.
    s.MakeProductionWish(5, false);
    s.MakeProductionWish(3, false);
    EXPECT_FALSE(Wishes().IsDirty);
    s.MakeProductionWish(6, false);
    EXPECT_TRUE(Wishes().IsDirty);
}

TEST_F(WishMaking, CoinAddsAreKeptApartBySourceAndTarget) {
    Symbol& s = Maker(7);
    s.MakeCoinAddWish(7, 9, 2, false);
    s.MakeCoinAddWish(8, 9, 3, false);  // the source need not be the calling symbol
    s.MakeCoinAddWish(7, 10, 4, false);
    // This meets the wish 8 to 9 that already holds 3, so the lower coin is dropped and the count
    // stays at three.
    s.MakeCoinAddWish(8, 9, 1, false);
    auto adds = WishesOf(WishType::CoinAdd);
    ASSERT_EQ(adds.size(), 3u);
    EXPECT_EQ(adds[0]->coinAdd, 2);
    EXPECT_EQ(adds[1]->source, 8);
    EXPECT_EQ(adds[1]->coinAdd, 3);
    EXPECT_EQ(adds[2]->target, 10);
}

TEST_F(WishMaking, AnimationFlagPicksTheRowAnimation) {
    Symbol& s = Maker(7);
    // Each call names another target, so nothing merges or is refused and the list ends up with
    // one wish per call.
    s.MakeCoinAddWish(7, 1, 1, true);
    s.MakeCoinAddWish(7, 2, 1, false);
    s.MakeCoinMultWish(3, 2.0);  // always animated
    s.MakeConsumWish(4, true);
    s.MakeConsumWish(5, false);
    s.MakeSpawnWish(6, 1001);  // always animated
    s.MakeReplaceWish(8, 1001);
    std::vector<int> anims;
    for (const auto& w : Wishes().Wishes()) anims.push_back(w->anim);
    // The order is that of the calls; the two zeros, at positions 1 and 4, belong to the calls
    // that passed false.
    EXPECT_EQ(anims, (std::vector<int>{kRowAnim, 0, kRowAnim, kRowAnim, 0, kRowAnim, kRowAnim}));
}

TEST_F(WishMaking, CoinMultKeepsTheLargerFactor) {
    Symbol& s = Maker(7);
    s.MakeCoinMultWish(9, 2.0);
    // Factors from one source are not multiplied together: target 9 keeps 2.0 over the later 0.5,
    // while target 10 goes up from 0.5 to 1.5.
    s.MakeCoinMultWish(9, 0.5);
    s.MakeCoinMultWish(10, 0.5);
    s.MakeCoinMultWish(10, 1.5);
    Maker(8).MakeCoinMultWish(9, 3.0);  // another source multiplies on its own
    auto mults = WishesOf(WishType::CoinMult);
    ASSERT_EQ(mults.size(), 3u);
    EXPECT_DOUBLE_EQ(mults[0]->coinMult, 2.0);
    EXPECT_DOUBLE_EQ(mults[1]->coinMult, 1.5);
    EXPECT_EQ(mults[2]->source, 8);
    EXPECT_DOUBLE_EQ(mults[2]->coinMult, 3.0);
}

TEST_F(WishMaking, BoardWishesRefuseDuplicatesFromTheSameSource) {
    Symbol& a = Maker(7);
    Symbol& b = Maker(8);
    // Stands outside the list. The test only compares its address, to see whether the accepted
    // consumption keeps its dependency.
    Wish depend(WishType::Spawn, 1, 2);
    EXPECT_TRUE(a.MakeConsumWish(9, true, &depend));
    Wishes().IsDirty = false;
    // Passes another animation flag and no dependency on purpose, so that an overwrite by the
    // refused call would show in the checks below.
    EXPECT_FALSE(a.MakeConsumWish(9, false));
    EXPECT_FALSE(Wishes().IsDirty);
    EXPECT_TRUE(b.MakeConsumWish(9, true));
    // Other kinds on the same pair are separate wishes.
    EXPECT_TRUE(a.MakeSpawnWish(9, 1001));
    EXPECT_FALSE(a.MakeSpawnWish(9, 1002));
    EXPECT_TRUE(a.MakeReplaceWish(9, 1003));
    EXPECT_FALSE(a.MakeReplaceWish(9, 1004));

    auto consumes = WishesOf(WishType::Consume);
    ASSERT_EQ(consumes.size(), 2u);
    EXPECT_EQ(consumes[0]->depend, &depend);  // the refused call changed nothing
    EXPECT_EQ(consumes[0]->anim, kRowAnim);
    EXPECT_EQ(consumes[1]->source, 8);
    // The first prototype stays in place: the later 1002 was refused and not merged in, unlike a
    // higher coin, which would have replaced the lower one.
    EXPECT_EQ(WishesOf(WishType::Spawn).at(0)->spawnPrototype, 1001);
    EXPECT_EQ(WishesOf(WishType::Replace).at(0)->spawnPrototype, 1003);
    EXPECT_EQ(WishesOf(WishType::Replace).at(0)->source, 7);
}

TEST_F(WishMaking, ACarriedOutWishStillBlocksItsDuplicate) {
    Symbol& a = Maker(7);
    ASSERT_TRUE(a.MakeConsumWish(9, true));
    // Sets the state by hand in place of an execution. A lookup goes by type, source and target
    // alone, so a wish that has run is still found and is not raised again in the same spin.
    Wishes().Wishes()[0]->state = WishState::Confirmed;
    EXPECT_TRUE(Wishes().Exists(WishType::Consume, 7, 9));
    EXPECT_FALSE(a.MakeConsumWish(9, true));
    EXPECT_EQ(Wishes().Wishes().size(), 1u);
}

TEST_F(WishMaking, EachKeyIsRaisedOnceWhileTheIndexGrowsAndAfterAClear) {
    // Enough keys to grow the index several times; the list is cleared and raised again so
    // that kept wishes are built in anew.
    constexpr int kKeys = 300;
    for (int round = 0; round < 2; ++round) {
        std::vector<Wish*> raised;
        for (int k = 0; k < kKeys; ++k) {
            // Sources repeat every seven keys while targets do not, so key 8 is source 1 with
            // target 8, and key 1 is source 1 with target 1.
            auto [w, isNew] = Wishes().FindOrEmplace(WishType::Consume, k % 7, k);
            ASSERT_TRUE(isNew) << k;
            EXPECT_EQ(w->state, WishState::Pending);
            // In the second round this shows that nothing is left of the k + 1 written in the
            // first.
            EXPECT_EQ(w->coinAdd, 0);
            // A value that is different for each key and not 0 even for the first one, so the
            // final loop can prove both identity and order.
            w->coinAdd = k + 1;
            raised.push_back(w);
        }
        for (int k = 0; k < kKeys; ++k) {
            auto [w, isNew] = Wishes().FindOrEmplace(WishType::Consume, k % 7, k);
            EXPECT_FALSE(isNew) << k;
            // The same address is expected after hundreds of insertions, because callers and
            // dependencies hold plain pointers to wishes while the list grows.
            EXPECT_EQ(w, raised[k]);
            EXPECT_EQ(Wishes().Find(WishType::Consume, k % 7, k), raised[k]);
            // The type is part of the key, so a pair known only as a consumption is not found as a
            // spawn.
            EXPECT_EQ(Wishes().Find(WishType::Spawn, k % 7, k), nullptr);
        }
        ASSERT_EQ(Wishes().Wishes().size(), static_cast<size_t>(kKeys));
        for (int k = 0; k < kKeys; ++k) EXPECT_EQ(Wishes().Wishes()[k]->coinAdd, k + 1);
        // Must empty the index along with the list. A key left behind would make the second round
        // report isNew as false.
        Wishes().Clear();
    }
}

// Spawns and replacements that draw their prototype from a deck or a whole type.
class DeckDrawnWishes : public CoreBoard {
  protected:
    static constexpr int kRare1 = 1201, kRare2 = 1202, kNoSupply = 1203, kItem = 2201;
    std::shared_ptr<ProbeSymbol> maker;

    void SetUp() override {
        CoreBoard::SetUp();
        // The last three arguments make the difference: type, rarity and supply. kRare1 and kRare2
        // differ in rarity, kNoSupply has a supply of 0, and kItem has type 2 and so is not a
        // mark.
        tables.Symbol(kRare1, "s1", 0, nullptr, 1, 1, 5)
            .Symbol(kRare2, "s1", 0, nullptr, 1, 2, 5)
            .Symbol(kNoSupply, "s1", 0, nullptr, 1, 1, 0)
            .Symbol(kItem, "s1", 0, nullptr, 2, 1, 5)
            .ClearWeights()
            .Weight(1, 1, 100, 0, 0, 0)
            .Weight(2, 1, 100, 0, 0, 0)
            .Weight(3, 1, 100, 0, 0, 0);  // but no essence to deal
        Start();
        maker = AddProbe(kProbeItem);
        // Done last, so that Last() and the size checks see only wishes raised by the test itself,
        // whatever the start of the board left in the list.
        Wishes().Init();
    }
    void TearDown() override {
        Wishes().Init();
        CoreBoard::TearDown();
    }
    // Gives the newest wish, or null for an empty list. The tests dereference it only after
    // asserting that a wish was raised.
    const Wish* Last() const {
        return Wishes().Wishes().empty() ? nullptr : Wishes().Wishes().back().get();
    }
};

TEST_F(DeckDrawnWishes, AOneElementDeckIsUsedAsItStands) {
    // Neither the type asked for nor the supply is looked at.
    ASSERT_TRUE(maker->MakeSpawnWish(50, std::vector<int>{kItem}, std::nullopt));
    EXPECT_EQ(Last()->spawnPrototype, kItem);
    ASSERT_TRUE(maker->MakeReplaceWish(51, std::vector<int>{kNoSupply}, std::nullopt));
    EXPECT_EQ(Last()->spawnPrototype, kNoSupply);
    EXPECT_EQ(Last()->type, WishType::Replace);
    EXPECT_EQ(Last()->source, maker->InstID);
}

TEST_F(DeckDrawnWishes, ALongerDeckDrawsOneOfItsMarksThroughTheDealer) {
    for (int i = 0; i < 10; ++i) {
        // Targets run through 60 to 69 here and 80 to 89 below. A target used twice would be
        // refused as a duplicate and fail the assertion without saying anything about the draw.
        ASSERT_TRUE(maker->MakeSpawnWish(60 + i, std::vector<int>{kRare1, kRare2}, std::nullopt));
        EXPECT_EQ(Last()->spawnPrototype, kRare1) << "the current weights deal rarity 1 only";
        // A weight of 0 for rarity 1 and 1 for rarity 2 leaves a single possible outcome, so the
        // check does not depend on chance.
        ASSERT_TRUE(maker->MakeSpawnWish(80 + i, std::vector<int>{kRare1, kRare2},
                                         std::vector<double>{0, 1}));
        EXPECT_EQ(Last()->spawnPrototype, kRare2) << "given weights replace the current ones";
    }
    // Nothing drawable: the item is not a mark and the other mark has no supply left.
    const size_t before = Wishes().Wishes().size();
    // A draw without a result returns false and must not leave a half-made wish behind, which the
    // unchanged size confirms.
    EXPECT_FALSE(maker->MakeSpawnWish(99, std::vector<int>{kNoSupply, kItem}, std::nullopt));
    EXPECT_FALSE(maker->MakeReplaceWish(98, std::vector<int>{kNoSupply, kItem}, std::nullopt));
    EXPECT_EQ(Wishes().Wishes().size(), before);
}

TEST_F(DeckDrawnWishes, ATypeDrawingSpawnAlwaysAsksTheDealer) {
    ASSERT_TRUE(maker->MakeSpawnWish(70, SymbolType::Item, std::nullopt));
    EXPECT_EQ(Last()->spawnPrototype, kItem);
    ASSERT_TRUE(maker->MakeSpawnWish(71, SymbolType::Mark, std::vector<double>{0, 1}));
    EXPECT_EQ(Last()->spawnPrototype, kRare2);
    // The weights alone do not make a draw succeed; with no symbol of the type to hand out, the
    // call reports false like a refused duplicate.
    EXPECT_FALSE(maker->MakeSpawnWish(72, SymbolType::Essence, std::nullopt));
}

// Stopped: dependency chains and cycles.
class WishStopped : public ::testing::Test {
  protected:
    // Collects what is logged during a test, so that the full text can be compared, including the
    // case that nothing was logged.
    LogCapture log;
};

TEST_F(WishStopped, FollowsTheDependencyChain) {
    Wish free(WishType::Consume, 1, 2);
    EXPECT_FALSE(free.Stopped());

    Wish stopped(WishType::Consume, 1, 3);
    stopped.state = WishState::Stopped;
    Wish confirmed(WishType::Spawn, 1, 4);
    confirmed.state = WishState::Confirmed;
    Wish onStopped(WishType::Remove, 1, 5);
    onStopped.depend = &stopped;
    Wish chain(WishType::Consume, 1, 6);
    // Two steps away from the stopped wish. Both wishes in between keep their own pending state,
    // so the answer has to come from walking the dependencies.
    chain.depend = &onStopped;
    Wish onConfirmed(WishType::Consume, 1, 7);
    onConfirmed.depend = &confirmed;

    EXPECT_TRUE(stopped.Stopped());
    EXPECT_TRUE(onStopped.Stopped());
    EXPECT_TRUE(chain.Stopped());
    // A dependency that was carried out does not stop the wishes behind it.
    EXPECT_FALSE(onConfirmed.Stopped());
    EXPECT_EQ(log.Text(), "");
}

TEST_F(WishStopped, ACycleLogsTheWishWhereItClosed) {
    Wish a(WishType::Consume, 11, 1);
    Wish b(WishType::Spawn, 22, 2);
    a.depend = &b;
    b.depend = &a;

    // The walk goes from a to b and back to a, which is already being evaluated. That ends the
    // recursion, counts as stopped and logs the type and source of a.
    EXPECT_TRUE(a.Stopped());
    EXPECT_EQ(log.Text(), "error:Wish dependency loop! type = Consume src=11\n");

    // The guard is cleared again: each evaluation logs once, naming where it started.
    log.Reset();
    EXPECT_TRUE(b.Stopped());
    EXPECT_EQ(log.Text(), "error:Wish dependency loop! type = Spawn src=22\n");
    log.Reset();
    EXPECT_TRUE(a.Stopped());
    EXPECT_EQ(log.Count("Wish dependency loop!"), 1);
    // A guard left set would make the next evaluation take an ordinary wish for a closed cycle.
    EXPECT_FALSE(a._recursion);
    EXPECT_FALSE(b._recursion);
}

TEST_F(WishStopped, AWishWaitingOnACycleIsStopped) {
    Wish a(WishType::Consume, 11, 1);
    a.depend = &a;
    Wish tail(WishType::Remove, 33, 3);
    tail.depend = &a;
    // The walk goes tail, a, a. The second arrival at a closes the cycle, and tail is stopped by
    // the answer it gets from a.
    EXPECT_TRUE(tail.Stopped());
    // The cycle closes at a, not at the wish that only waits on it.
    EXPECT_EQ(log.Text(), "error:Wish dependency loop! type = Consume src=11\n");
}

// ValueCalculator over hand-made coin wishes.
struct CoinWish {
    WishType type;
    int source;
    int target;
    // Read as a coin amount or as a factor, depending on the type; board wishes ignore it.
    double value;
    WishState state = WishState::Pending;
};
// What is expected for one target: the sum of its adds, the product of its factors, and coins as
// add times mult.
struct Record {
    int target;
    int add;
    double mult;
    double coins;
};
struct CoinCase {
    const char* name;
    std::vector<CoinWish> wishes;
    std::vector<Record> records;
    double money;
};

void PrintTo(const CoinCase& c, std::ostream* os) {
    *os << c.name;
}

class ValueCalculatorTest : public ::testing::TestWithParam<CoinCase> {
  protected:
    void SetUp() override { Wishes().Init(); }
    void TearDown() override { Wishes().Init(); }
};

constexpr WishType Add = WishType::CoinAdd;
constexpr WishType Mult = WishType::CoinMult;

TEST_P(ValueCalculatorTest, OneRecordPerTargetInFirstWishOrder) {
    const CoinCase& c = GetParam();
    for (const auto& cw : c.wishes) {
        // Adding finished wishes directly avoids the merging done by a symbol's own calls, so the
        // list holds exactly what the case spells out.
        auto w = std::make_unique<Wish>(cw.type, cw.source, cw.target);
        if (cw.type == Add)
            w->coinAdd = static_cast<int>(cw.value);
        else if (cw.type == Mult)
            w->coinMult = cw.value;
        w->state = cw.state;
        Wishes().Add(std::move(w));
    }
    auto& values = ValueCalculator::Instance();
    values.ExecuteCoinWish();
    // Has to stop the test on a mismatch, since the loop below indexes both vectors with one
    // counter.
    ASSERT_EQ(values.Coins.size(), c.records.size());
    for (size_t i = 0; i < c.records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(values.Coins[i].target, c.records[i].target);
        EXPECT_EQ(values.Coins[i].add, c.records[i].add);
        EXPECT_DOUBLE_EQ(values.Coins[i].mult, c.records[i].mult);
        EXPECT_DOUBLE_EQ(values.Coins[i].coins, c.records[i].coins);
    }
    EXPECT_DOUBLE_EQ(values.Money, c.money);
    // Every counted coin wish is confirmed; board wishes are left alone.
    for (const auto& w : Wishes().Wishes()) {
        if (!w->IsCoinWish()) {
            EXPECT_EQ(w->state, WishState::Pending);
        } else if (w->state != WishState::Stopped) {
            // A wish that was confirmed from the start passes here as well; that it was not
            // counted again shows in the records above.
            EXPECT_EQ(w->state, WishState::Confirmed);
        }
    }
}

// TwoMultsOnAnAdd gives 2.0 x 3.0 = 6.0 and 5 x 6.0 = 30, although one factor comes before the
// add. MultWithoutAdd still makes a record, worth 0 x 2.0 = 0. MoneyIsThePlainSum gives 1 + 2 x
// 0.5 + 4 = 6 and lists targets 9, 7, 8 as first met, not sorted. In StoppedAndConfirmedAreSkipped
// the stopped factor on target 9 is left out, so its add of 1 stays 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueCalculatorTest,
    ::testing::Values(
        CoinCase{"MultWithoutAdd", {{Mult, 1, 7, 2.0}}, {{7, 0, 2.0, 0.0}}, 0.0},
        CoinCase{"TwoMultsOnAnAdd",
                 {{Mult, 1, 7, 2.0}, {Add, 7, 7, 5}, {Mult, 2, 7, 3.0}},
                 {{7, 5, 6.0, 30.0}},
                 30.0},
        CoinCase{"NegativeAdd",
                 {{Add, 7, 7, -4}, {Add, 8, 8, 1}},
                 {{7, -4, 1.0, -4.0}, {8, 1, 1.0, 1.0}},
                 -3.0},
        CoinCase{"NotRounded", {{Add, 7, 7, 3}, {Mult, 1, 7, 1.5}}, {{7, 3, 1.5, 4.5}}, 4.5},
        CoinCase{"AddsOfSeveralSourcesSum",
                 {{Add, 7, 9, 2}, {Add, 8, 9, 3}, {Add, 9, 9, 1}},
                 {{9, 6, 1.0, 6.0}},
                 6.0},
        CoinCase{"MoneyIsThePlainSum",
                 {{Add, 9, 9, 1}, {Add, 7, 7, 2}, {Mult, 7, 7, 0.5}, {Add, 8, 8, 4}},
                 {{9, 1, 1.0, 1.0}, {7, 2, 0.5, 1.0}, {8, 4, 1.0, 4.0}},
                 6.0},
        CoinCase{"StoppedAndConfirmedAreSkipped",
                 {{Add, 7, 7, 5, WishState::Stopped},
                  {Add, 8, 8, 5, WishState::Confirmed},
                  {Mult, 1, 9, 2.0, WishState::Stopped},
                  {Add, 9, 9, 1}},
                 {{9, 1, 1.0, 1.0}},
                 1.0},
        CoinCase{"BoardWishesEarnNothing",
                 {{WishType::Consume, 7, 8, 0}, {WishType::Spawn, 7, 9, 0}, {Add, 7, 7, 2}},
                 {{7, 2, 1.0, 2.0}},
                 2.0},
        CoinCase{"NoWishes", {}, {}, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs on the parameterised fixture without a parameter, so GetParam() must not be called here.
TEST_F(ValueCalculatorTest, DependencyCountsOnlyThroughStopped) {
    // A coin wish waiting on a board wish that never ran still counts; one waiting on a
    // stopped wish does not.
    auto pending = std::make_unique<Wish>(WishType::Consume, 7, 8);
    auto stopped = std::make_unique<Wish>(WishType::Consume, 7, 9);
    stopped->state = WishState::Stopped;
    auto onPending = std::make_unique<Wish>(Add, 7, 7);
    onPending->coinAdd = 3;
    // Taken before the wish is moved into the list. Moving the unique_ptr hands over ownership but
    // leaves the wish at its address, so the pointer stays good.
    onPending->depend = pending.get();
    auto onStopped = std::make_unique<Wish>(Add, 8, 8);
    onStopped->coinAdd = 4;
    onStopped->depend = stopped.get();
    Wishes().Add(std::move(pending));
    Wishes().Add(std::move(stopped));
    Wishes().Add(std::move(onPending));
    Wishes().Add(std::move(onStopped));

    auto& values = ValueCalculator::Instance();
    values.ExecuteCoinWish();
    // The add on target 8 leaves no record at all, not even one worth 0, because it is dropped
    // before the records are built.
    ASSERT_EQ(values.Coins.size(), 1u);
    EXPECT_EQ(values.Coins[0].target, 7);
    EXPECT_DOUBLE_EQ(values.Money, 3.0);
}

TEST_F(ValueCalculatorTest, ARecomputationStartsFromEmptyRecords) {
    auto w = std::make_unique<Wish>(Add, 7, 7);
    w->coinAdd = 5;
    Wishes().Add(std::move(w));
    auto& values = ValueCalculator::Instance();
    values.ExecuteCoinWish();
    ASSERT_DOUBLE_EQ(values.Money, 5.0);
    // The wish is confirmed now, so nothing is counted twice.
    values.ExecuteCoinWish();
    EXPECT_TRUE(values.Coins.empty());
    EXPECT_DOUBLE_EQ(values.Money, 0.0);
}

// The slot panel between the resolution and the headless screens: notes every gathering pass
// ("P", told by the probe) and every execution (each is followed by a redraw, "E").
class TracingSlotPanel : public IPanelSlotMachine {
  public:
    // The real panel, borrowed from the current screens. Calls are passed on to it, so the spin
    // runs as it would without the tracer.
    IPanelSlotMachine* inner = nullptr;
    std::string trace;
    // Clears the played animations through the list's modifier and, carelessly, reports a
    // change for every wish.
    bool clearAnimsByModifier = false;
    int anims = 0;

    void Bind() override {
        trace += 'E';
        inner->Bind();
    }
    Routine ProcessSpin() override { return inner->ProcessSpin(); }
    Routine ProcessAnim() override {
        ++anims;
        if (clearAnimsByModifier)
            Wishes().ForeachModify([](Wish& w) {
                // Claims a change even for wishes whose animation was already 0, so the list must
                // not turn dirty on the strength of this answer.
                w.anim = 0;
                return true;
            });
        return inner->ProcessAnim();
    }
    Routine ProcessCollectCoin() override { return inner->ProcessCollectCoin(); }
};

class WishResolution : public CoreBoard {
  protected:
    TracingSlotPanel panel;
    std::shared_ptr<ProbeSymbol> probe;

    void Start() {
        CoreBoard::Start();
        // Runs after the base Start(), so the tracer wraps the panel that the started board uses.
        panel.inner = PlayScreens::Current().Slot;
        PlayScreens::Current().Slot = &panel;
        // An item is active without a cell, so the probe needs no placement.
        probe = AddProbe(kProbeItem);
        // Drops redraws noted before the spin, so each trace begins with the first gathering pass.
        probe->onSpin = [this](ProbeSymbol&) { panel.trace.clear(); };
    }
    void TearDown() override {
        // The screens outlive this fixture, so they must not keep a pointer to its panel member. A
        // null inner means that Start() never ran and there is nothing to restore.
        if (panel.inner) PlayScreens::Current().Slot = panel.inner;
        Preferences::Instance().SetInt("ShowAnimation", 0);
        CoreBoard::TearDown();
    }
    // Sets what the probe does in each gathering pass. The pass is noted before anything is
    // raised, and an empty function gives a pass that only leaves its mark.
    void OnPass(std::function<void(ProbeSymbol&)> raise) {
        probe->onSpinWish = [this, raise](ProbeSymbol& p) {
            panel.trace += 'P';
            if (raise) raise(p);
        };
    }
    static std::string Repeat(const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    }
};

TEST_F(WishResolution, APassThatRaisesNothingEndsWithOneExecution) {
    Start();
    OnPass(nullptr);
    Resolve();
    // With nothing raised the list is clean after the first pass, so the execution follows at
    // once.
    EXPECT_EQ(panel.trace, "PE");
    EXPECT_EQ(probe->spinWishes, 1);
    EXPECT_TRUE(Wishes().Wishes().empty());
}

TEST_F(WishResolution, ARepeatedProductionSettlesAfterTwoPasses) {
    Start();
    OnPass([](ProbeSymbol& p) { p.MakeProductionWish(4, true); });
    Resolve();
    // Pass 1 creates the wish and dirties the list, pass 2 raises the same 4 and changes nothing,
    // and only then does the execution run.
    EXPECT_EQ(panel.trace, "PPE");
    EXPECT_DOUBLE_EQ(ValueCalculator::Instance().Money, 4.0);
    EXPECT_DOUBLE_EQ(Controller().Money, 4.0);
}

TEST_F(WishResolution, PlayingTheAnimationsDoesNotDirtyTheList) {
    Start();
    Preferences::Instance().SetInt("ShowAnimation", 1);
    panel.clearAnimsByModifier = true;
    OnPass([](ProbeSymbol& p) { p.MakeProductionWish(4, true); });
    Resolve();
    EXPECT_EQ(panel.trace, "PPE");
    // Proves that the careless modifier really ran during the spin, so the short trace is not due
    // to skipped animations.
    EXPECT_EQ(panel.anims, 2);
    EXPECT_DOUBLE_EQ(ValueCalculator::Instance().Money, 4.0);
}

TEST_F(WishResolution, ANewWishEveryPassForcesExecutionsAndStopsAtTwenty) {
    Start();
    OnPass([this](ProbeSymbol& p) {
        // A fresh instance id gives a new key in each pass, so the spawn is never refused as a
        // duplicate and the list is dirty every time.
        EXPECT_TRUE(p.MakeSpawnWish(Session().Deck.NewSymbolId(), kPlainMark));
    });
    Resolve();
    // The first stretch executes on its 12th pass, every later one on its 11th.
    const std::string expected = Repeat("P", 12) + "E" + Repeat(Repeat("P", 11) + "E", 19);
    // That makes 20 executions and 12 + 19 x 11 = 221 passes, the same number as the spawned marks
    // counted below.
    EXPECT_EQ(panel.trace, expected);
    EXPECT_EQ(probe->spinWishes, 12 + 19 * 11);
    // Each execution carried out every spawn raised before it; the list is gone afterwards.
    EXPECT_EQ(Count(Slot().Symbols, kPlainMark), 12 + 19 * 11);
    EXPECT_TRUE(Wishes().Wishes().empty());
}

TEST_F(WishResolution, ABoardWishWaitingOnACoinWishRunsTheCycleOut) {
    Start();
    SymbolPtr victim = Add(kPlainMark);
    OnPass([&victim](ProbeSymbol& p) {
        p.MakeProductionWish(3, false);
        // The production is raised before the consumption and merges with itself in later passes,
        // so the front of the list is the coin wish each time.
        Wish* coin = WishList::Instance().Wishes().front().get();
        p.MakeConsumWish(victim->InstID, false, coin);
    });
    Resolve();
    // Every execution collects the waiting wish again, which keeps the list dirty.
    EXPECT_EQ(panel.trace, "PPE" + Repeat("PE", 19));
    // The limit of 20 executions ends the spin with the consumption still undone, while the coin
    // wish it was waiting for pays its 3.
    EXPECT_TRUE(Holds(Slot().Symbols, victim));
    EXPECT_TRUE(Slot().Consumed.empty());
    EXPECT_DOUBLE_EQ(ValueCalculator::Instance().Money, 3.0);
}

TEST_F(WishResolution, AWishRaisedDuringAnExecutionGetsAnotherPass) {
    Start();
    auto victim = AddProbe(kProbeItem);
    OnPass([&victim](ProbeSymbol& p) { p.MakeConsumWish(victim->InstID, false); });
    // Leaving, the victim wishes coins for itself from its own hook.
    victim->onLeave = [](ProbeSymbol& v, Symbol& gone) {
        // Acts only on the victim's own departure, so another symbol leaving would not raise
        // coins.
        if (gone.InstID == v.InstID) v.MakeProductionWish(2, false);
    };
    Resolve();
    // Pass 2 is clean and executes the consumption, whose hook dirties the list again; pass 3
    // is clean and its execution finds nothing new.
    EXPECT_EQ(panel.trace, "PPEPE");
    // The probe wishes the consumption again in passes 2 and 3, but the carried-out wish blocks
    // the duplicate, so the victim is consumed a single time.
    EXPECT_EQ(victim->Heard(Event("Consumed", *victim)), 1);
    // A consumed symbol still earns what was wished for it.
    EXPECT_DOUBLE_EQ(CoinsOf(victim), 2.0);
    EXPECT_DOUBLE_EQ(SpinMoney(), 2.0);
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
