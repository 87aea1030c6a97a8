#include "localisation/key_matcher.h"

#include <algorithm>
#include <limits>
#include <type_traits>
#include <mutex>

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

    // The trie, from the keys in byte order: each key follows the path of the one before it as
    // far as their common prefix and adds states for the rest, so no lookup is needed.
    std::vector<uint32_t> order;
    order.reserve(keys.size());
    for (size_t k = 0; k < keys.size(); ++k)
        if (!keys[k].empty()) order.push_back(static_cast<uint32_t>(k));
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
    struct Edge {
        int32_t parent;
        uint16_t byteClass;
        int32_t child;
    };
    std::vector<Edge> edges;
    std::vector<int32_t> path = {0};  // states along the previous key
    best_.assign(1, -1);
    std::string_view previous;
    for (uint32_t k : order) {
        const std::string_view key = keys[k];
        const size_t common = static_cast<size_t>(
            std::mismatch(previous.begin(), previous.end(), key.begin(), key.end()).first - previous.begin());
        path.resize(common + 1);
        for (size_t j = common; j < key.size(); ++j) {
            const auto child = static_cast<int32_t>(best_.size());
            best_.push_back(-1);
            edges.push_back({path.back(), byteClass_[static_cast<unsigned char>(key[j])], child});
            path.push_back(child);
        }
        best_[static_cast<size_t>(path.back())] = lower(best_[static_cast<size_t>(path.back())], static_cast<int32_t>(k));
        previous = key;
    }

    // Each state's children together (edges are in creation order, not by parent).
    const size_t states = best_.size();
    std::vector<uint32_t> firstEdge(states + 1, 0);
    for (const Edge& e : edges) ++firstEdge[static_cast<size_t>(e.parent) + 1];
    for (size_t i = 1; i <= states; ++i) firstEdge[i] += firstEdge[i - 1];
    std::vector<Edge> byParent(edges.size());
    {
        std::vector<uint32_t> at(firstEdge.begin(), firstEdge.end() - 1);
        for (const Edge& e : edges) byParent[at[static_cast<size_t>(e.parent)]++] = e;
    }

    // Breadth first: a state's failure state is shallower, so its row is complete when the state
    // is reached. A state's row is its failure state's row with its own children written over
    // it; the root's missing moves stay at the root. Every entry is written once.
    auto fill = [&](auto* next) {
        using Entry = std::remove_pointer_t<decltype(next)>;
        std::vector<int32_t> fail(states, 0);
        std::vector<int32_t> queue;
        queue.reserve(states);
        std::fill_n(next, classes_, Entry{0});
        for (uint32_t i = firstEdge[0]; i < firstEdge[1]; ++i) {
            next[byParent[i].byteClass] = static_cast<Entry>(byParent[i].child);
            queue.push_back(byParent[i].child);
        }
        for (size_t q = 0; q < queue.size(); ++q) {
            const auto state = static_cast<size_t>(queue[q]);
            const auto f = static_cast<size_t>(fail[state]);
            best_[state] = lower(best_[state], best_[f]);
            Entry* row = next + state * classes_;
            std::copy_n(next + f * classes_, classes_, row);
            for (uint32_t i = firstEdge[state]; i < firstEdge[state + 1]; ++i) {
                const Edge& e = byParent[i];
                fail[static_cast<size_t>(e.child)] = static_cast<int32_t>(row[e.byteClass]);
                row[e.byteClass] = static_cast<Entry>(e.child);
                queue.push_back(e.child);
            }
        }
    };
    if (states <= std::numeric_limits<uint16_t>::max() + size_t{1}) {
        next16_.reset(new uint16_t[states * classes_]);
        fill(next16_.get());
    } else {
        next32_.reset(new int32_t[states * classes_]);
        fill(next32_.get());
    }
}

int KeyMatcher::firstKey(std::string_view text) const {
    if (best_.size() <= 1) return -1;
    auto scan = [&](const auto* next) {
        int32_t found = -1;
        size_t state = 0;
        for (unsigned char byte : text) {
            state = static_cast<size_t>(next[state * classes_ + byteClass_[byte]]);
            found = lower(found, best_[state]);
            if (found == 0) break;  // nothing comes before the first key
        }
        return found;
    };
    return next16_ ? scan(next16_.get()) : scan(next32_.get());
}

std::shared_ptr<const KeyMatcher> KeyMatcher::shared(const std::vector<std::string_view>& keys) {
    struct Built {
        std::vector<std::string> keys;
        std::shared_ptr<const KeyMatcher> matcher;
    };
    // A handful of tables at most (one per language table a scene names); newest last.
    constexpr size_t kKept = 4;
    static std::mutex guard;
    static std::vector<Built> built;
    std::lock_guard lock(guard);
    for (size_t i = 0; i < built.size(); ++i) {
        if (!std::equal(built[i].keys.begin(), built[i].keys.end(), keys.begin(), keys.end())) continue;
        std::rotate(built.begin() + static_cast<std::ptrdiff_t>(i), built.begin() + static_cast<std::ptrdiff_t>(i) + 1, built.end());
        return built.back().matcher;
    }
    if (built.size() == kKept) built.erase(built.begin());
    built.push_back(Built{std::vector<std::string>(keys.begin(), keys.end()), std::make_shared<const KeyMatcher>(keys)});
    return built.back().matcher;
}

}  // namespace localisation
