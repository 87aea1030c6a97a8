#include "localisation/key_matcher.h"

#include <algorithm>
#include <limits>

namespace localisation {

namespace {
int lower(int a, int b) {
    if (a < 0) return b;
    if (b < 0) return a;
    return std::min(a, b);
}
}  // namespace

KeyMatcher::KeyMatcher(const std::vector<std::string_view>& keys) : nodes_(1), keyCount_(keys.size()) {
    for (size_t k = 0; k < keys.size(); ++k) {
        if (keys[k].empty()) continue;
        int node = 0;
        for (unsigned char byte : keys[k]) {
            int c = child(node, byte);
            if (c < 0) {
                c = static_cast<int>(nodes_.size());
                nodes_.emplace_back();
                auto& next = nodes_[static_cast<size_t>(node)].next;
                next.insert(std::lower_bound(next.begin(), next.end(), std::make_pair(byte, std::numeric_limits<int>::min())),
                            {byte, c});
            }
            node = c;
        }
        nodes_[static_cast<size_t>(node)].best = lower(nodes_[static_cast<size_t>(node)].best, static_cast<int>(k));
    }
    // Breadth first, so that every node's failure target is finished before the node itself.
    std::vector<int> queue;
    for (const auto& [byte, c] : nodes_[0].next) queue.push_back(c);
    for (size_t i = 0; i < queue.size(); ++i) {
        const int node = queue[i];
        Node& n = nodes_[static_cast<size_t>(node)];
        n.best = lower(n.best, nodes_[static_cast<size_t>(n.fail)].best);
        for (const auto& [byte, c] : n.next) {
            int f = n.fail;
            while (f != 0 && child(f, byte) < 0) f = nodes_[static_cast<size_t>(f)].fail;
            const int target = child(f, byte);
            nodes_[static_cast<size_t>(c)].fail = (target >= 0 && target != c) ? target : 0;
            queue.push_back(c);
        }
    }
}

int KeyMatcher::child(int node, unsigned char byte) const {
    const auto& next = nodes_[static_cast<size_t>(node)].next;
    auto it = std::lower_bound(next.begin(), next.end(), byte, [](const auto& e, unsigned char b) { return e.first < b; });
    return (it != next.end() && it->first == byte) ? it->second : -1;
}

int KeyMatcher::step(int node, unsigned char byte) const {
    while (true) {
        const int c = child(node, byte);
        if (c >= 0) return c;
        if (node == 0) return 0;
        node = nodes_[static_cast<size_t>(node)].fail;
    }
}

int KeyMatcher::firstKey(std::string_view text) const {
    if (nodes_.size() <= 1) return -1;
    int found = -1;
    int node = 0;
    for (unsigned char byte : text) {
        node = step(node, byte);
        found = lower(found, nodes_[static_cast<size_t>(node)].best);
        if (found == 0) break;  // nothing comes before the first key
    }
    return found;
}

}  // namespace localisation
