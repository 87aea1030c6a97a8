#pragma once
// Room for a worker thread's allocations, made in one step before the work begins.
#include <cstddef>

namespace platform {

/// glibc grows a worker thread's heap a little at a time as it allocates, each step a change of
/// the process's mappings that holds up every other thread's (at start-up the main thread is
/// loading and starting the GL driver meanwhile), and every page is then faulted in on its own.
/// A worker about to allocate about `bytes` (a scene's parse and build, the language tables'
/// matchers) makes this first: the heap is grown to that at once, large pages are asked for over
/// it, and it is freed again but for a small block above it, which keeps the freed room from being
/// handed back to the system before the work has used it. Nothing happens under 256 KB or off
/// glibc.
class WorkerHeap {
public:
    /// The most room made (a larger `bytes` makes this much).
    static constexpr size_t kMostBytes = 24 << 20;
    explicit WorkerHeap(size_t bytes);
    ~WorkerHeap();
    WorkerHeap(const WorkerHeap&) = delete;
    WorkerHeap& operator=(const WorkerHeap&) = delete;

private:
    void* kept_ = nullptr;
};

}  // namespace platform
