/*
 * Plays one run to its end by stepping the shared scheduler in a plain loop, with screens that
 * answer at once in place of a window. Play resets the process-wide state, installs the screens,
 * builds the session, then presses spin whenever the controller waits and advances a frame.
 * Meanwhile the screens' callbacks note wins, losses and picks for the result. Since scheduler,
 * archive and random source are shared, runs must not overlap.
 */
#include "core/HeadlessRun.h"

#include <set>
#include <stdexcept>

#include "core/Draws.h"
#include "core/GameSession.h"
#include "core/Tables.h"
#include "data/LevelTable.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Scheduler.h"
#include "save/ArchiveManager.h"

namespace com::ostrune::fennicrest {

namespace {

// The look-ahead's draws come from a stream apart from the game's own.
constexpr uint64_t LookAheadSeedMix = 0x9e3779b97f4a7c15ULL;

// Headless screens that also keep the run's score.
class ScoringScreens : public HeadlessScreens {
  public:
    int tasksPaid = 0;
    int endlessTasks = 0;
    bool won = false;
    bool ended = false;
    int revivals = 0;
    std::vector<int> picks;
    std::vector<HeadlessRun::Result::Payment> payments;

    void OnTaskEnd() override { _lost = _counted = false; }
    void OnSymbolPick(const std::vector<int>& options, int result) override {
        picks.push_back(result);
    }
    void OnRevival() override { ++revivals; }
    void OnLevelEnd(const std::string& why) override { ended = true; }
    // The win is noted before the base class answers, because that answer may carry the run on.
    // Setting _counted keeps the Reward step from counting the same task twice.
    void Popup(bool win, std::function<void(bool)> choose) override {
        if (win) {
            won = true;
            ++tasksPaid;
            _counted = true;
        } else {
            _lost = true;
        }
        HeadlessScreens::Popup(win, std::move(choose));
    }
    // The reward popup follows every task end that goes on.
    Routine ProcessPopUp(State st) override {
        if (st == State::TaskEnd) {
            const auto& controller = GameController::Instance();
            if (const auto* task = controller.GetCurrentTask())
                payments.push_back({task->id, controller.Money, task->goal});
        }
        // Popup has already counted a winning task, and a revived loss was not paid, so neither
        // adds anything here. The first task after a win raises tasksPaid from, say, 3 to 4 and
        // endlessTasks from 0 to 1.
        if (st == State::Reward) {
            if (!_lost && !_counted) {
                ++tasksPaid;
                if (won) ++endlessTasks;
            }
        }
        co_return;
    }

  private:
    bool _lost = false;
    bool _counted = false;
};

// Unlocks every level up to the chosen one, as a player who reached it has.
void UnlockUpTo(int level) {
    auto& unlocked = ArchiveManager::Archive().unlockLevels;
    for (const auto& row : Table<LevelTable>().Table) {
        // Rows are taken in table order up to and including the chosen one. A level absent from
        // the table would unlock every row, so Play looks it up first.
        if (!Extensions::Contains(unlocked, row.id)) unlocked.push_back(row.id);
        if (row.id == level) break;
    }
}

}  // namespace

HeadlessRun::Result HeadlessRun::Play(const Options& options) {
    Scheduler& scheduler = Scheduler::Instance();
    // A routine or error left by an earlier run would otherwise be stepped, or thrown, in this
    // run's first frame.
    scheduler.StopAll();
    scheduler.ClearLastError();
    ArchiveManager::Shutdown();
    ArchiveManager::Initialize(options.dataDir);
    if (options.deferArchiveText && !options.dataDir) ArchiveManager::SetDeferredText(true);
    Preferences::Instance().SetInt("ShowAnimation", 0);
    EngineRandom::Instance().Seed(options.seed);

    auto& ar = ArchiveManager::Archive();
    if (options.resume) {
        if (!ar.playing) throw std::runtime_error("the archive holds no run in progress");
    } else {
        // What the menu does when a level is chosen.
        if (!Table<LevelTable>().Find(options.level))
            throw std::runtime_error("level " + std::to_string(options.level) +
                                     " is not in the level table");
        UnlockUpTo(options.level);
        ar.level = options.level;
        ar.playing = false;
        ArchiveManager::Save();
    }

    // Declared outside the session's block, so that the screens outlive the game calling them and
    // their counts can still be read afterwards.
    ScoringScreens screens;
    screens.Policy = options.policy;
    screens.Endless = options.endless > 0;
    screens.Install();

    Result result;
    int stepSaves = 0;
    bool stopped = false;
    {
        GameSession session;
        // Made after the session, so that it goes before it.
        std::optional<ExpertPlayer> expert;
        if (options.player) {
            screens.Player = options.player;
        } else if (options.policy == ChoosePolicy::Expert) {
            expert.emplace(options.seed ^ LookAheadSeedMix, options.lookAhead);
            screens.Player = &*expert;
        }
        // With stopAfterSteps at 3, the third save sets the flag and the throw leaves the routine
        // right there; the loop then ends on the flag. At 0 the saves are not even counted.
        session.Controller.StepSaved = [&](int) {
            if (options.stopAfterSteps > 0 && ++stepSaves >= options.stopAfterSteps) {
                stopped = true;
                throw RoutineAbort("stopped after " + std::to_string(stepSaves) + " steps");
            }
        };
        session.Start();
        result.level = ArchiveManager::Archive().level;
        if (const auto* task = session.Controller.GetCurrentTask()) result.level = task->level;
        for (int frame = 0; frame < options.maxFrames; ++frame) {
            if (stopped || screens.ended || scheduler.Idle()) break;
            if (options.endless > 0 && screens.endlessTasks >= options.endless) break;
            if (session.Controller.WaitingForSpin()) {
                if (screens.Player) screens.Player->BetweenSpins();
                session.Controller.Spin();
                ++result.spins;
            }
            scheduler.Advance(1.0 / 60.0);
            if (auto& error = scheduler.LastError()) throw std::runtime_error(error->Message);
        }
        result.money = session.Controller.Money;
        // The set makes owned unique and ascending, while marks counts duplicates: ids 1005, 1002,
        // 1005 and 1 give marks 3 and owned 1, 1002, 1005.
        std::set<int> owned;
        for (const auto& s : session.Slot.Symbols) {
            if (s->IsMark() && s->DataID > 1000) ++result.marks;
            owned.insert(s->DataID);
        }
        result.owned.assign(owned.begin(), owned.end());
        if (expert) {
            result.expert = expert->Done();
            result.decisions = expert->Decisions();
        }
        // The expert dies with this block but the screens do not, so their pointer to it must go
        // first.
        screens.Player = nullptr;
        // The archive as the run left it, while its game is still there to write.
        ArchiveManager::SetDeferredText(false);
        scheduler.StopAll();
    }
    result.tasks = screens.tasksPaid;
    result.picks = std::move(screens.picks);
    result.payments = std::move(screens.payments);
    result.revivals = screens.revivals;
    // Being stopped outranks a win, and a win outranks a later loss in endless play. With no flag
    // set, the frames ran out or the scheduler fell idle.
    if (stopped)
        result.outcome = "stopped";
    else if (screens.won)
        result.outcome = "win";
    else if (screens.ended)
        result.outcome = "fail";
    else
        result.outcome = "stopped";
    return result;
}

}  // namespace com::ostrune::fennicrest
