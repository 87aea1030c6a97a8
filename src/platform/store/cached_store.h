#pragma once
// The part every store shares: the typed cache that serves reads, the "unchanged values are not
// rewritten" rule, transaction nesting, and the queue of writes that are not yet on disk.
// A backend only supplies persist(): write a batch as one atomic step, or nothing.
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/store.h"

namespace platform {

class CachedStore : public Store {
public:
    int getInt(std::string_view key, int fallback = 0) const override;
    float getFloat(std::string_view key, float fallback = 0.f) const override;
    std::string getString(std::string_view key, std::string_view fallback = "") const override;
    StoreValue get(std::string_view key) const override;
    bool hasKey(std::string_view key) const override;

    void setInt(std::string_view key, int value) override;
    void setFloat(std::string_view key, float value) override;
    void setString(std::string_view key, std::string_view value) override;
    void deleteKey(std::string_view key) override;

    /// Retries what is pending, then asks the backend for a full sync.
    void flush() override;
    std::vector<std::pair<std::string, StoreValue>> all() const override;

    void beginTransaction() override;
    void commitTransaction() override;

    /// One write on its way to disk; an empty value deletes the key.
    struct Write {
        std::string key;
        StoreValue value;
    };

protected:
    /// Writes the batch, in order, as one atomic step. False when nothing could be written, with
    /// `error` saying why; the batch then stays pending and is offered again at the next write.
    virtual bool persist(std::span<const Write> batch, std::string& error) = 0;
    /// Full sync of everything persisted so far (flush). Default: nothing to do.
    virtual void sync() {}
    /// Where persisted writes go, for log lines ("/home/me/.local/share/busgame/save.db").
    virtual std::string target() const = 0;
    /// False for a store that keeps values for this session only: its writes never reach a disk,
    /// so the write observer never hears of them.
    virtual bool onDisk() const { return true; }

    /// Puts a value read from disk into the cache: no write, no notification.
    void loadValue(std::string key, StoreValue value);
    /// Persists the pending writes now (outside a transaction) and reports them. True when
    /// nothing is left pending.
    ///
    /// Each atomic step (one write, or one transaction) is offered on its own, oldest first, so
    /// that one that cannot be saved (too big for a nearly full disk) does not hold back later
    /// ones that fit. A step that writes a key of a step still kept waits behind it: per key,
    /// the disk only ever sees values in the order they were written.
    bool persistPending();
    size_t pendingCount() const { return pending_.size(); }

private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    void write(std::string_view key, StoreValue value);
    /// Ends the atomic step that the writes since the last one form, and saves when no
    /// transaction is open.
    void endStep();

    std::unordered_map<std::string, StoreValue, KeyHash, std::equal_to<>> values_;
    std::vector<Write> pending_;    ///< written to the cache, not yet on disk, in write order
    std::vector<size_t> stepEnds_;  ///< end of each atomic step of pending_ (the open one excluded)
    int depth_ = 0;                 ///< open transactions
    bool failing_ = false;          ///< something is kept after a failure (logged once)
};

}  // namespace platform
