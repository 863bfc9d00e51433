#pragma once
#include <utility>

#include "engine/CallbackYield.h"
#include "engine/Scheduler.h"

namespace com::ostrune::fennicrest {

// A CallbackYieldT that gives up after `timeout` real seconds, keeping `timeoutValue` as its
// Result. Real time, so a stalled SDK answer times out alike in fast play.
template <class T>
class TimeOutYield : public CallbackYieldT<T> {
  public:
    TimeOutYield(double timeout, T timeoutValue, const Scheduler& clock = Scheduler::Instance())
        : CallbackYieldT<T>(std::move(timeoutValue)),
          _clock(&clock),
          _timeout(clock.RealTime() + timeout) {}

    bool KeepWaiting() override {
        if (this->_keepWaiting && Scheduler::Passed(_clock->RealTime(), _timeout)) {
            this->_keepWaiting = false;
        }
        return this->_keepWaiting;
    }

    // The deadline, in real seconds since start-up.
    double Deadline() const { return _timeout; }

  private:
    const Scheduler* _clock;
    double _timeout;
};

}  // namespace com::ostrune::fennicrest
