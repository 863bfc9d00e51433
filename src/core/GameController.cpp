/*
 * Drives a run as a resumable state machine: ProcessGameLoop reads Step, awaits the routine for
 * that state, and Step moves on through SaveStep, which stores the archive. A spin goes from the
 * press to the resolved board and its wishes, then to an offer; after a task's last spin the goal
 * is paid, and a new task, a repeat or the end of the run follows. Init sets the defaults that
 * OnLoad then overwrites and checks against the tables, so it has to come before a load.
 */
#include "core/GameController.h"

#include <spdlog/spdlog.h>
#include <cassert>
#include <cmath>
#include <utility>

#include "core/Dealer.h"
#include "core/Draws.h"
#include "core/GameDeck.h"
#include "core/GameSlot.h"
#include "core/PlayScreens.h"
#include "core/Tables.h"
#include "core/ValueCalculator.h"
#include "core/WishList.h"
#include "data/LevelTable.h"
#include "engine/Preferences.h"
#include "engine/Scheduler.h"
#include "save/ArchiveManager.h"
#include "save/JsonRecord.h"
#include "save/JsonStreamReader.h"
#include "save/JsonStreamWriter.h"

namespace com::ostrune::fennicrest {

namespace {
// Caps the wish executions of one ProcessWish call, so wishes that keep raising new ones still
// come to an end. Together with the limit below, a call makes at most 12 + 19 * 11 = 221 gather
// passes.
constexpr int MaxExecutions = 20;
constexpr int MaxPassesPerExecution = 10;
PlayScreens& Screens() {
    return PlayScreens::Current();
}
// The options' switches: on exactly when the stored value is 1.
bool ShowAnimation() {
    // With nothing stored the default of 1 turns animation on; a stored 2 counts as off.
    return Preferences::Instance().GetInt("ShowAnimation", 1) == 1;
}
}  // namespace

// Needs a live GameSession, which sets the instance and clears it again. Callers that may run
// without one can test InstancePtr instead.
GameController& GameController::Instance() {
    assert(_instance && "GameController used outside a game session");
    return *_instance;
}

void GameController::Init() {
    // Everything a run stores starts over: a new run after a failed load must not inherit the
    // money, turn or step of the damaged one.
    Money = 0;
    TurnMoney = 0;
    TokenRemove = 0;
    TokenReroll = 0;
    TokenRevival = 1;
    Turn = 0;
    Step = TaskBegin;
    _runEnded = false;
    auto& ar = ArchiveManager::Archive();
    // An archive marked as playing leaves TaskId alone here, because the load that follows brings
    // the stored one. Otherwise the run starts at the first task of the chosen level, or at task 0
    // when the table is empty.
    if (!ar.playing) {
        const auto& tasks = Table<TaskTable>();
        const auto* first = tasks.FirstOfLevel(ar.level);
        // A level the tables do not hold (or none chosen): the first level's run.
        if (!first && !tasks.Table.empty()) {
            first = &tasks.Table.front();
            ar.level = first->level;
        }
        TaskId = first ? first->id : 0;
    }
    ApplyAccelerate();
}

void GameController::ApplyAccelerate() {
    Scheduler::Instance().ApplyAccelerate(Preferences::Instance().GetInt("Accelerate", 0) == 1);
}

// Call this after the load: it takes the stored play time as the base to which UpdateTraceInfo
// adds the time since entry.
void GameController::EnterLevel(double realTimeNow) {
    _lastLevelTime = ArchiveManager::Archive().levelTraceInfo.levelTime;
    _levellEnterTime = static_cast<int>(realTimeNow);
}

void GameController::StartRoutine(Routine r, std::string name) {
    _routines.Start(std::move(r), std::move(name));
}

// Step is set before the save so that the archive names the state to resume at. The counter lets
// GameSession::ProcessRun see whether a resumed run got as far as storing a step of its own; if it
// did, a later failure no longer drops the stored run.
void GameController::SaveStep(int step) {
    Step = step;
    ++_stepSaves;
    ArchiveManager::Save();
    if (StepSaved) StepSaved(step);
}

// The wait object exists only while ProcessSpinPress awaits it, so a press at any other moment is
// dropped and not queued.
void GameController::Spin() {
    if (_waitSpin) _waitSpin->Finish();
}

const TaskTable::Data* GameController::GetCurrentTask() const {
    return Table<TaskTable>().Find(TaskId);
}

const TaskTable::Data* GameController::GetFinalTask() const {
    const auto* task = GetCurrentTask();
    return task ? Table<TaskTable>().FinalOfLevel(task->level) : nullptr;
}

// Unlocks the level that follows in table order, which need not be the next number. True means it
// was newly added; an unknown level, the last level and an already unlocked successor all give
// false.
bool GameController::TryUnlockLevel(int currentLevel) {
    const auto& levels = Table<LevelTable>().Table;
    for (size_t i = 0; i < levels.size(); ++i) {
        if (levels[i].id != currentLevel) continue;
        if (i + 1 >= levels.size()) return false;
        int next = levels[i + 1].id;
        auto& unlocked = ArchiveManager::Archive().unlockLevels;
        if (Extensions::Contains(unlocked, next)) return false;
        unlocked.push_back(next);
        Screens().Analytics->OnUnlockLevel(std::to_string(next));
        return true;
    }
    return false;
}

// Refreshes the archive's own record and returns a reference into it, so use the result at once:
// replacing the archive's record makes it stale.
LevelTraceInfo& GameController::UpdateTraceInfo() {
    auto& trace = ArchiveManager::Archive().levelTraceInfo;
    trace.coin = Money;
    float now = static_cast<float>(Scheduler::Instance().RealTime());
    // For example, 100 seconds stored, entry at 50 and now at 80.5 give 130 after truncation.
    trace.levelTime = static_cast<int>(now + _lastLevelTime - _levellEnterTime);
    int marks = 0;
    for (const auto& s : std::as_const(GameSlot::Instance().Symbols))
        if (s->IsMark() && s->DataID > 1000) ++marks;
    trace.nMark = marks;
    trace.taskId = TaskId;
    trace.tokenRemove = TokenRemove;
    trace.tokenReroll = TokenReroll;
    return trace;
}

// Alternates gathering and executing until a gather and the execution after it leave the list
// unchanged. Starting with IsDirty set guarantees at least one pass, and so at least one execution
// and one board refresh.
Routine GameController::ProcessWish(std::function<void()> wishGather, bool animate) {
    auto& wishes = WishList::Instance();
    wishes.IsDirty = true;
    int valueLoops = 0;
    int slotLoops = 0;
    while (wishes.IsDirty && slotLoops < MaxExecutions) {
        wishes.IsDirty = false;
        wishGather();
        if (animate) {
            // The flag is put back after the animation, so that only the gather decides whether
            // another pass is due, whatever touches the list during the wait.
            bool dirty = wishes.IsDirty;
            co_await Screens().Slot->ProcessAnim();
            wishes.IsDirty = dirty;
        }
        // Wishes are executed once a pass raises nothing new, or by force when the count exceeds
        // 10. That is the twelfth pass at first (counts 0 to 11) and the eleventh later on,
        // because the reset to 0 is followed by the increment below.
        if (valueLoops > MaxPassesPerExecution || !wishes.IsDirty) {
            valueLoops = 0;
            GameSlot::Instance().ExecuteWish();
            Screens().Slot->Bind();
            slotLoops += 1;
        }
        valueLoops += 1;
    }
    // Coin wishes wait until the board has settled and are carried out once, before Clear empties
    // the list.
    ValueCalculator::Instance().ExecuteCoinWish();
    wishes.Clear();
    co_await Screens().Slot->ProcessCollectCoin();
}

Routine GameController::ProcessTaskBegin() {
    GameSlot::Instance().OnTaskBegin();
    // Task ids ending in 01 open a level: 301 shows the level popup, 302 goes straight to the
    // review.
    if (TaskId % 100 == 1) {
        Screens().Analytics->OnLevelBegin();
        co_await Screens().Task->ProcessPopUp(IPanelTask::State::LevelBegin);
    }
    Screens().Analytics->OnTaskBegin();
    co_await Screens().Task->ProcessPopUp(IPanelTask::State::Review);
    SaveStep(WaitSpin);
}

Routine GameController::ProcessSpinPress() {
    SaveStep(WaitSpin);
    co_await Screens().Tutorial->ProcessStep1();
    // Created only after the first tutorial step has finished, so presses during that step do not
    // count as a spin.
    _waitSpin = std::make_shared<CallbackYield>();
    co_await _waitSpin;
    _waitSpin.reset();
    co_await Screens().Tutorial->ProcessStep2();
    // The board is spun before Placed is saved. A run stopped during the reels or wishes therefore
    // resumes with this board and resolves it, without asking for another press.
    GameSlot::Instance().Spin();
    Screens().Tutorial->OnStep5SetXY();
    SaveStep(Placed);
}

// Saves nothing itself: Step stays at Placed until the loop has counted the turn, so an
// interrupted resolution starts again from the stored board.
Routine GameController::ProcessResolveSpin() {
    auto& slot = GameSlot::Instance();
    Dealer::Instance().ResetTurn();
    slot.OnTurnBegin();
    Screens().Slot->Bind();
    const bool animate = ShowAnimation();
    if (animate) co_await Screens().Slot->ProcessSpin();
    co_await Screens().Tutorial->ProcessStep5();
    slot.OnSpin();
    // Built before the co_await: GCC 12 destroys a closure argument of a co_await twice.
    Routine wishes = ProcessWish([&slot] { slot.OnSpinWish(); }, animate);
    co_await std::move(wishes);
    slot.OnSpinEnd();
    co_await Screens().Coin->ProcessGatherTurnMoney();
}

// Settles the finished task, then ends the run or moves it on. Its own saves come only in endRun
// and at the very end, so the payment, tokens and next task are stored together.
Routine GameController::ProcessTaskEnd() {
    const TaskTable::Data* tsk = GetCurrentTask();
    if (!tsk)
        throw std::runtime_error("task " + std::to_string(TaskId) + " is not in the task table");
    // The archive's record is asked for where it is used, never held across a wait: a reset
    // while a popup waits (a logout) replaces it.
    co_await Screens().Task->ProcessPopUp(IPanelTask::State::TaskEnd);
    Screens().Analytics->OnTaskEnd();
    Money -= tsk->goal;
    TokenRemove += tsk->remove;
    TokenReroll += tsk->reroll;
    const TaskTable::Data* final = GetFinalTask();
    // The popups that follow read the money after the payment, and the player sees it go.
    co_await Screens().Coin->ProcessPay(tsk->goal);
    Screens().Slot->Bind();

    // _runEnded is what makes the loop return; Step is still TaskDeal, and without the flag the
    // task would be settled a second time. Saving with playing off makes the next Init pick a
    // starting task.
    auto endRun = [&](const char* reason) {
        _runEnded = true;
        ArchiveManager::Archive().playing = false;
        ArchiveManager::Save();
        Screens().Analytics->OnLevelEnd(reason);
        Screens().Scenes->LoadScene("menu");
    };

    // Tested after the payment: 120 against a goal of 150 leaves -30 and fails, while exactly 150
    // leaves 0 and passes. It comes before the final-task test, so an unpaid final task is a loss.
    if (Money < 0) {
        // The popup's callback shares ownership of the wait object, so the object lives as long as
        // either side needs it.
        auto choose = std::make_shared<CallbackYieldT<bool>>();
        Screens().Win->Popup(false, [choose](bool on) { choose->Finish(on); });
        co_await choose;
        if (!choose->Result) {
            endRun("fail");
            co_return;
        }
        Screens().Analytics->OnRevival();
    } else if (tsk == final) {
        auto choose = std::make_shared<CallbackYieldT<bool>>();
        Screens().Win->Popup(true, [choose](bool on) { choose->Finish(on); });
        co_await choose;
        // Done before the answer is looked at, so the next level is unlocked whether the player
        // leaves or plays on.
        bool unlocked = TryUnlockLevel(tsk->level);
        if (unlocked) ArchiveManager::Archive().level = -1;
        if (!choose->Result) {
            endRun("win");
            co_return;
        }
        ArchiveManager::Archive().levelTraceInfo.endless = 1;
    }
    co_await Screens().Task->ProcessPopUp(IPanelTask::State::Reward);
    // A repeating task keeps its TaskId, and the trace's turn count runs on across the repeats;
    // moving to another task resets that count.
    if (tsk->end != TaskTable::EndRepeat) {
        const TaskTable::Data* next = Table<TaskTable>().Next(tsk->id);
        if (!next) throw std::runtime_error("no task follows task " + std::to_string(tsk->id));
        TaskId = next->id;
        ArchiveManager::Archive().levelTraceInfo.turn = 0;
    }
    // Must be cleared before the save: CheckRestoredRun rejects TaskBegin with a turn that has
    // already reached the task's spins.
    Turn = 0;
    Screens().Coin->Bind();
    Screens().Slot->Bind();
    SaveStep(TaskBegin);
}

// Runs until a task end sets _runEnded or an exception leaves it. Each case has to change Step, or
// the same state would run again.
Routine GameController::ProcessGameLoop() {
    co_await NextFrame{};
    Screens().Tutorial->Init(TaskId, Turn, Step);
    co_await Dealer::Instance().ProcessRequest();
    while (true) {
        switch (Step) {
            case TaskBegin:
                co_await ProcessTaskBegin();
                break;
            case WaitSpin:
                co_await ProcessSpinPress();
                break;
            case Placed: {
                co_await ProcessResolveSpin();
                Turn += 1;
                ArchiveManager::Archive().levelTraceInfo.turn += 1;
                const auto* task = GetCurrentTask();
                // With 5 spins, turns 1 to 4 lead to SpinDone and turn 5 to LastSpinDone, which
                // starts the end-of-task offers.
                SaveStep(task && Turn == task->spins ? LastSpinDone : SpinDone);
                break;
            }
            case LastSpinDone:
                // The following state is saved before the offer is shown, here and in the other
                // deal states, so a run resumed during an offer does not enter the same deal state
                // twice. The dealer's ProcessRequest at the top of the loop runs before any state
                // does.
                SaveStep(FirstTurnDeal);
                co_await Dealer::Instance().ProcessFirstTurnDeal();
                break;
            case FirstTurnDeal:
                SaveStep(TaskDeal);
                co_await Dealer::Instance().ProcessTaskDeal();
                break;
            case TaskDeal:
                co_await ProcessTaskEnd();
                if (_runEnded) co_return;
                break;
            case SpinDone:
                SaveStep(WaitSpin);
                co_await Dealer::Instance().ProcessTurnDeal();
                break;
            default:
                // Not a state of the loop (damaged save data): carry on from the spin press.
                spdlog::error("Unknown game step {}; waiting for the next spin", Step);
                // Changed in memory only; ProcessSpinPress saves it on the next pass.
                Step = WaitSpin;
                break;
        }
    }
}

template <class Io>
void GameController::Fields(Io& io) {
    io.Property("money", Money);
    io.Property("turnMoney", TurnMoney);
    io.Property("remove", TokenRemove);
    io.Property("reroll", TokenReroll);
    io.Property("revival", TokenRevival);
    io.Property("task", TaskId);
    io.Property("turn", Turn);
    io.Property("step", Step);
    // The deck is read before the board and the dealer, so its prototypes are already replaced
    // when their turn comes.
    io.Property("gameDeck", GameDeck::Instance());
    io.Property("gameSlot", GameSlot::Instance());
    io.Property("dealer", Dealer::Instance());
}

void GameController::OnSave(JsonStreamWriter& w) {
    Fields(w);
}

void GameController::OnLoad(JsonStreamReader& r) {
    // The values land in the live objects before the check, so a throw leaves them changed and the
    // caller has to build them anew, as GameSession::Start does.
    Fields(r);
    CheckRestoredRun();
}

namespace {
// Does not return, which CheckRestoredRun relies on when it uses the task pointer after its null
// test.
[[noreturn]] void DoesNotFit(const std::string& what) {
    throw JsonStreamError("the stored run does not fit the tables: " + what);
}
// Both bounds are inclusive, and the wide parameter takes any int without loss.
void CheckCount(const char* field, int64_t v, int64_t low = 0) {
    if (v < low || v > GameController::MaxStoredCount)
        DoesNotFit("\"" + std::string(field) + "\" holds " + std::to_string(v) + ", outside " +
                   std::to_string(low) + " to " + std::to_string(GameController::MaxStoredCount));
}
// A new StepId must be listed here too, or runs saved at that step are refused on load.
bool KnownStep(int step) {
    switch (step) {
        case GameController::TaskBegin:
        case GameController::WaitSpin:
        case GameController::Placed:
        case GameController::LastSpinDone:
        case GameController::SpinDone:
        case GameController::FirstTurnDeal:
        case GameController::TaskDeal:
            return true;
        default:
            return false;
    }
}
}  // namespace

void GameController::CheckRestoredRun() const {
    const TaskTable::Data* task = GetCurrentTask();
    if (!task) DoesNotFit("task " + std::to_string(TaskId) + " is not in the task table");
    if (!KnownStep(Step)) DoesNotFit("step " + std::to_string(Step) + " is not a step of the loop");
    // Before the last spin is resolved the turn is still below the task's spins.
    bool spinsLeft = Step == TaskBegin || Step == WaitSpin || Step == Placed || Step == SpinDone;
    // For a task of 5 spins, turn 5 fits LastSpinDone, FirstTurnDeal and TaskDeal, but not
    // WaitSpin, where a sixth spin would follow and Turn would pass the equality test that ends
    // the task.
    if (Turn < 0 || Turn > task->spins || (spinsLeft && Turn >= task->spins))
        DoesNotFit("turn " + std::to_string(Turn) + " at step " + std::to_string(Step) +
                   " does not fit the " + std::to_string(task->spins) + " spins of task " +
                   std::to_string(TaskId));
    if (!std::isfinite(Money) || !std::isfinite(TurnMoney)) DoesNotFit("the money is not finite");
    CheckCount("remove", TokenRemove);
    CheckCount("reroll", TokenReroll);
    CheckCount("revival", TokenRevival);
    CheckCount("alloc", GameDeck::Instance().LastInstanceId());
    for (const auto& p : GameDeck::Instance().Prototypes) {
        // The deck files prototypes under types 1 to 3 and returns the whole list for any other
        // type, so a stray type would go unnoticed there.
        int type = static_cast<int>(p->type);
        if (type < 1 || type > 3)
            DoesNotFit("symbol " + std::to_string(p->id) + " has type " + std::to_string(type));
        CheckCount("count", p->count, -MaxStoredCount);  // unlimited supplies run below zero
        CheckCount("product", p->product, -MaxStoredCount);
    }
}

}  // namespace com::ostrune::fennicrest
