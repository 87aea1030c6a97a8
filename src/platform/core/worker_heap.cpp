#include "platform/worker_heap.h"

#include <cstdint>
#include <cstdlib>
#ifdef __GLIBC__
#include <sys/mman.h>
#endif

namespace platform {

WorkerHeap::WorkerHeap(size_t bytes) {
#ifdef __GLIBC__
    // A block this large gets a mapping of its own until malloc has seen one of that size freed;
    // from then on it comes from the heap (malloc's own rule for blocks under 32 MB). So the first
    // block only teaches malloc that, and the second grows the heap in one step.
    constexpr size_t kLeast = 256 << 10;
    if (bytes < kLeast) return;
    if (bytes > kMostBytes) bytes = kMostBytes;
    void* volatile first = std::malloc(bytes);  // volatile: a compiler may not drop the pair
    std::free(first);
    void* room = std::malloc(bytes);
    if (!room) return;
    kept_ = std::malloc(64 << 10);
#ifdef MADV_HUGEPAGE
    constexpr uintptr_t kLarge = 2 << 20;
    const uintptr_t low = reinterpret_cast<uintptr_t>(room), high = low + bytes;
    const uintptr_t from = (low + kLarge - 1) & ~(kLarge - 1), to = high & ~(kLarge - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);  // advice only
#endif
    std::free(room);
#else
    (void)bytes;
#endif
}

WorkerHeap::~WorkerHeap() { std::free(kept_); }

}  // namespace platform
