#pragma once
// An operation that finishes later (a scene load, an HTTP transfer). Polled on the main thread;
// routines can co_await it (see routine.h).
#include <memory>

namespace platform {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    /// True once the result is available on the main thread.
    virtual bool isDone() const = 0;
    /// Fraction in [0, 1]; operations that cannot tell report 0 until done, then 1.
    virtual float progress() const { return isDone() ? 1.f : 0.f; }
};

using AsyncHandle = std::shared_ptr<AsyncOperation>;

}  // namespace platform
