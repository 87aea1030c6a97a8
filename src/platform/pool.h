#pragma once
// A size-class pool for components: blocks of the same size come from the same chunks, so the
// components a frame pass walks lie close together instead of between every other allocation.
// Main-thread use is the norm; the pool is locked anyway, as allocation is rare next to dispatch.
#include <cstddef>
#include <new>

namespace platform {
namespace detail {
void* poolAllocate(std::size_t bytes);
void poolFree(void* p, std::size_t bytes) noexcept;
}  // namespace detail

template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(detail::poolAllocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { detail::poolFree(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const { return true; }
};

}  // namespace platform
