/*
 * Runs delayed calls and coroutine routines on behalf of components. runDueCalls fires the calls
 * whose time has come; start runs a routine up to its first suspension, and resumeReady continues
 * those whose ready predicate is empty or true. Entries whose owner is gone are dropped. The
 * awaitables at the end supply the predicates, and awaiting a child routine starts it under the
 * same owner.
 */
#include <algorithm>

#include "internal.h"
#include "platform/log.h"

namespace platform {

using S = Engine::Scheduler;

void S::addCall(Call c) {
    // seq is both a lasting id for the call and the tie-breaker between calls due at the same
    // time.
    c.seq = nextSeq++;
    calls.push_back(std::move(c));
}

void S::runDueCalls(const Clock& clock) {
    // Calls due now, in due order; calls added while running wait for the next frame.
    std::vector<size_t> due;
    for (size_t i = 0; i < calls.size(); ++i) {
        const Call& c = calls[i];
        if (c.cancelled) continue;
        double now = c.unscaled ? clock.unscaledTime : clock.time;
        // The slack absorbs rounding: a call due at 0.1 + 0.2, which is slightly above 0.3 as a
        // double, still runs at 0.3.
        if (c.due <= now + 1e-9) due.push_back(i);
    }
    std::sort(due.begin(), due.end(), [&](size_t a, size_t b) {
        return calls[a].due != calls[b].due ? calls[a].due < calls[b].due : calls[a].seq < calls[b].seq;
    });
    // A callback may add calls, which can move the vector's storage, or clear it. So ids are kept
    // and each call is looked up again just before it runs.
    std::vector<uint64_t> seqs;
    for (size_t i : due) seqs.push_back(calls[i].seq);
    for (uint64_t seq : seqs) {
        auto it = std::find_if(calls.begin(), calls.end(), [&](const Call& c) { return c.seq == seq; });
        if (it == calls.end() || it->cancelled) continue;
        auto owner = it->owner.lock();
        if (!owner || owner->isDestroyed()) {
            it->cancelled = true;
            continue;
        }
        // The function is copied and the entry updated before the call, since it may no longer be
        // valid afterwards.
        std::function<void()> fn = it->fn;
        // The next time counts from the last due time, not from now. With a due time of 1.0, a
        // repeat of 0.5 and the clock at 2.1, the call runs once in each pass until it has caught
        // up.
        if (it->repeat > 0)
            it->due += it->repeat;
        else
            it->cancelled = true;
        Engine::guarded(owner.get(), it->name.empty() ? "delayed call" : it->name, fn);
    }
    calls.erase(std::remove_if(calls.begin(), calls.end(), [](const Call& c) { return c.cancelled || c.owner.expired(); }),
                calls.end());
}

void S::cancel(const Component* owner, std::string_view name, bool all) {
    for (auto& c : calls) {
        auto o = c.owner.lock();
        // Only marks the call, because cancel may be called from a callback while runDueCalls is
        // going through the list.
        if (o.get() == owner && (all || c.name == name)) c.cancelled = true;
    }
}

// A one-shot call is marked cancelled before its function runs, so asked from inside that function
// this no longer counts it.
bool S::invoking(const Component* owner, std::string_view name, bool all) const {
    for (const auto& c : calls) {
        if (c.cancelled) continue;
        auto o = c.owner.lock();
        if (o.get() == owner && (all || c.name == name)) return true;
    }
    return false;
}

std::shared_ptr<S::RoutineState> S::start(Routine r, Component& owner) {
    auto s = std::make_shared<RoutineState>();
    s->owner = owner.weak_from_this();
    // The weak pointer shows whether the owner still lives; the raw one is compared in stop and
    // names the owner in the log.
    s->ownerRaw = &owner;
    s->handle = r.release();
    if (!s->handle) {
        *s->done = true;
        return s;
    }
    // Listed before the first resume, so that stop and clear can find the routine while it runs.
    routines.push_back(s);
    resume(*s);
    return s;
}

void S::resume(RoutineState& s) {
    if (s.cancelled || *s.done || !s.handle) return;
    // The finished wait is forgotten first; the next await stores its own predicate.
    s.handle.promise().ready = nullptr;
    s.running = true;
    // A stack, because a running routine can start another one. The top is the routine now
    // executing, which is how ChildAwaiter finds its owner.
    running.push_back(&s);
    s.handle.resume();
    running.pop_back();
    s.running = false;
    if (s.handle.done()) {
        if (auto err = s.handle.promise().error) {
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& e) {
                logError("Engine", std::string(s.ownerRaw ? s.ownerRaw->typeName() : "") + " routine failed: " + e.what());
            } catch (...) {
                logError("Engine", std::string(s.ownerRaw ? s.ownerRaw->typeName() : "") + " routine failed");
            }
        }
        finish(s);
    } else if (s.cancelled) {
        // The routine was stopped from within; now that it is suspended its frame can be
        // destroyed.
        finish(s);
    }
}

