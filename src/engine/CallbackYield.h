#pragma once
#include <utility>

// The wait objects every multi-frame routine of the game waits on. Shared between the waiting
// routine and whoever ends the wait:
//   auto answer = std::make_shared<CallbackYieldT<bool>>();
//   AskPlayer(text, [answer](bool yes) { answer->Finish(yes); });
//   co_await answer;
// Names: CallbackYield is the plain wait, CallbackYieldT<T> the CallbackYield with a result,
// TimeOutYield<T> (TimeOutYield.h) the one that also ends on a real-time deadline.

namespace com::ostrune::fennicrest {

// Waits until Finish().
class CallbackYield {
  public:
    virtual ~CallbackYield() = default;
    virtual bool KeepWaiting() { return _keepWaiting; }
    void Finish() { _keepWaiting = false; }

  protected:
    bool _keepWaiting = true;
};

// Waits until Finish(result), which stores the result.
template <class T>
class CallbackYieldT {
  public:
    CallbackYieldT() = default;
    virtual ~CallbackYieldT() = default;
    virtual bool KeepWaiting() { return _keepWaiting; }
    // Also after the wait has ended: the routine has read Result by then, the store is harmless.
    void Finish(T result) {
        Result = std::move(result);
        _keepWaiting = false;
    }

    T Result{};

  protected:
    explicit CallbackYieldT(T initial) : Result(std::move(initial)) {}
    bool _keepWaiting = true;
};

}  // namespace com::ostrune::fennicrest
