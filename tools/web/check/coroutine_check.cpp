// Checks the web build's <coroutine>: a lazy task that suspends, is resumed from
// outside, hands a value back, awaits a child and passes an exception through.
// Prints "coroutine_check: ok" and returns 0 when all of it works.
// With CHECK_SYMMETRIC_TRANSFER the awaiters return the next handle instead of
// resuming it; clang 14 then emits tail calls, which need -mtail-call on wasm.
#include <coroutine>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <utility>

namespace {

struct Task {
    struct promise_type {
        int value = 0;
        std::exception_ptr error;
        std::coroutine_handle<> continuation = std::noop_coroutine();
        Task get_return_object() { return Task{Handle::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct Final {
                bool await_ready() noexcept { return false; }
#if CHECK_SYMMETRIC_TRANSFER
                std::coroutine_handle<> await_suspend(Handle h) noexcept {
                    return h.promise().continuation;
                }
#else
                void await_suspend(Handle h) noexcept {
                    h.promise().continuation.resume();
                }
#endif
                void await_resume() noexcept {}
            };
            return Final{};
        }
        void return_value(int v) {
            value = v;
        }
        void unhandled_exception() {
            error = std::current_exception();
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    explicit Task(Handle h) : handle(h) {}
    Task(Task&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    ~Task() {
        if (handle) handle.destroy();
    }

    bool await_ready() const noexcept {
        return false;
    }
#if CHECK_SYMMETRIC_TRANSFER
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept {
        handle.promise().continuation = awaiting;
        return handle;
    }
#else
    void await_suspend(std::coroutine_handle<> awaiting) noexcept {
        handle.promise().continuation = awaiting;
        handle.resume();
    }
#endif
    int await_resume() {
        if (handle.promise().error) std::rethrow_exception(handle.promise().error);
        return handle.promise().value;
    }

    Handle handle;
};

// Parked by a plain suspend_always; the caller resumes it.
std::coroutine_handle<> parked;
struct Park {
    bool await_ready() noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) noexcept { parked = h; }
    void await_resume() noexcept {}
};

Task Child(int n) {
    co_await Park{};
    if (n < 0) throw std::runtime_error("negative");
    co_return n * 2;
}

Task Parent(int n) {
    Task child = Child(n);
    int doubled = co_await std::move(child);
    co_await std::suspend_never{};
    co_return doubled + 1;
}

Task Catching() {
    try {
        Task child = Child(-1);
        co_await std::move(child);
    } catch (const std::runtime_error&) {
        co_return 7;
    }
    co_return 0;
}

// Drives a task by hand: start it, resume the parked child until it is done.
int Drive(Task& task, int* steps) {
    task.handle.resume();
    while (!task.handle.done() && parked) {
        auto h = std::exchange(parked, {});
        ++*steps;
        h.resume();
    }
    return task.handle.promise().value;
}

}  // namespace

int main() {
    int steps = 0;
    Task parent = Parent(20);
    if (parent.handle.done()) return std::puts("coroutine_check: ran eagerly"), 1;
    int value = Drive(parent, &steps);
    if (!parent.handle.done() || value != 41 || steps != 1) {
        std::printf("coroutine_check: parent gave %d after %d steps\n", value, steps);
        return 1;
    }
    Task catching = Catching();
    value = Drive(catching, &steps);
    if (value != 7) {
        std::printf("coroutine_check: exception path gave %d\n", value);
        return 1;
    }
    std::puts("coroutine_check: ok");
    return 0;
}
