#pragma once
#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

namespace com::ostrune::fennicrest {

struct RoutineState;
class Scheduler;

// Thrown to end a routine on purpose (a simulated kill): it ends quietly, without the error
// line a failure logs.
struct RoutineAbort : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Waits a routine can co_await besides another Routine and a wait object.
struct NextFrame {};
// Seconds of scaled time: fast play shortens them.
struct WaitSeconds {
    double Seconds = 0;
};
// Seconds of real time: independent of the time scale.
struct WaitRealSeconds {
    double Seconds = 0;
};

// A wait object is polled once per frame; the routine goes on once KeepWaiting() is false.
template <class T>
concept WaitObject = requires(T& object) {
    { object.KeepWaiting() } -> std::convertible_to<bool>;
};

// A cooperative routine: the return type of every Process... coroutine.
// Lazy: nothing runs until it is started on a Scheduler or co_awaited by a running routine.
// A Routine owns its coroutine frame; destroying one that never ran frees the frame, so a
// routine called without co_await or a scheduler never runs: the compiler says so.
class [[nodiscard]] Routine {
  public:
    class promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(_handle); }

  private:
    friend class Scheduler;
    // Hands the frame over to the scheduler.
    Handle Release() { return std::exchange(_handle, {}); }
    explicit Routine(Handle handle) : _handle(handle) {}
    Handle _handle;
};

class Routine::promise_type {
  public:
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept { return FinalAwaiter{}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { _error = std::current_exception(); }

    auto await_transform(NextFrame) { return ParkAwaiter{this, Park::Frame, 0}; }
    auto await_transform(WaitSeconds wait) { return ParkAwaiter{this, Park::Scaled, wait.Seconds}; }
    auto await_transform(WaitRealSeconds wait) {
        return ParkAwaiter{this, Park::Real, wait.Seconds};
    }
    // Only temporaries: `co_await ProcessX();` or `co_await std::move(r);`.
    auto await_transform(Routine child) { return ChildAwaiter{std::move(child)}; }
    template <WaitObject T>
    auto await_transform(std::shared_ptr<T> object) {
        return ObjectAwaiter<T>{this, std::move(object)};
    }

    // The exception that ended this routine, if any.
    std::exception_ptr Error() const { return _error; }

  private:
    friend class Scheduler;
    // Every frame of one started routine's chain points at that routine's state.
    void Bind(RoutineState* state) { _state = state; }
    enum class Park { Frame, Scaled, Real };

    // Control passes between a parent and its child through the scheduler's loop, never by
    // nesting resume calls, so a loop over instant children runs in constant stack.
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle self) noexcept { self.promise().HandBackToParent(); }
        void await_resume() const noexcept {}
    };

    struct ParkAwaiter {
        promise_type* Promise;
        Park Kind;
        double Seconds;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> self) { Promise->ParkFor(self, Kind, Seconds); }
        void await_resume() const noexcept {}
    };

    struct ChildAwaiter {
        Routine Child;
        bool await_ready() const noexcept { return !Child._handle || Child._handle.done(); }
        void await_suspend(Handle parent) noexcept { parent.promise().RunChild(Child._handle); }
        void await_resume() const {
            if (Child._handle && Child._handle.promise()._error) {
                std::rethrow_exception(Child._handle.promise()._error);
            }
        }
    };

    template <class T>
    struct ObjectAwaiter {
        promise_type* Promise;
        std::shared_ptr<T> Object;
        bool await_ready() {
            if (!Object) throw std::invalid_argument("routine awaits a null wait object");
            return !Object->KeepWaiting();
        }
        void await_suspend(std::coroutine_handle<> self) {
            Promise->ParkUntil(self, [object = Object] { return !object->KeepWaiting(); });
        }
        // A poll that threw in the scheduler surfaces here, inside the routine.
        void await_resume() { Promise->RethrowPollError(); }
    };

    void ParkFor(std::coroutine_handle<> self, Park kind, double seconds);
    void ParkUntil(std::coroutine_handle<> self, std::function<bool()> ready);
    void RethrowPollError();
    void RunChild(Handle child) noexcept;
    void HandBackToParent() noexcept;

    RoutineState* _state = nullptr;
    Handle _parent;
    std::exception_ptr _error;
};

inline Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) _handle.destroy();
        _handle = std::exchange(other._handle, {});
    }
    return *this;
}

inline Routine::~Routine() {
    if (_handle) _handle.destroy();
}

}  // namespace com::ostrune::fennicrest
