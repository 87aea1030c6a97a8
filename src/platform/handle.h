#pragma once
// A reference to an object or component that reads as empty once the target is destroyed
// (destruction happens at the end of the frame in which Destroy was asked for).
#include <cassert>
#include <memory>

namespace platform {

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(const std::shared_ptr<T>& p) : ptr_(p) {}
    template <class U>
    Handle(const Handle<U>& other) : ptr_(other.weak()) {}
    /// From a live raw pointer owned by the engine (objects and components are always shared-owned).
    Handle(T* p) {
        if (p) ptr_ = std::static_pointer_cast<T>(p->sharedFromThis());
    }

    /// The target, or nullptr once destroyed. Valid only within the current call.
    T* get() const {
        if (auto s = ptr_.lock()) return s.get();
        return nullptr;
    }
    /// Dereferencing an empty handle is a programming error: test it (or use get()) first.
    T* operator->() const {
        T* p = get();
        assert(p && "empty Handle dereferenced");
        return p;
    }
    T& operator*() const {
        T* p = get();
        assert(p && "empty Handle dereferenced");
        return *p;
    }
    explicit operator bool() const { return get() != nullptr; }
    bool expired() const { return ptr_.expired(); }
    void reset() { ptr_.reset(); }

    template <class U>
    bool operator==(const Handle<U>& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

    const std::weak_ptr<T>& weak() const { return ptr_; }

private:
    std::weak_ptr<T> ptr_;
};

}  // namespace platform
