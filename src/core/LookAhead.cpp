/*
 * Weighs a decision by playing it forward on a second game session and averaging the results.
 * Capture renders the current controller to text and draws one seed per sample; Evaluate then
 * hands each seed to Rollout, which reloads the text, applies the candidate and spins on to the
 * horizon. The rules find their objects through process-wide instance pointers, so these are
 * switched to the copy for the work and switched back afterwards. Capture has to run before
 * Evaluate, which scores 0 while there are no draws.
 */
#include "core/LookAhead.h"

#include <stdexcept>

#include "core/GameSession.h"
#include "core/Tables.h"
#include "core/ValueCalculator.h"
#include "engine/Random.h"
#include "engine/Scheduler.h"
#include "save/ArchiveManager.h"
#include "save/JsonStreamReader.h"
#include "save/JsonStreamWriter.h"
#include "save/JsonTextWriter.h"
#include "save/JsonTokenReader.h"

namespace com::ostrune::fennicrest {

namespace {

// The current instances the rules reach through Instance().
struct Instances {
    GameDeck* deck = nullptr;
    Dealer* dealer = nullptr;
    GameSlot* slot = nullptr;
    GameController* controller = nullptr;

    static Instances Current() {
        return {GameDeck::InstancePtr(), Dealer::InstancePtr(), GameSlot::InstancePtr(),
                GameController::InstancePtr()};
    }
    static Instances Of(GameSession& s) {
        return {&s.Deck, &s.DealerObject, &s.Slot, &s.Controller};
    }
    void MakeCurrent() const {
        GameDeck::SetInstance(deck);
        Dealer::SetInstance(dealer);
        GameSlot::SetInstance(slot);
        GameController::SetInstance(controller);
    }
};

// What a rollout touches outside the copy's session, put back when it goes out of scope.
class RunKeeper {
  public:
    // The initialisers copy the run's values before the body swaps the screens, so a keeper has to
    // exist before anything is switched to the copy.
    explicit RunKeeper(HeadlessScreens& rolloutScreens)
        : _run(Instances::Current()),
          _screens(PlayScreens::Current()),
          _random(EngineRandom::Instance().State()),
          _coins(ValueCalculator::Instance().Coins),
          _spinMoney(ValueCalculator::Instance().Money),
          _booked(ArchiveManager::Archive().bookedSymbols),
          _trace(ArchiveManager::Archive().levelTraceInfo) {
        PlayScreens::Current() = rolloutScreens.Screens();
    }
    ~RunKeeper() {
        _run.MakeCurrent();
        PlayScreens::Current() = _screens;
        EngineRandom::Instance().SetState(_random);
        ValueCalculator::Instance().Coins = std::move(_coins);
        ValueCalculator::Instance().Money = _spinMoney;
        ArchiveManager::Archive().bookedSymbols = std::move(_booked);
        ArchiveManager::Archive().levelTraceInfo = _trace;
    }
    RunKeeper(const RunKeeper&) = delete;
    RunKeeper& operator=(const RunKeeper&) = delete;

