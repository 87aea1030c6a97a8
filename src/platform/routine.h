#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the engine between frames
// (after the frame's updates). A routine waits on game seconds, real seconds, the next frame, a
// condition, an asynchronous operation or another routine:
//
//   Routine LevelLoader::Load() {
//       auto op = engine().loadSceneAsync(name);
//       while (!op->isDone()) co_await nextFrame();
//       co_await waitSeconds(0.5f);
//   }
//   startRoutine(Load());
//
// A routine dies with its component and stops when the component's object is deactivated.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

#include "platform/async.h"

namespace platform {

class Routine {
public:
    struct promise_type {
        std::function<bool()> ready;  ///< the current wait; empty: run on the next resume pass
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    Handle release() { return std::exchange(h_, {}); }
    bool valid() const { return bool(h_); }

    /// Awaiting a routine runs it as a child (owned by the same component) until it finishes.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    Handle h_;
};

/// An awaitable that suspends until `ready()` holds (checked once per frame, after the updates).
struct WaitPredicate {
    std::function<bool()> ready;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) { h.promise().ready = std::move(ready); }
    void await_resume() const {}
};

/// Waits `seconds` of game time (stands still while the time scale is 0).
WaitPredicate waitSeconds(float seconds);
/// Waits `seconds` of unscaled time.
WaitPredicate waitSecondsRealtime(float seconds);
/// Resumes on the next frame.
WaitPredicate nextFrame();
/// Resumes on the first frame on which `condition()` holds.
WaitPredicate waitUntil(std::function<bool()> condition);
/// Resumes once the operation is done.
WaitPredicate waitFor(AsyncHandle operation);

struct Routine::ChildAwaiter {
    Routine child;
    std::shared_ptr<bool> childDone;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const {}
};

inline Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter{std::move(*this), nullptr}; }

}  // namespace platform
