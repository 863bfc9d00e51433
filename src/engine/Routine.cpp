/*
 * Translates a coroutine's co_await into entries in the RoutineState that its whole chain shares.
 * A wait records the suspended frame and a readiness test for the scheduler to poll, while
 * starting or ending a child names the frame to run next. Nothing here resumes a frame itself; the
 * scheduler's loop does that after the suspension.
 */
#include "engine/Routine.h"

#include <cassert>
#include <utility>

#include "engine/RoutineState.h"
#include "engine/Scheduler.h"

namespace com::ostrune::fennicrest {

void Routine::promise_type::ParkFor(std::coroutine_handle<> self, Park kind, double seconds) {
    assert(_state && "routine waits outside a scheduler");
    const Scheduler* clock = _state->Owner;
    switch (kind) {
        case Park::Frame:
            // Ready at once, but tested only when the scheduler next advances, which makes it a
            // one-frame wait.
            ParkUntil(self, [] { return true; });
            break;
        case Park::Scaled: {
            const double until = clock->ScaledTime() + seconds;
            ParkUntil(self,
                      [clock, until] { return Scheduler::Reached(clock->ScaledTime(), until); });
            // Set after ParkUntil, which resets Wake to Poll. At scaled time 10, a wait of 0.5
            // gives a deadline of 10.5.
            _state->Wake = RoutineState::WakeClock::Scaled;
            _state->WakeAt = until;
            break;
        }
        case Park::Real: {
            const double until = clock->RealTime() + seconds;
            ParkUntil(self,
                      [clock, until] { return Scheduler::Reached(clock->RealTime(), until); });
            _state->Wake = RoutineState::WakeClock::Real;
            _state->WakeAt = until;
            break;
        }
    }
}

void Routine::promise_type::ParkUntil(std::coroutine_handle<> self, std::function<bool()> ready) {
    assert(_state && "routine waits outside a scheduler");
    _state->Leaf = self;
    _state->Ready = std::move(ready);
    _state->Wake = RoutineState::WakeClock::Poll;
}

void Routine::promise_type::RunChild(Handle child) noexcept {
    auto& promise = child.promise();
    promise._state = _state;
    promise._parent = Handle::from_promise(*this);
    _state->Next = child;
}

void Routine::promise_type::HandBackToParent() noexcept {
    // The started routine itself just ends: the scheduler sees its handle done.
    if (_parent) _state->Next = _parent;
}

void Routine::promise_type::RethrowPollError() {
    // The exchange clears the stored error, so it is thrown once and a later wait starts without
    // it.
    if (_state && _state->PollError) std::rethrow_exception(std::exchange(_state->PollError, {}));
}

}  // namespace com::ostrune::fennicrest
