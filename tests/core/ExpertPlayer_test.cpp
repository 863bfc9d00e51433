/*
 * Checks that looking ahead leaves no trace on a real run and that expert play is repeatable. One
 * test plays each seed twice, once plainly and once with a player that probes at its decisions but
 * answers as greedy does, then compares the results. The other compares two expert runs of one
 * seed with each other and with a greedy run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CoreTestSupport.h"
#include "core/ExpertPlayer.h"
#include "core/GameController.h"
#include "core/GameSlot.h"
#include "core/HeadlessRun.h"
#include "core/LookAhead.h"
#include "data/GameTables.h"
#include "engine/Random.h"
#include "save/ArchiveManager.h"

namespace com::ostrune::fennicrest::testing {
namespace {

// Serialises the controller to text, so that two moments of a run can be compared as strings.
std::string RunState() {
    std::string text;
    JsonTextWriter js(text);
    JsonStreamWriter w(js);
    w.Property(nullptr, GameController::Instance());
    return text;
}

// Plays as greedy, but looks ahead at every decision (an option taken, a symbol removed) and
// checks that the run, its archive record and its generator are as they were afterwards.
class CheckingPlayer : public IHeadlessPlayer {
  public:
    LookAhead look{5, {2, 4}};
    int checks = 0;
    // Collected rather than asserted, because the probes run deep inside a game; the test reads
    // them once the run is over.
    std::vector<std::string> faults;

    int ChooseOffer(DealRequest& request, const std::function<void(DealRequest&)>&) override {
        const auto& options = request.options.value_or(std::vector<int>{});
        if (!options.empty()) {
            int id = options.front();
            // Tries the first option, which need not be the one greedy takes; the probe must be
            // undone either way.
            LookAround([id] { GameSlot::Instance().AddSymbol(id, 0, true); });
        }
        // The answer comes from the greedy policy itself, so any difference from the plain run is
        // due to the probes.
        HeadlessScreens greedy;
        greedy.Policy = ChoosePolicy::Greedy;
        return greedy.PickOption(request);
    }
    void BetweenSpins() override {
        LookAround([] {
            auto& slot = GameSlot::Instance();
            for (const auto& s : slot.Symbols)
                if (s->IsMark() && s->DataID != GameSlot::LockID) {
                    // Removing changes the list being iterated, so the loop must be left straight
                    // after it.
                    slot.Remove(s->InstID, false, nullptr);
                    return;
                }
        });
    }

  private:
    void LookAround(const std::function<void()>& act) {
        const std::string state = RunState();
        const auto booked = ArchiveManager::Archive().bookedSymbols.size();
        // A copy of the generator, so that drawing from it later does not advance the live one.
        EngineRandom before = EngineRandom::Instance();
        look.Capture();
        look.Evaluate(act);
        // An action that does nothing must leave the run untouched as well.
        look.Evaluate([] {});
        ++checks;
        if (RunState() != state) faults.push_back("the run's state changed");
        if (ArchiveManager::Archive().bookedSymbols.size() != booked)
            faults.push_back("the book changed");
        EngineRandom after = EngineRandom::Instance();
        // Equal generator states give the same next number, so differing numbers show that a probe
        // consumed draws.
        if (before.Range(0, 1 << 30) != after.Range(0, 1 << 30))
            faults.push_back("the generator moved");
    }
};

class ExpertRuns : public ::testing::Test {
  protected:
    void SetUp() override {
        GameTables::Instance().LoadFromDirectory(GameTables::DefaultTablesDir());
    }
    void TearDown() override {
        ArchiveManager::Shutdown();
        ForgetScreens();
    }
    static HeadlessRun::Options Options(uint64_t seed, ChoosePolicy policy) {
        HeadlessRun::Options o;
        o.seed = seed;
        o.policy = policy;
        o.lookAhead = {2, 3};
        return o;
    }
};

TEST_F(ExpertRuns, LookingAheadLeavesTheRunAsAPlayerWhoDidNotLookWouldHaveIt) {
    for (uint64_t seed : {3, 8}) {
        HeadlessRun::Result greedy = HeadlessRun::Play(Options(seed, ChoosePolicy::Greedy));
        CheckingPlayer player;
        HeadlessRun::Options o = Options(seed, ChoosePolicy::Greedy);
        // The options only point to the player, which has to outlive the call to Play.
        o.player = &player;
        HeadlessRun::Result looked = HeadlessRun::Play(o);
        // Guards against a run that passes merely because it hardly probed.
        EXPECT_GT(player.checks, 40);
        // gtest evaluates the message only on failure, when the list has a first element.
        EXPECT_TRUE(player.faults.empty()) << player.faults.front();
        EXPECT_EQ(looked.outcome, greedy.outcome) << "seed " << seed;
        EXPECT_EQ(looked.spins, greedy.spins);
        EXPECT_EQ(looked.money, greedy.money);
        EXPECT_EQ(looked.picks, greedy.picks);
        EXPECT_EQ(looked.owned, greedy.owned);
    }
}

TEST_F(ExpertRuns, TheSameSeedPlaysTheSameExpertRun) {
    HeadlessRun::Result a = HeadlessRun::Play(Options(4, ChoosePolicy::Expert));
    HeadlessRun::Result b = HeadlessRun::Play(Options(4, ChoosePolicy::Expert));
    HeadlessRun::Result greedy = HeadlessRun::Play(Options(4, ChoosePolicy::Greedy));
    EXPECT_EQ(a.outcome, b.outcome);
    EXPECT_EQ(a.money, b.money);
    EXPECT_EQ(a.picks, b.picks);
    // Both reports must exist before the lines below dereference them.
    ASSERT_TRUE(a.expert && b.expert);
    EXPECT_EQ(a.expert->rerolls.count, b.expert->rerolls.count);
    EXPECT_EQ(a.expert->removed.size(), b.expert->removed.size());
    EXPECT_GT(a.decisions, a.spins);
    // It decides for itself: it does not pick what greedy picks.
    EXPECT_NE(a.picks, greedy.picks);
    EXPECT_FALSE(greedy.expert);
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
