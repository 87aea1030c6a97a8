#include "platform/store/cached_store.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/log.h"

namespace platform {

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
    if (depth_ == 0) persistPending();
}

void CachedStore::write(std::string_view key, StoreValue value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), value);
    } else {
        if (it->second == value) return;
        it->second = value;
    }
    pending_.push_back({std::string(key), std::move(value)});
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
    if (--depth_ == 0) persistPending();
}

void CachedStore::loadValue(std::string key, StoreValue value) { values_[std::move(key)] = std::move(value); }

bool CachedStore::persistPending() {
    if (pending_.empty()) return true;
    if (!persist(pending_)) return false;
    // Taken out first: an observer may write again, which starts a new batch.
    auto saved = std::move(pending_);
    pending_.clear();
    for (const auto& w : saved) notifyWrite(w.key, w.value);
    if (pending_.empty()) {
        saved.clear();
        pending_ = std::move(saved);  // keeps its capacity for the next write
    }
    return true;
}

}  // namespace platform
