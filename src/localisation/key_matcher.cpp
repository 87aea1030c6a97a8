#include "localisation/key_matcher.h"

#include <algorithm>

namespace localisation {

namespace {
int32_t lower(int32_t a, int32_t b) {
    if (a < 0) return b;
    if (b < 0) return a;
    return std::min(a, b);
}
}  // namespace

KeyMatcher::KeyMatcher(const std::vector<std::string_view>& keys) : keyCount_(keys.size()) {
    for (std::string_view key : keys)
        for (unsigned char byte : key)
            if (byteClass_[byte] == 0) byteClass_[byte] = static_cast<uint16_t>(classes_++);

    // The trie: -1 for a missing child while it is being built.
    next_.assign(classes_, -1);
    best_.assign(1, -1);
    for (size_t k = 0; k < keys.size(); ++k) {
        if (keys[k].empty()) continue;
        size_t state = 0;
        for (unsigned char byte : keys[k]) {
            int32_t& edge = next_[state * classes_ + byteClass_[byte]];
            if (edge < 0) {
                edge = static_cast<int32_t>(best_.size());
                best_.push_back(-1);
                next_.resize(next_.size() + classes_, -1);
            }
            state = static_cast<size_t>(next_[state * classes_ + byteClass_[byte]]);
        }
        best_[state] = lower(best_[state], static_cast<int32_t>(k));
    }

    // Breadth first: a state's failure state is shallower, so it is complete when the state is
    // reached. A missing edge takes the failure state's move; at the root it stays at the root.
    std::vector<int32_t> fail(best_.size(), 0);
    std::vector<int32_t> queue;
    for (size_t c = 0; c < classes_; ++c) {
        int32_t& edge = next_[c];
        if (edge < 0) edge = 0;
        else queue.push_back(edge);
    }
    for (size_t i = 0; i < queue.size(); ++i) {
        const auto state = static_cast<size_t>(queue[i]);
        const auto f = static_cast<size_t>(fail[state]);
        best_[state] = lower(best_[state], best_[f]);
        for (size_t c = 0; c < classes_; ++c) {
            int32_t& edge = next_[state * classes_ + c];
            if (edge < 0) {
                edge = next_[f * classes_ + c];
            } else {
                fail[static_cast<size_t>(edge)] = next_[f * classes_ + c];
                queue.push_back(edge);
            }
        }
    }
}

int KeyMatcher::firstKey(std::string_view text) const {
    if (best_.size() <= 1) return -1;
    int32_t found = -1;
    size_t state = 0;
    for (unsigned char byte : text) {
        state = static_cast<size_t>(next_[state * classes_ + byteClass_[byte]]);
        found = lower(found, best_[state]);
        if (found == 0) break;  // nothing comes before the first key
    }
    return found;
}

}  // namespace localisation
