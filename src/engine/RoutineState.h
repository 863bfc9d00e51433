#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <string>

#include "engine/Routine.h"

namespace com::ostrune::fennicrest {

class Scheduler;

// Book-keeping of one started routine, shared by the scheduler and the routine's handles so
// a handle can still answer after the routine has ended. Engine internal.
struct RoutineState {
    std::string Name;
    Scheduler* Owner = nullptr;
    Routine::Handle Root;          // the started routine; owns its children's frames
    std::coroutine_handle<> Leaf;  // the frame suspended in a wait, resumed when it is over
    std::coroutine_handle<> Next;  // the frame to run at once: a child starting, a parent resuming
    std::function<bool()> Ready;   // is the wait over?
    // When the wait ends by the clock alone, its deadline, so an idle window can sleep until
    // then; any other wait is polled every frame.
    enum class WakeClock { Poll, Scaled, Real };
    WakeClock Wake = WakeClock::Poll;
    double WakeAt = 0;
    std::exception_ptr PollError;  // a wait poll that threw, rethrown inside the routine
    std::exception_ptr Error;      // what ended the routine, if it failed
    bool Running = false;
    bool StopRequested = false;
    bool Done = false;
    bool Failed = false;

    // Ends the routine now, or at its next suspension when it is the one running.
    void Stop();
    // Frees the frame chain. Never while the routine runs.
    void Destroy();
};

}  // namespace com::ostrune::fennicrest
