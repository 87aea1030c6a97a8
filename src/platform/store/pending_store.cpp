/*
 * Stands in for a store that another thread is still opening. The overridden calls go through
 * opened(), which blocks on the future the first time, keeps the store it yields and uses that
 * from then on. No lock guards this first use, so calls must come from one thread.
 */
#include "platform/store/pending_store.h"

#include <cassert>

namespace platform {
namespace {

class PendingStore final : public Store {
public:
    explicit PendingStore(std::future<std::unique_ptr<Store>> opening) : opening_(std::move(opening)) {}
    /// The opened store is closed here (its pending writes saved), after the opening has ended.
    ~PendingStore() override {
        // The future is valid only while no call has taken its result. Members are destroyed
        // before the Store base, so observer_ is still there for writes reported while store_
        // closes.
        if (opening_.valid()) opening_.wait();
    }

    int getInt(std::string_view key, int fallback) const override { return opened().getInt(key, fallback); }
    float getFloat(std::string_view key, float fallback) const override { return opened().getFloat(key, fallback); }
    std::string getString(std::string_view key, std::string_view fallback) const override {
        return opened().getString(key, fallback);
    }
    StoreValue get(std::string_view key) const override { return opened().get(key); }
    bool hasKey(std::string_view key) const override { return opened().hasKey(key); }

    void setInt(std::string_view key, int value) override { opened().setInt(key, value); }
    void setFloat(std::string_view key, float value) override { opened().setFloat(key, value); }
    void setString(std::string_view key, std::string_view value) override { opened().setString(key, value); }
    void deleteKey(std::string_view key) override { opened().deleteKey(key); }
    void flush() override { opened().flush(); }
    std::vector<std::pair<std::string, StoreValue>> all() const override { return opened().all(); }
    void beginTransaction() override { opened().beginTransaction(); }
    void commitTransaction() override { opened().commitTransaction(); }

private:
    Store& opened() const {
        if (!store_) {
            // A future gives its result only once, hence store_ keeps it. A const getter can be
            // the first use, which is why both members are mutable.
            store_ = opening_.get();
            // The lambda goes through observer_ at each write, so an observer set before or after
            // this point is heard.
            assert(store_);
            // The observer is set on this store; the opened one reports through it.
            store_->setWriteObserver([this](const std::string& key, const StoreValue& value) { notifyWrite(key, value); });
        }
        return *store_;
    }

    mutable std::future<std::unique_ptr<Store>> opening_;
    mutable std::unique_ptr<Store> store_;
};

}  // namespace

std::unique_ptr<Store> makePendingStore(std::future<std::unique_ptr<Store>> opening) {
    return std::make_unique<PendingStore>(std::move(opening));
}

}  // namespace platform
