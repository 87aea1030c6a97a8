#include "platform/physics/pair_tracker.h"

#include <algorithm>

namespace platform::physics_detail {

bool PairTracker::touchedBefore(Key k) const { return std::binary_search(previous_.begin(), previous_.end(), k); }

void PairTracker::endStep(std::vector<Key>& began, std::vector<Key>& ended) {
    began.clear();
    ended.clear();
    std::sort(current_.begin(), current_.end());
    current_.erase(std::unique(current_.begin(), current_.end()), current_.end());
    std::set_difference(current_.begin(), current_.end(), previous_.begin(), previous_.end(), std::back_inserter(began));
    std::set_difference(previous_.begin(), previous_.end(), current_.begin(), current_.end(), std::back_inserter(ended));
    previous_.swap(current_);
    current_.clear();
}

std::vector<PairTracker::Key> PairTracker::removeId(uint32_t id) {
    std::vector<Key> removed;
    auto involves = [id](Key k) { return first(k) == id || second(k) == id; };
    for (Key k : previous_)
        if (involves(k)) removed.push_back(k);
    previous_.erase(std::remove_if(previous_.begin(), previous_.end(), involves), previous_.end());
    current_.erase(std::remove_if(current_.begin(), current_.end(), involves), current_.end());
    return removed;
}

void PairTracker::clear() {
    previous_.clear();
    current_.clear();
}

}  // namespace platform::physics_detail
