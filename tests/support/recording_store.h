#pragma once
// A store for tests that records every write with the transaction depth it was made at, and counts
// flushes, on top of the in-memory twin.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/store.h"

namespace testing_support {

struct Write {
    std::string key;
    platform::StoreValue value;
    int depth = 0;  ///< open transactions when the write was made (0: outside any)
};

class RecordingStore final : public platform::Store {
public:
    std::vector<Write> writes;
    int outermostCommits = 0;
    int flushes = 0;  ///< flush() calls (each also flushes the store below)

    int getInt(std::string_view k, int f) const override { return inner_->getInt(k, f); }
    float getFloat(std::string_view k, float f) const override { return inner_->getFloat(k, f); }
    std::string getString(std::string_view k, std::string_view f) const override { return inner_->getString(k, f); }
    platform::StoreValue get(std::string_view k) const override { return inner_->get(k); }
    bool hasKey(std::string_view k) const override { return inner_->hasKey(k); }
    void setInt(std::string_view k, int v) override {
        record(k, v);
        inner_->setInt(k, v);
    }
    void setFloat(std::string_view k, float v) override {
        record(k, v);
        inner_->setFloat(k, v);
    }
    void setString(std::string_view k, std::string_view v) override {
        record(k, std::string(v));
        inner_->setString(k, v);
    }
    void deleteKey(std::string_view k) override { inner_->deleteKey(k); }
    void flush() override {
        ++flushes;
        inner_->flush();
    }
    std::vector<std::pair<std::string, platform::StoreValue>> all() const override { return inner_->all(); }
    void beginTransaction() override {
        ++depth_;
        inner_->beginTransaction();
    }
    void commitTransaction() override {
        if (--depth_ == 0) ++outermostCommits;
        inner_->commitTransaction();
    }

    /// Forgets what was recorded so far (the store keeps its content).
    void clearRecord() {
        writes.clear();
        outermostCommits = 0;
        flushes = 0;
    }
    bool allInTransaction() const {
        for (const auto& w : writes)
            if (w.depth == 0) return false;
        return true;
    }
    std::vector<std::string> keysWritten() const {
        std::vector<std::string> out;
        for (const auto& w : writes) out.push_back(w.key);
        return out;
    }

private:
    void record(std::string_view k, platform::StoreValue v) { writes.push_back({std::string(k), std::move(v), depth_}); }

    std::unique_ptr<platform::Store> inner_ = platform::makeMemoryStore();
    int depth_ = 0;
};

/// Puts a RecordingStore into the engine and returns it.
inline RecordingStore& useRecordingStore(platform::Engine& engine) {
    auto s = std::make_unique<RecordingStore>();
    RecordingStore& ref = *s;
    engine.setStore(std::move(s));
    return ref;
}

}  // namespace testing_support
