/*
 * Checks how the dealer weighs rarities, builds option lists, queues offers and stores its state
 * as text. SetUp registers a small symbol table, which a test may extend before it calls Start;
 * Start begins the session and puts the recording chooser into the current screens. Offers made by
 * the turn routines reach that chooser, which copies each request for the assertions, while Build
 * fills options directly without showing anything. TearDown restores the earlier chooser. Outcomes
 * are either forced through weights and supplies or drawn repeatedly from a seeded generator.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/CoreTestSupport.h"
#include "core/Dealer.h"
#include "core/PlayScreens.h"
#include "save/ArchiveManager.h"

namespace com::ostrune::fennicrest::testing {
namespace {

using Scales = std::vector<double>;

// Drops the rarities and keeps list order, so a whole list can be compared at once. Rarities need
// their own check.
Scales ScalesOf(const RarityWeights& list) {
    Scales out;
    for (const auto& w : list) out.push_back(w.scale);
    return out;
}

// WeightScale::Parse

struct ParseCase {
    const char* name;
    // May hold fewer or more than four numbers: missing ones are expected as 0 and extra ones are
    // ignored.
    std::vector<double> numbers;
    // Must hold four values, because the test indexes 0 to 3 without checking this size.
    Scales scales;
};

// gtest finds this overload through the argument's namespace and prints the case name in failure
// messages.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class DealerWeightParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(DealerWeightParse, AlwaysFourRaritiesInSinglePrecision) {
    const ParseCase& c = GetParam();
    RarityWeights list = WeightScale::Parse(c.numbers);
    // Stops the test on a wrong size, since the loop below indexes four entries.
    ASSERT_EQ(list.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // Rarities count from 1 and indexes from 0, so entry 2 holds rarity 3.
        EXPECT_EQ(list[i].rarity, i + 1);
        EXPECT_EQ(list[i].scale, c.scales[i]) << "entry " << i;
    }
}

// The lambda turns each case name into a test name, so names must be unique and made of characters
// gtest accepts.
INSTANTIATE_TEST_SUITE_P(
    Cases, DealerWeightParse,
    ::testing::Values(
        ParseCase{"OneNumber", {2.5}, {2.5, 0, 0, 0}}, ParseCase{"None", {}, {0, 0, 0, 0}},
        ParseCase{"Two", {1, 2}, {1, 2, 0, 0}},
        ParseCase{"ExtraNumbersIgnored", {1, 2, 3, 4, 5}, {1, 2, 3, 4}},
        ParseCase{"RoundedToFloat", {0.1, 1.0 / 3}, {double(0.1f), double(1.0f / 3), 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Widening 0.1f to double gives about 0.10000000149, so exact comparison can tell the rounded
// value from the double 0.1.
TEST(DealerWeightParseValue, PointOneIsTheNearestFloat) {
    const double scale = WeightScale::Parse({0.1})[0].scale;
    EXPECT_EQ(scale, static_cast<double>(0.1f));
    EXPECT_NE(scale, 0.1);
}

// Answers every offer as told and remembers what it was shown.
class RecordingChoose : public IPanelChoose {
  public:
    // Copies are taken before the answer is written, so the result in them is the one that
    // arrived, not the pick.
    std::vector<DealRequest> shown;
    // While this is off, every offer is answered with 0, whatever its options are.
    bool pickFirst = false;
    // The co_return makes this a coroutine that finishes without suspending in its own body. The
    // reroll callback is never called.
    Routine ProcessChoose(DealRequest& request,
                          std::function<void(DealRequest&)> onReroll) override {
        shown.push_back(request);
        // The options are tested for presence and then for content before front is read, and an
        // empty offer is answered with 0.
        request.result = pickFirst && request.options && !request.options->empty()
                             ? request.options->front()
                             : 0;
        co_return;
    }
};

// Leaves the lists unset, which is not the same as setting them empty.
DealRequest Request(SymbolType tp, int optionCount) {
    DealRequest q;
    q.symbolType = tp;
    q.optionCount = optionCount;
    return q;
}

// Takes the request by value and returns the changed copy, so these helpers can be nested around
// Request.
DealRequest Including(DealRequest q, std::vector<int> ids) {
    q.includes = std::move(ids);
    return q;
}

DealRequest Excluding(DealRequest q, std::vector<int> ids) {
    q.excludes = std::move(ids);
    return q;
}

// Lists go to options by position. An option beyond the last list is drawn with the current
// weights instead.
DealRequest Weighted(DealRequest q, std::vector<RarityWeights> weights) {
    q.optionWeights = std::move(weights);
    return q;
}

// The digit after R is the rarity. Only R1a and R1b are available rarity-1 marks at the start: the
// others have supply 0, supply -1 or a lock on level 9.
constexpr int R1a = 1001, R2 = 1002, R3 = 1003, R4 = 1004, R1NoSupply = 1005, R1Locked = 1006,
              R1Negative = 1007, R1b = 1008, Item1 = 2001;

class DealerTest : public BoardFixture {
  protected:
    RecordingChoose chooser;
    // Stays null until Start has run, which is how TearDown knows whether there is a chooser to
    // restore.
    IPanelChoose* previous = nullptr;

    // The last three plain numbers of each row are type, rarity and supply; type 1 is a mark and
    // type 2 an item.
    void SetUp() override {
        tables.Symbol(R1a, "s1001", 1, nullptr, 1, 1, 5)
            .Symbol(R2, "s1001", 1, nullptr, 1, 2, 5)
            .Symbol(R3, "s1001", 1, nullptr, 1, 3, 5)
            .Symbol(R4, "s1001", 1, nullptr, 1, 4, 5)
            .Symbol(R1NoSupply, "s1001", 1, nullptr, 1, 1, 0)
            .Symbol(R1Locked, "s1001", 1, nullptr, 1, 1, 5, Json{{"level", 9}})
            .Symbol(R1Negative, "s1001", 1, nullptr, 1, 1, -1)
            .Symbol(R1b, "s1001", 1, nullptr, 1, 1, 2)
            .Symbol(Item1, "s1001", 1, nullptr, 2, 1, 5);
    }
    // Call this after the table changes and once per test: a second call could record this
    // fixture's own chooser as the previous one.
    void Start(uint64_t seed = 1) {
        Begin({}, seed);
        previous = PlayScreens::Current().Choose;
        PlayScreens::Current().Choose = &chooser;
    }
    // The chooser is a member of the fixture, so the screens must stop pointing at it before the
    // fixture is destroyed.
    void TearDown() override {
        if (previous) PlayScreens::Current().Choose = previous;
        BoardFixture::TearDown();
        ForgetScreens();
    }
    Dealer& TheDealer() { return Session().DealerObject; }
    // Works only for ids in the tables, because the prototype is dereferenced without a check.
    int RarityOf(int id) { return Session().Deck.GetPrototype(id)->rarity; }
    // BuildOptions writes into the local copy, which is returned. The caller's request stays
    // unchanged and nothing is queued or shown.
    DealRequest Build(DealRequest q) {
        TheDealer().BuildOptions(q);
        return q;
    }
    DealRequest Build(SymbolType tp, int optionCount) { return Build(Request(tp, optionCount)); }
};

// Current weights.

struct WeightCase {
    const char* name;
    // The last two digits give the ordinal within the level: 103 is the third task of level 1,
    // while 301 is a first task again.
    int taskId;
    SymbolType type;
    // An unset value applies no filter, whereas an empty list brings every rarity down to 0.
    std::optional<std::vector<int>> includes;
    Scales expected;
};

void PrintTo(const WeightCase& c, std::ostream* os) {
    *os << c.name;
}

class DealerCurrentWeights : public DealerTest, public ::testing::WithParamInterface<WeightCase> {
  protected:
    void SetUp() override {
        DealerTest::SetUp();
        // File order matters, not the thresholds: the task-3 row comes before the task-2 row.
        tables.ClearWeights()
            .Weight(1, 1, 100, 0, 0, 0)
            .Weight(1, 3, 10, 20, 30, 40)
            .Weight(2, 1, 5, 6, 7, 8)
            .Weight(1, 2, 1, 2, 3, 4)
            .Weight(2, 4, 9, 9, 9, 9);
    }
};

TEST_P(DealerCurrentWeights, LastRowReachedTimesIncludeFactors) {
    const WeightCase& c = GetParam();
    Start();
    // Set after Start, so that the weights are looked up for this task rather than the one the
    // session began with.
    Controller().TaskId = c.taskId;
    RarityWeights w = TheDealer().GetCurrentWeights(c.type, c.includes);
    ASSERT_EQ(w.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(w[i].rarity, i + 1);
    EXPECT_EQ(ScalesOf(w), c.expected);
}

// Includes act as a factor of 1 or 0 per rarity. With R2 and R4 at task 103, 1, 2, 3, 4 becomes 0,
// 2, 0, 4. Two includes of rarity 1 still give a factor of 1, not 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, DealerCurrentWeights,
    ::testing::Values(
        WeightCase{"FirstTask", 101, SymbolType::Mark, std::nullopt, {100, 0, 0, 0}},
        WeightCase{"SecondTask", 102, SymbolType::Mark, std::nullopt, {1, 2, 3, 4}},
        WeightCase{"ThirdTaskTakesTheLaterRow", 103, SymbolType::Mark, std::nullopt, {1, 2, 3, 4}},
        WeightCase{
            "OrdinalWithinAnotherLevel", 301, SymbolType::Mark, std::nullopt, {100, 0, 0, 0}},
        WeightCase{"LateTask", 110, SymbolType::Mark, std::nullopt, {1, 2, 3, 4}},
        WeightCase{"ItemsHaveTheirOwnRows", 103, SymbolType::Item, std::nullopt, {5, 6, 7, 8}},
        WeightCase{"ItemsLaterRow", 104, SymbolType::Item, std::nullopt, {9, 9, 9, 9}},
        WeightCase{"IncludesKeepTheirRarities",
                   103,
                   SymbolType::Mark,
                   std::vector<int>{R2, R4},
                   {0, 2, 0, 4}},
        WeightCase{"IncludesOfOneRarity",
                   103,
                   SymbolType::Mark,
                   std::vector<int>{R1a, R1NoSupply},
                   {1, 0, 0, 0}},
        WeightCase{"EmptyIncludes", 103, SymbolType::Mark, std::vector<int>{}, {0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DealerCurrentWeights, RunAndTurnModifiersMultiply) {
    Start();
    Controller().TaskId = 103;
    auto& cfg = TheDealer().Cfg;
    // Index 0 holds the modifiers for marks. The base 1, 2, 3, 4 times 2, 1, 1, 1 times 1, 1, 0.5,
    // 3 gives 2, 2, 1.5, 12.
    cfg.gameWeights[0] = WeightScale::Parse({2, 1, 1, 1});
    cfg.turnWeights[0] = WeightScale::Parse({1, 1, 0.5, 3});
    EXPECT_EQ(ScalesOf(TheDealer().GetCurrentWeights(SymbolType::Mark, std::nullopt)),
              (Scales{2, 2, 1.5, 12}));
    // Items read a different index, so their row comes through unmodified.
    EXPECT_EQ(ScalesOf(TheDealer().GetCurrentWeights(SymbolType::Item, std::nullopt)),
              (Scales{5, 6, 7, 8}));
    // A new spin resets only the turn's modifiers.
    TheDealer().ResetTurn();
    // The run's factor of 2 on rarity 1 remains, while rarities 3 and 4 return to their base
    // scales.
    EXPECT_EQ(ScalesOf(TheDealer().GetCurrentWeights(SymbolType::Mark, std::nullopt)),
              (Scales{2, 2, 3, 4}));
}

// Building options.

TEST_F(DealerTest, OptionsAreDistinctAndOnlyAvailableSymbols) {
    Start();
    for (int draw = 0; draw < 40; ++draw) {
        // Five options are asked for but only two marks qualify, so the list comes back short
        // rather than padded or repeated.
        DealRequest q = Build(SymbolType::Mark, 5);
        ASSERT_TRUE(q.options);
        std::set<int> distinct(q.options->begin(), q.options->end());
        EXPECT_EQ(distinct.size(), q.options->size()) << "an option repeats";
        // Rarity 1 only: the empty and lock marks, an exhausted, a locked and a negative
        // supply are never offered.
        EXPECT_EQ(distinct, (std::set<int>{R1a, R1b}));
    }
    // The unlocked levels are consulted when options are built, so R1Locked becomes available
    // without a new session.
    ArchiveManager::Archive().unlockLevels.push_back(9);
    DealRequest q = Build(SymbolType::Mark, 5);
    EXPECT_EQ(std::set<int>(q.options->begin(), q.options->end()),
              (std::set<int>{R1a, R1b, R1Locked}));
}

TEST_F(DealerTest, IncludesRestrictRaritiesAndIds) {
    tables.ClearWeights().Weight(1, 1, 10, 10, 10, 10);
    // A fixed seed makes the 40 draws repeatable, so the check that both R2 and R4 turn up cannot
    // fail by chance from run to run.
    Start(7);
    std::set<int> seen;
    for (int draw = 0; draw < 40; ++draw) {
        DealRequest q = Build(Including(Request(SymbolType::Mark, 1), {R2, R4}));
        // All rarities weigh 10 here. If includes filtered only the ids, a draw of rarity 1 or 3
        // would find no symbol and leave the list empty.
        ASSERT_EQ(q.options->size(), 1u) << "only rarities 2 and 4 are drawn";
        seen.insert(q.options->front());
    }
    EXPECT_EQ(seen, (std::set<int>{R2, R4}));
}

TEST_F(DealerTest, ExcludesAreNeverDrawn) {
    Start();
    for (int draw = 0; draw < 20; ++draw) {
        // With R1a excluded, R1b is the only available mark of rarity 1, so three requested
        // options shrink to one.
        DealRequest q = Build(Excluding(Request(SymbolType::Mark, 3), {R1a}));
        EXPECT_EQ(*q.options, (std::vector<int>{R1b}));
    }
}

TEST_F(DealerTest, OneOptionWeightListAppliesToTheFirstOptionOnly) {
    Start();
    for (int draw = 0; draw < 20; ++draw) {
        DealRequest q =
            Build(Weighted(Request(SymbolType::Mark, 3), {WeightScale::Parse({0, 0, 0, 1})}));
        // The first option takes R4 and the other two fall back to rarity 1, which has exactly R1a
        // and R1b. Were the list applied to every option, R4 alone could be offered.
        ASSERT_EQ(q.options->size(), 3u);
        EXPECT_EQ((*q.options)[0], R4);
        EXPECT_EQ(RarityOf((*q.options)[1]), 1);
        EXPECT_EQ(RarityOf((*q.options)[2]), 1);
    }
}

TEST_F(DealerTest, OptionsOfTheRequestedTypeOnly) {
    Start();
    DealRequest q = Build(SymbolType::Item, 3);
    EXPECT_EQ(*q.options, (std::vector<int>{Item1}));
}

// Offers after a spin.

struct TurnDealCase {
    const char* name;
    bool pass;
    // Added to a base of three options: -2 leaves one, 2 gives five and -3 leaves none.
    int optionCount;
    // Added with turnChance to a base of one offer: 1 and 1 give three offers, while -3 and 1 give
    // none.
    int gameChance;
    int turnChance;
    bool forced;
    bool insure;
    std::vector<int> optionCounts;  // one per request shown
    // Whether the insurance is still in the config afterwards. It is used up only by an offer that
    // has options to draw.
    bool insureLeft;
};

void PrintTo(const TurnDealCase& c, std::ostream* os) {
    *os << c.name;
}

class DealerTurnDeal : public DealerTest, public ::testing::WithParamInterface<TurnDealCase> {};

TEST_P(DealerTurnDeal, QueuesTheRightRequests) {
    const TurnDealCase& c = GetParam();
    Start();
    auto& cfg = TheDealer().Cfg;
    cfg.pass = c.pass;
    cfg.optionCount = c.optionCount;
    cfg.gameChance = c.gameChance;
    cfg.turnChance = c.turnChance;
    cfg.forced = c.forced;
    const RarityWeights insurance = WeightScale::Parse({0, 0, 1, 0});
    // Left unset in the other cases, so that the offers there must carry no option weights.
    if (c.insure) cfg.insureOneMarkRarity = insurance;

    RunRoutine(TheDealer().ProcessTurnDeal(), "TurnDeal");

    ASSERT_EQ(chooser.shown.size(), c.optionCounts.size());
    // A pass, or an option count that falls to zero, yields one empty request. With a pass that
    // holds whatever the chances are, even -5.
    const bool empty = c.pass || c.optionCount + 3 <= 0;
    for (size_t i = 0; i < chooser.shown.size(); ++i) {
        SCOPED_TRACE(i);
        const DealRequest& q = chooser.shown[i];
        EXPECT_EQ(q.symbolType, SymbolType::Mark);
        EXPECT_EQ(q.optionCount, c.optionCounts[i]);
        // An empty offer is never forced, even when the config asks for it.
        EXPECT_EQ(q.forced, !empty && c.forced);
        ASSERT_TRUE(q.options);
        // Only the first offer carries the insurance; further offers of the same turn use the
        // current weights.
        const bool insured = c.insure && !empty && i == 0;
        ASSERT_EQ(q.optionWeights.has_value(), insured);
        if (insured) {
            ASSERT_EQ(q.optionWeights->size(), 1u);
            EXPECT_EQ(ScalesOf(q.optionWeights->front()), ScalesOf(insurance));
            ASSERT_FALSE(q.options->empty());
            // The insurance puts all its weight on rarity 3, so the first option must have that
            // rarity.
            EXPECT_EQ(RarityOf(q.options->front()), 3);
        }
        // An upper bound only, because too few marks may be available. The clamp keeps a negative
        // count from turning into a huge size_t.
        EXPECT_LE(q.options->size(), static_cast<size_t>(std::max(q.optionCount, 0)));
    }
    EXPECT_EQ(cfg.insureOneMarkRarity.has_value(), c.insureLeft);
    // Every request that was shown must also have left the queue.
    EXPECT_TRUE(TheDealer().Requests().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DealerTurnDeal,
    ::testing::Values(
        TurnDealCase{"Plain", false, 0, 0, 0, false, false, {3}, false},
        TurnDealCase{"Passed", true, 0, 0, 0, true, false, {0}, false},
        TurnDealCase{"PassKeepsTheInsurance", true, 0, 1, 0, true, true, {0}, true},
        TurnDealCase{"NoOptionsLeft", false, -3, 0, 0, true, false, {0}, false},
        TurnDealCase{"OneOptionLeft", false, -2, 0, 0, false, false, {1}, false},
        TurnDealCase{"MoreOptionsForced", false, 2, 0, 0, true, false, {5}, false},
        TurnDealCase{"ChancesAddOffers", false, 0, 1, 1, false, true, {3, 3, 3}, false},
        TurnDealCase{"NoOffersAtAll", false, 0, -1, 0, false, true, {}, true},
        TurnDealCase{"NegativeTotal", false, 0, -3, 1, false, false, {}, false},
        TurnDealCase{"PassedDespiteNegativeChances", true, 0, -5, 0, false, false, {0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DealerTest, APickJoinsTheBoardAndIsBookedOnce) {
    Start();
    chooser.pickFirst = true;
    TheDealer().Cfg.insureOneMarkRarity = WeightScale::Parse({0, 0, 0, 1});
    RunRoutine(TheDealer().ProcessTurnDeal(), "TurnDeal");
    // The first deal used up the insurance, so it is set again to force a second R4.
    TheDealer().Cfg.insureOneMarkRarity = WeightScale::Parse({0, 0, 0, 1});
    RunRoutine(TheDealer().ProcessTurnDeal(), "TurnDeal");
    ASSERT_EQ(chooser.shown.size(), 2u);
    EXPECT_EQ(CountOnBoard(R4), 2);
    // Two copies of R4 are on the board by now, but the book must list its id a single time and as
    // not yet visited.
    int booked = 0;
    for (const auto& b : ArchiveManager::Archive().bookedSymbols)
        if (b.id == R4) {
            ++booked;
            EXPECT_FALSE(b.visit);
        }
    EXPECT_EQ(booked, 1);
}

// The offer after a task's last spin.

struct FirstDealCase {
    const char* name;
    std::string firstRare;
    // Needs at least three entries, since the test reads one for each option list.
    std::vector<int> rarities;  // of the lists, in order
    // Can be shorter than three, because an option whose rarity has run out is left out.
    std::vector<int> options;
};

void PrintTo(const FirstDealCase& c, std::ostream* os) {
    *os << c.name;
}

class DealerFirstTurnDeal : public DealerTest,
                            public ::testing::WithParamInterface<FirstDealCase> {};

TEST_P(DealerFirstTurnDeal, UsesTheTasksRaritiesInOrder) {
    const FirstDealCase& c = GetParam();
    // The task row has to be registered before Start begins the session.
    tables.Task(101, 1, 0, 3, 5, 1, 1, 1, c.firstRare);
    Start();
    Controller().TaskId = 101;
    RunRoutine(TheDealer().ProcessFirstTurnDeal(), "FirstTurnDeal");
    ASSERT_EQ(chooser.shown.size(), 1u);
    const DealRequest& q = chooser.shown[0];
    EXPECT_EQ(q.symbolType, SymbolType::Mark);
    EXPECT_EQ(q.optionCount, 3);
    EXPECT_FALSE(q.forced);
    ASSERT_TRUE(q.optionWeights);
    ASSERT_EQ(q.optionWeights->size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // Each expected list puts all weight on one rarity, so rarity 3 becomes 0, 0, 1, 0.
        Scales want(4, 0.0);
        want[c.rarities[i] - 1] = 1.0;
        EXPECT_EQ(ScalesOf((*q.optionWeights)[i]), want) << "list " << i;
    }
    EXPECT_EQ(*q.options, c.options);
}

// R1b is available too, so the cases that expect R1a also pin which rarity-1 mark is drawn with
// the default seed of Start.
INSTANTIATE_TEST_SUITE_P(
    Cases, DealerFirstTurnDeal,
    ::testing::Values(FirstDealCase{"Ascending", "1,2,3", {1, 2, 3}, {R1a, R2, R3}},
                      FirstDealCase{"AnyOrder", "3,1,4", {3, 1, 4}, {R3, R1a, R4}},
                      // The only rarity-4 mark is taken, so the second option stays empty.
                      FirstDealCase{"OnlyThreeUsed", "4,4,2,1", {4, 4, 2}, {R4, R2}}),
    [](const auto& info) { return std::string(info.param.name); });

// Persistence.

TEST_F(DealerTest, SavedTextReflectsTheRecordsWithNullLists) {
    Start();
    // Enqueued without building options, which is why its options are expected as null in the
    // text.
    TheDealer().Enqueue(Request(SymbolType::Item, 3));
    const std::string text = SaveText(TheDealer());
    auto tree = nlohmann::ordered_json::parse(text);
    // ordered_json keeps the keys in the order of the text, so these comparisons check the field
    // order as well as the names.
    auto keys = [](const nlohmann::ordered_json& o) {
        std::vector<std::string> out;
        for (auto& [k, v] : o.items()) out.push_back(k);
        return out;
    };
    EXPECT_EQ(keys(tree), (std::vector<std::string>{"cfg", "req"}));
    EXPECT_EQ(keys(tree["cfg"]),
              (std::vector<std::string>{"gameWeights", "gameChance", "insureOneMarkRarity", "pass",
                                        "forced", "turnWeights", "turnChance", "optionCount"}));
    EXPECT_TRUE(tree["cfg"]["insureOneMarkRarity"].is_null());
    ASSERT_EQ(tree["cfg"]["gameWeights"].size(), 3u);
    // Index 2 of a fresh list is rarity 3 with the neutral factor 1.
    EXPECT_EQ(tree["cfg"]["gameWeights"][0][2],
              (nlohmann::ordered_json{{"rarity", 3}, {"scale", 1.0}}));
    ASSERT_EQ(tree["req"].size(), 1u);
    EXPECT_EQ(keys(tree["req"][0]),
              (std::vector<std::string>{"symbolType", "forced", "optionCount", "includes",
                                        "excludes", "optionWeights", "options", "result"}));
    EXPECT_EQ(tree["req"][0]["symbolType"], 2);
    // Searches the raw text, because unset lists must be written out as null and without spaces,
    // not omitted.
    EXPECT_NE(text.find("\"includes\":null,\"excludes\":null,\"optionWeights\":null,"
                        "\"options\":null,\"result\":0"),
              std::string::npos)
        << text;
}

TEST_F(DealerTest, SaveAndLoadRestoreTheConfigAndTheQueue) {
    Start();
    auto& cfg = TheDealer().Cfg;
    cfg.gameChance = 2;
    cfg.insureOneMarkRarity = WeightScale::Parse({0, 1, 0, 0});
    cfg.pass = true;
    cfg.forced = true;
    cfg.turnChance = 1;
    cfg.optionCount = -1;
    // 2.5 and 0.25 are exact in both float and double, so rounding cannot blur the comparison.
    cfg.gameWeights[1][2].scale = 2.5;
    cfg.turnWeights[0][3].scale = 0.25;
    DealRequest shown =
        Weighted(Excluding(Including(Request(SymbolType::Mark, 4), {R1a, R2}), {R3}),
                 {WeightScale::Parse({1, 2})});
    shown.forced = true;
    shown.options = std::vector<int>{R2, R1a};
    TheDealer().Enqueue(shown);
    TheDealer().Enqueue(Request(SymbolType::Essence, 3));
    // Taken as a JSON value, so the later Init and load cannot alter it through the config
    // reference.
    const nlohmann::ordered_json cfgBefore = cfg;
    std::vector<nlohmann::ordered_json> queueBefore;
    // The queue holds pointers, so each request is dereferenced to compare contents rather than
    // addresses.
    for (const auto& q : TheDealer().Requests()) queueBefore.push_back(*q);
    const std::string text = SaveText(TheDealer());

    TheDealer().Init();
    // The extra request shows that loading replaces the queue: if it appended, three requests
    // would remain instead of two.
    TheDealer().Enqueue(Request(SymbolType::Mark, 9));
    LoadText(text, TheDealer());

    EXPECT_EQ(nlohmann::ordered_json(TheDealer().Cfg), cfgBefore);
    std::vector<nlohmann::ordered_json> queueAfter;
    for (const auto& q : TheDealer().Requests()) queueAfter.push_back(*q);
    EXPECT_EQ(queueAfter, queueBefore);
    // The stored offer comes back with the options it was showing.
    ASSERT_EQ(TheDealer().Requests().size(), 2u);
    // The order R2, R1a must survive, which shows that loading does not draw the options again.
    EXPECT_EQ(*TheDealer().Requests().front()->options, (std::vector<int>{R2, R1a}));
    EXPECT_FALSE(TheDealer().Requests().back()->options.has_value());
    EXPECT_EQ(SaveText(TheDealer()), text);
}

TEST_F(DealerTest, TheKeptConfigTextFollowsEveryChangeOfTheConfig) {
    using Change = std::function<void(Dealer::Config&)>;
    // Each entry changes one part of the config, so a part that the saved text fails to follow is
    // reported by name.
    const std::vector<std::pair<const char*, Change>> changes{
        {"scale", [](auto& c) { c.gameWeights[2][1].scale = 0.5; }},
        {"negative zero", [](auto& c) { c.turnWeights[1][3].scale = -0.0; }},
        {"rarity", [](auto& c) { c.turnWeights[0][0].rarity = 4; }},
        {"list length", [](auto& c) { c.gameWeights[0].pop_back(); }},
        {"insurance",
         [](auto& c) {
             c.insureOneMarkRarity = WeightScale::Parse({0, 1});
         }},
        {"pass", [](auto& c) { c.pass = !c.pass; }},
        {"chance", [](auto& c) { c.turnChance += 1; }},
    };
    Start();
    // Fixes the sign of this zero for the negative zero case. Since -0.0 equals 0.0, a comparison
    // by value would miss that change.
    TheDealer().Cfg.turnWeights[1][3].scale = 0.0;
    const Dealer::Config fresh = TheDealer().Cfg;
    for (const auto& [name, change] : changes) {
        // Starts each change from the same config, so that earlier changes cannot hide a missed
        // one.
        TheDealer().Cfg = fresh;
        const std::string before = SaveText(TheDealer());
        change(TheDealer().Cfg);
        const std::string after = SaveText(TheDealer());
        EXPECT_NE(after, before) << name;
        // Parsed zeros compare equal whatever their sign, so the negative zero case relies on the
        // text comparison above.
        EXPECT_EQ(nlohmann::ordered_json::parse(after)["cfg"],
                  nlohmann::ordered_json(TheDealer().Cfg))
            << name;
        EXPECT_EQ(SaveText(TheDealer()), after) << name << ": saved again unchanged";
    }
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
