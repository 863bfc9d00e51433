/*
 * Drives routines from Start or Advance through Resume, which runs a frame chain until it parks,
 * ends or is stopped. Advance moves both clocks, polls each parked routine and resumes those whose
 * wait is over. Finish records how an ended routine fared, and Prune drops ended states from the
 * list, while handles may keep them alive.
 */
#include "engine/Scheduler.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/RoutineState.h"

namespace com::ostrune::fennicrest {

namespace {

std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

bool IsAbort(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const RoutineAbort&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

Scheduler& Scheduler::Instance() {
    static Scheduler* instance = new Scheduler();
    return *instance;
}

Scheduler::~Scheduler() {
    StopAll();
}

RoutineHandle Scheduler::Start(Routine routine, std::string name) {
    auto state = std::make_shared<RoutineState>();
    state->Name = std::move(name);
    state->Owner = this;
    state->Root = routine.Release();
    if (!state->Root) {
        // An empty Routine has no frame to run, so its handle reads as done and it is never
        // listed.
        state->Done = true;
        return RoutineHandle(state);
    }
    state->Root.promise().Bind(state.get());
    state->Leaf = state->Root;
    // Listed before it runs, so a StopAll from inside its first steps reaches it.
    _routines.push_back(state);
    Resume(*state);
    return RoutineHandle(state);
}

void Scheduler::StopAll() {
    // A copy: frames being freed may start or stop routines.
    auto routines = _routines;
    for (auto& state : routines) state->Stop();
    Prune();
}

void Scheduler::Advance(double realDeltaSeconds) {
    // A negative delta counts as 0, so neither clock runs backwards; the frame is still counted.
    const double delta = std::max(0.0, realDeltaSeconds);
    _realTime += delta;
    _scaledTime += delta * _timeScale;
    ++_frameCount;
    // Iterating a copy lets routines start others without disturbing the loop; the newcomers are
    // not in it and wait for the next frame.
    auto routines = _routines;
    for (auto& state : routines) {
        // Done is tested again for each routine because one resumed earlier in this loop may have
        // stopped it.
        if (state->Done || state->Running || !WaitOver(*state)) continue;
        Resume(*state);
    }
    Prune();
}

bool Scheduler::RunUntilIdle(int maxFrames, double frameDelta) {
    for (int frame = 0; frame < maxFrames && !Idle(); ++frame) Advance(frameDelta);
    return Idle();
}

void Scheduler::SetTimeScale(double scale) {
    _timeScale = std::max(0.0, scale);
}

double Scheduler::SecondsToNextTimedWake() const {
    double soonest = std::numeric_limits<double>::infinity();
    for (const auto& state : _routines) {
        if (state->Done || !state->Ready) continue;
        using Clock = RoutineState::WakeClock;
        // Left at the current minimum for polled waits and for scaled waits at time scale 0, so
        // these change nothing.
        double left = soonest;
        if (state->Wake == Clock::Real) {
            left = state->WakeAt - _realTime;
        } else if (state->Wake == Clock::Scaled && _timeScale > 0) {
            // Converts to real seconds: a deadline of 12 at scaled time 10 and scale 2 is 1 second
            // away.
            left = (state->WakeAt - _scaledTime) / _timeScale;
        }
        soonest = std::min(soonest, std::max(0.0, left));
    }
    return soonest;
}

bool Scheduler::Polling() const {
    return std::any_of(_routines.begin(), _routines.end(), [](const auto& state) {
        return !state->Done && state->Ready && state->Wake == RoutineState::WakeClock::Poll;
    });
}

std::size_t Scheduler::Count() const {
    return std::count_if(_routines.begin(), _routines.end(),
                         [](const auto& state) { return !state->Done; });
}

bool Scheduler::WaitOver(RoutineState& state) {
    if (!state.Ready) return false;
    try {
        return state.Ready();
    } catch (...) {
        // Counts as over so that the routine resumes and its wait rethrows the error inside it,
        // where it can be caught.
        state.PollError = std::current_exception();
        return true;
    }
}

void Scheduler::Resume(RoutineState& state) {
    // The old wait is cleared before running, since the frames may park again and store a new one.
    state.Next = std::exchange(state.Leaf, {});
    state.Ready = nullptr;
    state.Running = true;
    // Runs the chain until it parks in a wait or ends; a stop of the running routine lands at
    // its next suspension, a child starting or ending included.
    while (state.Next && !state.StopRequested) std::exchange(state.Next, {}).resume();
    state.Running = false;
    // Tested before the stop request, so a routine that ended by itself still has its error
    // recorded.
    if (state.Root.done()) {
        Finish(state);
    } else if (state.StopRequested) {
        state.Destroy();
    }
}

void Scheduler::Finish(RoutineState& state) {
    // Copied out first, because Destroy frees the promise that holds it.
    auto error = state.Root.promise().Error();
    state.Destroy();
    if (!error) return;
    state.Failed = true;
    state.Error = error;
    auto message = Describe(error);
    // An abort still sets Failed and Error on the handle, but it leaves LastError unchanged.
    if (IsAbort(error)) {
        spdlog::debug("Routine {} aborted: {}", state.Name, message);
        return;
    }
    spdlog::error("Routine {} failed: {}", state.Name, message);
    _lastError = Failure{state.Name, std::move(message), error};
}

void Scheduler::Prune() {
    std::erase_if(_routines, [](const auto& state) { return state->Done; });
}

}  // namespace com::ostrune::fennicrest
