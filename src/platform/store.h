#pragma once
// The persistent key-value store: everything the player owns lives here.
// Values are 32-bit int, 32-bit float or string. A missing key reads as the fallback (0, 0.0, "").
// A key written with one type and read with another also reads as the fallback: types are kept
// exactly as written, so that a later build reads what this one wrote.
//
// Writes are visible at once (write-through cache) and reach the disk before set*() returns
// (crash-safe, not power-loss-safe); flush() forces a full sync. Several writes made inside one
// StoreTransaction reach the disk as one atomic step.
//
// A write that cannot reach the disk (disk full, read-only folder) is logged under the tag "Store"
// and kept in memory: reads see it, and every later write or flush retries it. Each write (or
// transaction) is retried as its own atomic step, so one that does not fit does not hold back
// later ones that do; a later write of the same key waits behind it, so that the disk never
// goes back to an older value. A float NaN is refused (logged, nothing written): the
// disk format cannot hold it. Single-threaded: call from the game thread only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

using StoreValue = std::variant<std::monostate, int, float, std::string>;

class Store {
public:
    virtual ~Store() = default;

    virtual int getInt(std::string_view key, int fallback = 0) const = 0;
    virtual float getFloat(std::string_view key, float fallback = 0.f) const = 0;
    virtual std::string getString(std::string_view key, std::string_view fallback = "") const = 0;
    /// The stored value with its type; monostate when the key is missing.
    virtual StoreValue get(std::string_view key) const = 0;
    virtual bool hasKey(std::string_view key) const = 0;

    virtual void setInt(std::string_view key, int value) = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    /// Removes a key (tools and tests; the game itself never deletes).
    virtual void deleteKey(std::string_view key) = 0;

    /// Full sync to permanent storage. Called when the game is paused, backgrounded or closed.
    virtual void flush() = 0;

    /// Every key and value, sorted by key (dumps and traces).
    virtual std::vector<std::pair<std::string, StoreValue>> all() const = 0;

    /// Transactions nest; only the outermost commit reaches the disk. Prefer StoreTransaction.
    /// A commit without a matching begin is a programming error (asserts).
    virtual void beginTransaction() = 0;
    virtual void commitTransaction() = 0;

    /// Called for every write, in write order, once it is on disk (after the commit that carries
    /// it; a write kept in memory after a failure is reported when a retry saves it). Unchanged
    /// values are not rewritten and not reported; a deleted key is reported with an empty value.
    using WriteObserver = std::function<void(const std::string& key, const StoreValue& value)>;
    void setWriteObserver(WriteObserver observer) { observer_ = std::move(observer); }

protected:
    void notifyWrite(const std::string& key, const StoreValue& value) const {
        if (observer_) observer_(key, value);
    }

private:
    WriteObserver observer_;
};

/// Makes every write of its lifetime one atomic step. Commits when it goes out of scope.
class StoreTransaction {
public:
    explicit StoreTransaction(Store& store) : store_(store) { store_.beginTransaction(); }
    ~StoreTransaction() { store_.commitTransaction(); }
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;

private:
    Store& store_;
};

/// The in-memory twin for unit tests: same semantics, nothing on disk (every write counts as
/// saved the moment it is made).
std::unique_ptr<Store> makeMemoryStore();

/// The store of a session that cannot save (no writable data folder): values live in memory
/// until the game ends. Nothing is ever on disk, so the write observer never hears a write.
std::unique_ptr<Store> makeSessionStore();

/// Renders a value for logs and traces ("12", "1.5", "text", "<none>").
std::string describe(const StoreValue& value);

}  // namespace platform
