/*
 * Turns the pairs marked during a step into begin and end lists by comparing them with the sorted
 * pairs of the step before. A pair that stops touching waits in a countdown list when there is a
 * grace period, and is reported as ended only when that runs out or release() cuts it short. Marks
 * come first, then endStep(), which makes the marked set the new previous one.
 */
#include "platform/physics/pair_tracker.h"

#include <algorithm>

namespace platform::physics_detail {

bool PairTracker::lingers(Key k) const {
    auto it = std::lower_bound(lingering_.begin(), lingering_.end(), k, [](const Lingering& l, Key x) { return l.key < x; });
    return it != lingering_.end() && it->key == k;
}

bool PairTracker::touchedLastStep(Key k) const { return std::binary_search(previous_.begin(), previous_.end(), k); }

bool PairTracker::touchedBefore(Key k) const { return touchedLastStep(k) || lingers(k); }

void PairTracker::release(Key k) {
    auto it = std::lower_bound(lingering_.begin(), lingering_.end(), k, [](const Lingering& l, Key x) { return l.key < x; });
    // A pair that is still touching, or unknown, is left alone.
    if (it == lingering_.end() || it->key != k) return;
    lingering_.erase(it);
    released_.push_back(k);
}

void PairTracker::endStep(std::vector<Key>& began, std::vector<Key>& ended) {
    began.clear();
    ended.clear();
    // Marks arrive unordered and repeated; the searches and the set difference below need them
    // sorted.
    std::sort(current_.begin(), current_.end());
    current_.erase(std::unique(current_.begin(), current_.end()), current_.end());
    std::vector<Key> gone;
    std::set_difference(previous_.begin(), previous_.end(), current_.begin(), current_.end(), std::back_inserter(gone));
    // This runs before lingering_ is rebuilt, so a pair returning within its grace is still found
    // there and does not begin again.
    for (Key k : current_)
        if (!std::binary_search(previous_.begin(), previous_.end(), k) && !lingers(k)) began.push_back(k);
    if (grace_ == 0) {
        ended = std::move(gone);
    } else {
        ended = std::move(released_);
        // Pairs touching again stop lingering; the others count down; the new gaps start lingering.
        std::vector<Lingering> next;
        for (const Lingering& l : lingering_) {
            if (std::binary_search(current_.begin(), current_.end(), l.key)) continue;
            // With a grace of 2, a pair last touching in step 10 gets 2 in step 11, 1 in step 12,
            // and ends in step 13 unless it touches then.
            if (l.stepsLeft > 1) next.push_back({l.key, l.stepsLeft - 1});
            else ended.push_back(l.key);
        }
        for (Key k : gone) next.push_back({k, grace_});
        std::sort(next.begin(), next.end(), [](const Lingering& a, const Lingering& b) { return a.key < b.key; });
        lingering_ = std::move(next);
        // Released and expired pairs were appended separately, so sorting restores key order.
        std::sort(ended.begin(), ended.end());
    }
    released_.clear();
    previous_.swap(current_);
    current_.clear();
}

std::vector<PairTracker::Key> PairTracker::removeId(uint32_t id) {
    std::vector<Key> removed;
    auto involves = [id](Key k) { return first(k) == id || second(k) == id; };
    for (Key k : previous_)
        if (involves(k)) removed.push_back(k);
    // remove_if keeps the remaining order, so the list stays searchable.
    previous_.erase(std::remove_if(previous_.begin(), previous_.end(), involves), previous_.end());
    current_.erase(std::remove_if(current_.begin(), current_.end(), involves), current_.end());
    lingering_.erase(std::remove_if(lingering_.begin(), lingering_.end(), [&](const Lingering& l) { return involves(l.key); }),
                     lingering_.end());
    released_.erase(std::remove_if(released_.begin(), released_.end(), involves), released_.end());
    return removed;
}

void PairTracker::clear() {
    previous_.clear();
    current_.clear();
    lingering_.clear();
    released_.clear();
}

}  // namespace platform::physics_detail
