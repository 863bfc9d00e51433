#pragma once
#include <exception>
#include <memory>
#include <string>

namespace com::ostrune::fennicrest {

struct RoutineState;

// What Scheduler::Start hands back: stops the routine and tells how it ended.
// Stays valid after the routine has ended; an empty handle reads as done.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : _state(std::move(state)) {}

    // Frees the routine's frames. Stopping the routine that is running (itself, or the one
    // that started this one) takes effect at its next suspension.
    void Stop();
    // Finished, failed or stopped.
    bool Done() const;
    // Ended by an exception, which Error() keeps.
    bool Failed() const;
    std::exception_ptr Error() const;
    const std::string& Name() const;

  private:
    std::shared_ptr<RoutineState> _state;
};

}  // namespace com::ostrune::fennicrest