void S::finish(RoutineState& s) {
    // Destroying a coroutine that is not suspended is undefined behaviour, so a running one is
    // only marked and resume finishes it later.
    if (s.running) {
        s.cancelled = true;  // destroyed once it suspends
        return;
    }
    if (s.handle) {
        s.handle.destroy();
        // Cleared so that a second finish does not destroy the frame twice.
        s.handle = {};
    }
    *s.done = true;
}

void S::resumeReady() {
    // Routines started during this pass wait for the next one. The second bound in the loop is
    // needed because clear may empty the list meanwhile.
    size_t n = routines.size();
    for (size_t i = 0; i < n && i < routines.size(); ++i) {
        // A shared copy keeps the state alive if the list grows or is cleared while the routine
        // runs.
        auto s = routines[i];
        if (*s->done || s->cancelled) continue;
        auto owner = s->owner.lock();
        if (!owner || owner->isDestroyed()) {
            finish(*s);
            continue;
        }
        auto& ready = s->handle.promise().ready;
        bool go = true;
        if (ready) {
            auto pred = ready;  // the predicate may be replaced while it runs
            go = pred();
        }
        // The predicate itself may have stopped this routine, so resume checks the flags before it
        // touches the handle.
        if (go) resume(*s);
    }
    routines.erase(std::remove_if(routines.begin(), routines.end(), [](const auto& s) { return *s->done; }),
                   routines.end());
}

void S::stop(const Component* owner) {
    for (auto& s : routines)
        if (s->ownerRaw == owner && !*s->done) {
            s->cancelled = true;
            finish(*s);
        }
}

void S::stop(const std::shared_ptr<void>& routine) {
    if (!routine) return;
    // The pointer is only compared, never followed, so a routine no longer in the list is ignored.
    auto* target = static_cast<RoutineState*>(routine.get());
    for (auto& s : routines)
        if (s.get() == target && !*s->done) {
            s->cancelled = true;
            finish(*s);
        }
}

void S::clear() {
    for (auto& s : routines) {
        s->cancelled = true;
        // A routine running at this moment is only marked here; the function that resumed it still
        // holds its state.
        finish(*s);
    }
    routines.clear();
    calls.clear();
}

// ---- awaitables ----

WaitPredicate waitSeconds(float seconds) {
    // The end time is fixed when the wait is created, on the scaled clock; a wait of 0 or less
    // passes its first check.
    double due = Engine::current().clock().time + seconds;
    return WaitPredicate{[due] { return Engine::current().clock().time + 1e-9 >= due; }};
}

WaitPredicate waitSecondsRealtime(float seconds) {
    double due = Engine::current().clock().unscaledTime + seconds;
    return WaitPredicate{[due] { return Engine::current().clock().unscaledTime + 1e-9 >= due; }};
}

WaitPredicate nextFrame() {
    long frame = Engine::current().clock().frameCount;
    return WaitPredicate{[frame] { return Engine::current().clock().frameCount > frame; }};
}

WaitPredicate waitUntil(std::function<bool()> condition) { return WaitPredicate{std::move(condition)}; }

WaitPredicate waitFor(AsyncHandle operation) {
    return WaitPredicate{[op = std::move(operation)] { return !op || op->isDone(); }};
}

// Runs inside resume of the awaiting routine, which is therefore on top of the stack. Without a
// running routine the child is not started and the wait counts as over.
void Routine::ChildAwaiter::await_suspend(Routine::Handle h) {
    S& sched = Engine::current().scheduler();
    Component* owner = sched.running.empty() ? nullptr : sched.running.back()->ownerRaw;
    std::shared_ptr<bool> done;
    if (owner) {
        done = sched.start(std::move(child), *owner)->done;
    } else {
        done = std::make_shared<bool>(true);
    }
    // The flag is shared, so it outlives the child's state. It is also set when the child fails or
    // is stopped, so the parent then continues too. Even if the child ended at once, the parent is
    // suspended and goes on in resumeReady.
    h.promise().ready = [done] { return *done; };
}

}  // namespace platform
