// The frame loop: the clocks, fixed physics steps from an accumulator, the per-frame passes over
// the components that override each hook, starts, delayed calls and routines, the end of frame.
#include <algorithm>
#include <cassert>
#include <cmath>

#include "internal.h"

namespace platform {

// A component joins the pass lists of the hooks it overrides once it is enabled and started.
namespace {
constexpr size_t kNotListed = static_cast<size_t>(-1);
constexpr size_t kPendingSlot = static_cast<size_t>(-2);
}  // namespace

void Engine::addEnabled(Component& c) {
    if (!c.started_ || c.listed_) return;
    c.listed_ = true;
    for (int p = 0; p < 3; ++p) {
        if (!(c.hooks_ & (1u << p))) continue;
        c.passIndex_[p] = kPendingSlot;
        passes_[p].pending.push_back(&c);
        passes_[p].dirty = true;
    }
}

void Engine::removeEnabled(Component& c) {
    if (!c.listed_) return;
    c.listed_ = false;
    for (int p = 0; p < 3; ++p) {
        PassList& pl = passes_[p];
        size_t i = c.passIndex_[p];
        if (i == kPendingSlot) {
            pl.pending.erase(std::remove(pl.pending.begin(), pl.pending.end(), &c), pl.pending.end());
        } else if (i < pl.list.size() && pl.list[i] == &c) {
            pl.list[i] = nullptr;
            pl.dirty = true;
        }
        c.passIndex_[p] = kNotListed;
    }
}

void Engine::compactPass(int p) {
    PassList& pl = passes_[p];
    if (!pl.dirty) return;
    size_t w = 0;
    for (size_t r = 0; r < pl.list.size(); ++r) {
        if (Component* c = pl.list[r]) {
            c->passIndex_[p] = w;
            pl.list[w++] = c;
        }
    }
    pl.list.resize(w);
    for (Component* c : pl.pending) {
        c->passIndex_[p] = pl.list.size();
        pl.list.push_back(c);
    }
    pl.pending.clear();
    pl.dirty = false;
}

template <class Hook>
void Engine::runPass(int pass, const char* name, Hook hook) {
    compactPass(pass);
    Component* const* it = passes_[pass].list.data();
    Component* const* end = it + passes_[pass].list.size();
    for (; it != end; ++it) {
        if (Component* c = *it) {
            try {
                hook(*c);
            } catch (...) {
                guarded(c, name, [] { throw; });
            }
        }
    }
}

void Engine::queueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    startQueue_.push_back(c.weak_from_this());
}

void Engine::runStarts() {
    while (!startQueue_.empty()) {
        auto queue = std::move(startQueue_);
        startQueue_.clear();
        for (auto& w : queue) {
            auto c = w.lock();
            if (!c) continue;
            c->startQueued_ = false;
            if (c->started_ || !c->enabledState_ || c->destroyed_) continue;
            c->started_ = true;
            guarded(c.get(), "start", [&] { c->start(); });
            if (c->enabledState_ && !c->destroyed_) addEnabled(*c);
        }
    }
}

void Engine::frame(float unscaledDt) {
    assert(currentOrNull() == this);
    inFrame_ = true;
    ++clock_.frameCount;  // frames begun: a routine waiting for the next frame resumes in this one
    unscaledDt = std::max(0.f, unscaledDt);
    clock_.unscaledDeltaTime = unscaledDt;
    clock_.unscaledTime += unscaledDt;
    localClock_.advance(unscaledDt);
    // The one cap on a frame: a stall (a slow load, a debugger, a backgrounded window) simulates
    // at most maximumDeltaTime of game time, in at most that many fixed steps.
    const float scaled = std::min(unscaledDt * clock_.timeScale, clock_.maximumDeltaTime);

    forEachService([&](EngineService& s) { s.beginFrame(*this); });
    activateFinishedLoads();
    runStarts();

    clock_.deltaTime = scaled;
    clock_.time += scaled;
    runFixedSteps(scaled);

    runStarts();
    runPass(1, "update", [](Component& c) { c.update(); });
    scheduler_->runDueCalls(clock_);
    scheduler_->resumeReady();
    runPass(2, "lateUpdate", [](Component& c) { c.lateUpdate(); });

    forEachService([&](EngineService& s) { s.endFrame(*this); });

    flushDestroys();
    // A scene that replaces the active one at the end of this frame runs its starts here too, so
    // that between two frames the open scene is always one that has started: whatever draws it
    // then (a screenshot, a scenario's picture) finds its level switched on and its camera, never
    // a scene whose content is still off (a black picture). A load asked for by one of these
    // starts comes at the end of this frame and starts in the next one, as any other.
    if (pendingScene_) {
        performSceneChange();
        runStarts();
    }
    inFrame_ = false;
    performSceneChange();
}

void Engine::runFixedSteps(float scaled) {
    clock_.fixedAccumulator += scaled;
    while (clock_.fixedAccumulator + 1e-9 >= Clock::kFixedDeltaTime) {
        clock_.inFixedStep = true;
        clock_.fixedTime += Clock::kFixedDeltaTime;
        runPass(0, "fixedUpdate", [](Component& c) { c.fixedUpdate(); });
        forEachService([&](EngineService& s) { s.fixedStep(*this, Clock::kFixedDeltaTime); });
        clock_.inFixedStep = false;
        clock_.fixedAccumulator -= Clock::kFixedDeltaTime;
        runStarts();
    }
    if (clock_.fixedAccumulator < 0) clock_.fixedAccumulator = 0;
}

void Engine::runFrames(int frames, float unscaledDt) {
    for (int i = 0; i < frames; ++i) frame(unscaledDt);
}

void Engine::runSeconds(float seconds, float unscaledDt) {
    int frames = static_cast<int>(std::ceil(seconds / unscaledDt - 1e-6));
    runFrames(frames, unscaledDt);
}

}  // namespace platform
