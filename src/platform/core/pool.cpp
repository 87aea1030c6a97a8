/*
 * Serves small blocks from one free list per size class, carving new ones out of 64 KiB chunks,
 * and passes sizes of 0 or above 1024 bytes to operator new. poolFree pushes onto the list that
 * poolAllocate pops from, under one shared mutex. It finds that list from the byte count alone, so
 * a block must be freed with the size it was allocated with.
 */
#include "platform/pool.h"

#include <mutex>
#include <vector>

namespace platform::detail {
namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kMaxPooled = 1024;
constexpr std::size_t kChunk = 64 * 1024;
constexpr std::size_t kClasses = kMaxPooled / kGranule;

// The link lies in the freed block itself, which is at least 16 bytes long.
struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    char* cursor = nullptr;
    char* end = nullptr;
};

struct Pool {
    std::mutex mutex;
    SizeClass classes[kClasses];
    std::vector<char*> chunks;  // kept for the life of the process (reachable, not leaked)
    ~Pool() {
        for (char* c : chunks) ::operator delete(c);
    }
};

Pool& pool() {
    static Pool* p = new Pool;  // outlives every static that may still free components
    return *p;
}

}  // namespace

// Under AddressSanitizer every block is its own allocation, so a use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif

void* poolAllocate(std::size_t bytes) {
    if (!kPooling || bytes == 0 || bytes > kMaxPooled) return ::operator new(bytes);
    // Rounds up to a multiple of 16: 17 bytes give (17 + 15) / 16 - 1 = class 1, with 32-byte
    // blocks; 1024 gives class 63, the last.
    std::size_t cls = (bytes + kGranule - 1) / kGranule - 1;
    std::size_t size = (cls + 1) * kGranule;
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    SizeClass& sc = p.classes[cls];
    if (sc.free) {
        FreeBlock* b = sc.free;
        sc.free = b->next;
        return b;
    }
    // A tail too short for one more block is left unused: 48-byte blocks leave 16 of the 65536
    // bytes.
    if (!sc.cursor || sc.cursor + size > sc.end) {
        char* chunk = static_cast<char*>(::operator new(kChunk));
        p.chunks.push_back(chunk);
        sc.cursor = chunk;
        sc.end = chunk + kChunk;
    }
    void* out = sc.cursor;
    sc.cursor += size;
    return out;
}

void poolFree(void* ptr, std::size_t bytes) noexcept {
    if (!ptr) return;
    if (!kPooling || bytes == 0 || bytes > kMaxPooled) {
        ::operator delete(ptr);
        return;
    }
    std::size_t cls = (bytes + kGranule - 1) / kGranule - 1;
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    auto* b = static_cast<FreeBlock*>(ptr);
    b->next = p.classes[cls].free;
    p.classes[cls].free = b;
}

}  // namespace platform::detail
