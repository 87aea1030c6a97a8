#pragma once
// The components of one type that are live (on, on an active object of an open scene), kept by
// the components' own onEnable and onDisable hooks: a per-frame pass that needs a few kinds of
// component (the renderer's shapes, the cameras) reads the set instead of walking every object.
//
// A member keeps its slot while it stays (a freed slot is taken by the next to join), so a pass
// may keep what it worked out for a slot between frames; the slot's stamp changes whenever its
// member changes, or is touched: told that something a pass cannot see by itself has changed
// (the renderer beside a shape switched on or off).
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/engine.h"

namespace platform {

template <class T>
class LiveSet : public EngineService {
public:
    struct Slot {
        T* member = nullptr;  ///< nullptr: a free slot
        uint64_t stamp = 0;   ///< unique over the set's life; a new one for each change
    };

    LiveSet() : id_(++sets()) {}

    void add(T& c) {
        if (auto it = index_.find(&c); it != index_.end()) {
            slots_[it->second].stamp = ++stamps_;
            return;
        }
        size_t at = slots_.size();
        if (!free_.empty()) {
            at = free_.back();
            free_.pop_back();
        } else {
            slots_.emplace_back();
        }
        slots_[at] = {&c, ++stamps_};
        index_.emplace(&c, at);
    }
    void remove(const T& c) {
        auto it = index_.find(const_cast<T*>(&c));
        if (it == index_.end()) return;
        slots_[it->second] = {nullptr, ++stamps_};
        free_.push_back(it->second);
        index_.erase(it);
    }
    void touch(const T& c) {
        if (auto it = index_.find(const_cast<T*>(&c)); it != index_.end()) slots_[it->second].stamp = ++stamps_;
    }
    bool contains(const T& c) const { return index_.count(const_cast<T*>(&c)) != 0; }

    /// Every slot, free ones included (their member is nullptr).
    const std::vector<Slot>& slots() const { return slots_; }
    size_t size() const { return index_.size(); }
    /// Distinct for every set ever made: a pass that outlives an engine sees a new set as new.
    uint64_t id() const { return id_; }

private:
    static uint64_t& sets() {
        static uint64_t n = 0;
        return n;
    }
    std::vector<Slot> slots_;
    std::vector<size_t> free_;
    std::unordered_map<T*, size_t> index_;
    uint64_t stamps_ = 0;
    uint64_t id_;
};

/// The current engine's set of live T, nullptr when none has joined yet (or there is no engine).
template <class T>
LiveSet<T>* liveSet() {
    Engine* e = Engine::currentOrNull();
    return e ? e->service<LiveSet<T>>() : nullptr;
}

/// For T's onEnable: joins the current engine's set.
template <class T>
void joinLiveSet(T& c) {
    if (Engine* e = Engine::currentOrNull()) e->ensureService<LiveSet<T>>().add(c);
}

/// For T's onDisable and onDestroy: leaves it (nothing when it is not in).
template <class T>
void leaveLiveSet(const T& c) {
    if (LiveSet<T>* s = liveSet<T>()) s->remove(c);
}

}  // namespace platform
