/*
 * Serves reads from an in-memory map and queues changes until a backend has written them. A setter
 * updates values_ first, then appends to pending_, where stepEnds_ marks the end of each atomic
 * step. Outside a transaction a write closes its own step; inside one, the outermost commit closes
 * a single step for the lot. persistPending() then offers the closed steps to the backend, puts
 * the refused ones back in the queue and reports the others to the observer. loadValue() bypasses
 * the queue.
 */
#include "platform/store/cached_store.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "platform/log.h"

namespace platform {
namespace {

std::string describeKeys(std::span<const CachedStore::Write> step) {
    constexpr size_t kNamed = 3;
    std::string out;
    for (size_t i = 0; i < step.size() && i < kNamed; ++i) out += (i ? ", \"" : "\"") + step[i].key + "\"";
    if (step.size() > kNamed) out += " and " + std::to_string(step.size() - kNamed) + " more";
    return out;
}

/// Roughly what a step needs on disk; only compared with other steps.
size_t bytesOf(std::span<const CachedStore::Write> step) {
    // An int under "gold" counts 4 + 8 = 12 bytes, the text "abc" under "name" 4 + 3 = 7; a delete
    // counts like a number.
    size_t bytes = 0;
    for (const auto& w : step) {
        const std::string* text = std::get_if<std::string>(&w.value);
        bytes += w.key.size() + (text ? text->size() : sizeof(double));
    }
    return bytes;
}

}  // namespace

int CachedStore::getInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : fallback;
}

float CachedStore::getFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

std::string CachedStore::getString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it != values_.end())
        if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(fallback);
}

StoreValue CachedStore::get(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? StoreValue{} : it->second;
}

bool CachedStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void CachedStore::setInt(std::string_view key, int value) { write(key, value); }

void CachedStore::setFloat(std::string_view key, float value) {
    // NaN never equals itself, so write() would also take each repeat for a change and queue it
    // again.
    if (std::isnan(value)) {
        logWarning("Store", "refused to store NaN under \"" + std::string(key) + "\"");
        return;
    }
    write(key, value);
}

void CachedStore::setString(std::string_view key, std::string_view value) { write(key, std::string(value)); }

void CachedStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    pending_.push_back({std::string(key), StoreValue{}});
    if (depth_ == 0) endStep();
}

void CachedStore::write(std::string_view key, StoreValue value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), value);
    } else {
        // The variant compares type as well as value, so int 1 over float 1.0 is still a change.
        // An equal value returns before endStep() and thus sets off no retry of kept writes.
        if (it->second == value) return;
        it->second = value;
    }
    pending_.push_back({std::string(key), std::move(value)});
    if (depth_ == 0) endStep();
}

void CachedStore::endStep() {
    const size_t closed = stepEnds_.empty() ? 0 : stepEnds_.back();
    // An empty transaction adds no step, since a zero-length one would reach persist() with
    // nothing to write; its commit still retries what is kept.
    if (pending_.size() > closed) stepEnds_.push_back(pending_.size());
    if (depth_ == 0) persistPending();
}

void CachedStore::flush() {
    // Inside a transaction the open writes wait for its commit; what is committed is synced.
    if (depth_ == 0) persistPending();
    sync();
}

std::vector<std::pair<std::string, StoreValue>> CachedStore::all() const {
    std::vector<std::pair<std::string, StoreValue>> out(values_.begin(), values_.end());
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

void CachedStore::beginTransaction() { ++depth_; }

void CachedStore::commitTransaction() {
    assert(depth_ > 0 && "store commit without a matching begin");
    if (--depth_ == 0) endStep();
}

void CachedStore::loadValue(std::string key, StoreValue value) { values_[std::move(key)] = std::move(value); }

bool CachedStore::persistPending() {
    if (pending_.empty()) return true;
    // Outside a transaction every queued write belongs to a closed step, so the last end equals
    // the queue length. Ends 1 and 4 stand for the steps [0, 1) and [1, 4).
    assert(depth_ == 0 && stepEnds_.back() == pending_.size());
    // Taken out first: an observer may write again, which starts a new round.
    std::vector<Write> writes = std::move(pending_);
    std::vector<size_t> ends = std::move(stepEnds_);
    pending_.clear();
    stepEnds_.clear();

    std::vector<std::pair<size_t, size_t>> saved;  // [begin, end) of each step now on disk
    std::vector<std::pair<size_t, size_t>> kept;
    std::unordered_set<std::string_view> keptKeys;
    // A step at least as big as one that just failed would fail too (a full disk): it waits for
    // the next round instead of costing another failed write now.
    size_t smallestFailed = std::numeric_limits<size_t>::max();
    std::string error;
    std::string firstError;
    std::pair<size_t, size_t> firstFailed;
    size_t begin = 0;
    for (size_t end : ends) {
        const std::span<const Write> step(writes.data() + begin, end - begin);
        const bool behindKept =
            !keptKeys.empty() && std::any_of(step.begin(), step.end(), [&](const Write& w) { return keptKeys.count(w.key); });
        const size_t bytes = bytesOf(step);
        // After a 500-byte step is refused, one of 600 bytes waits untried while one of 40 is
        // still offered; if that fails too, the bar drops to 40.
        const bool tried = !behindKept && bytes < smallestFailed;
        if (tried && persist(step, error)) {
            saved.emplace_back(begin, end);
        } else {
            if (tried) {
                smallestFailed = bytes;
                if (firstError.empty()) {
                    firstError = error.empty() ? "unknown error" : error;
                    firstFailed = {begin, end};
                }
            }
            // Steps skipped untried add their keys too, otherwise a later small write of the same
            // key could overtake them.
            for (const Write& w : step) keptKeys.insert(w.key);
            kept.emplace_back(begin, end);
        }
        begin = end;
    }

    size_t savedCount = 0;
    for (auto [b, e] : saved) savedCount += e - b;
    // The first kept step was always tried, as no earlier failure could hold it back, so
    // firstFailed is set here.
    if (!kept.empty() && !failing_) {
        const std::span<const Write> failed(writes.data() + firstFailed.first, firstFailed.second - firstFailed.first);
        logError("Store", "could not save " + describeKeys(failed) + " to " + target() + " (" + firstError +
                              "); keeping the values in memory and retrying at the next write");
        failing_ = true;
    } else if (kept.empty() && failing_) {
        log("Store", "saving to " + target() + " again: " + std::to_string(savedCount) + " kept writes saved");
        failing_ = false;
    }
    keptKeys.clear();  // views into `writes`, whose kept entries move out next
    // Ends are rebuilt for the shorter queue: kept steps [1, 3) and [5, 6) get the ends 2 and 3.
    for (auto [b, e] : kept) {
        for (size_t i = b; i < e; ++i) pending_.push_back(std::move(writes[i]));
        stepEnds_.push_back(pending_.size());
    }
    // Observers run after the kept steps are back in the queue, so a write made by one lines up
    // behind older values of its key.
    if (onDisk())
        for (auto [b, e] : saved)
            for (size_t i = b; i < e; ++i) notifyWrite(writes[i].key, writes[i].value);
    if (pending_.empty()) {
        writes.clear();
        pending_ = std::move(writes);  // keeps its capacity for the next write
    }
    return pending_.empty();
}

}  // namespace platform