  private:
    Instances _run;
    PlayScreens _screens;
    std::mt19937_64 _random;
    std::vector<ValueCalculator::Coin> _coins;
    double _spinMoney;
    decltype(ArchiveManager::ArchiveData::bookedSymbols) _booked;
    decltype(ArchiveManager::ArchiveData::levelTraceInfo) _trace;
};

}  // namespace

LookAhead::LookAhead(uint64_t seed, Settings settings) : _settings(settings), _own(seed) {
    // Offers opened during a rollout take the best product at once.
    _screens.Policy = ChoosePolicy::Greedy;
}

// The copy is destroyed while its own instances are current, so teardown code that goes through
// Instance() meets the copy and not the run. The run's pointers are read first and set again last.
LookAhead::~LookAhead() {
    if (!_world) return;
    Instances run = Instances::Current();
    Instances::Of(*_world).MakeCurrent();
    _world.reset();
    run.MakeCurrent();
}

void LookAhead::Capture() {
    // The copy is built once and reused by later captures. The keeper ends with this block, so
    // GameController::Instance() below is the run's controller again when its state is written.
    if (!_world) {
        RunKeeper keeper(_screens);
        _world = std::make_unique<GameSession>();
        // The classes and the board's size; the state itself comes with every rollout.
        _world->Deck.Init();
        _world->DealerObject.Init();
        _world->Slot.Init();
    }
    _state.clear();
    JsonTextWriter js(_state);
    JsonStreamWriter w(js);
    w.Property(nullptr, GameController::Instance());
    _draws.clear();
    for (int i = 0; i < _settings.samples; ++i) _draws.push_back(_own());
}

double LookAhead::Evaluate(const std::function<void()>& act) {
    // Covers a call before the first Capture, when there is no copy to play on, and a sample count
    // of 0, which would divide by zero.
    if (_draws.empty()) return 0;
    // One keeper spans all samples: rollouts may overwrite each other's shared state, and the
    // run's is put back once, also when a rollout throws.
    RunKeeper keeper(_screens);
    _busy = true;
    double sum = 0;
    try {
        for (uint64_t seed : _draws) sum += Rollout(seed, act);
    } catch (...) {
        _busy = false;
        throw;
    }
    _busy = false;
    return sum / static_cast<double>(_draws.size());
}

double LookAhead::Rollout(uint64_t seed, const std::function<void()>& act) {
    ++_rollouts;
    Instances::Of(*_world).MakeCurrent();
    auto& controller = _world->Controller;
    {
        JsonTokenReader js(_state);
        JsonStreamReader r(js);
        r.Property(nullptr, controller);
    }
    // Seeded after the load and right before the candidate acts, so each candidate starts at the
    // same point of the sequence.
    EngineRandom::Instance().Seed(seed);
    act();
    auto& slot = _world->Slot;
    const auto& tasks = Table<TaskTable>();
    // A finished task is settled before the horizon is checked, so a goal falling due on the last
    // spin still counts. With a horizon of 4, Turn 3 and a 5-spin task, two spins end the task,
    // the goal is paid, and two more spins follow in the next one.
    for (int spin = 0;; ++spin) {
        const TaskTable::Data* task = controller.GetCurrentTask();
        if (!task) break;
        if (controller.Turn >= task->spins) {
            controller.Money -= task->goal;
            // With 80 in hand and a goal of 100, Money becomes -20 and the score is -20 - 2 * 100
            // = -220.
            if (controller.Money < 0) return controller.Money - FailedGoalWeight * task->goal;
            // The level is won: nothing after it counts.
            if (task == controller.GetFinalTask()) return controller.Money + task->goal;
            const TaskTable::Data* next =
                task->end == TaskTable::EndRepeat ? task : tasks.Next(task->id);
            if (!next) break;
            controller.TaskId = next->id;
            controller.Turn = 0;
            slot.OnTaskBegin();
        }
        if (spin >= _settings.horizon) break;
        PlaySpin();
    }
    return controller.Money;
}

void LookAhead::PlaySpin() {
    auto& controller = _world->Controller;
    _world->Slot.Spin();
    // The headless screens never wait: the resolution ends before Start returns.
    auto handle = _spins.Start(controller.ProcessResolveSpin(), "LookAhead.Spin");
    // Looked at before Done(), so the routine's own exception is passed on rather than the general
    // one below. It is copied and the record cleared before the rethrow, or the next spin would
    // find it again.
    if (auto& error = _spins.LastError()) {
        auto ex = error->Exception;
        _spins.ClearLastError();
        if (ex) std::rethrow_exception(ex);
    }
    if (!handle.Done()) {
        _spins.StopAll();
        throw std::runtime_error("a spin of the look-ahead did not resolve at once");
    }
    controller.Turn += 1;
}

}  // namespace com::ostrune::fennicrest
