#include <map>
#include <sstream>

#include "platform/store.h"

namespace platform {
namespace {

class MemoryStore final : public Store {
public:
    int getInt(std::string_view key, int fallback) const override {
        auto v = get(key);
        return std::holds_alternative<int>(v) ? std::get<int>(v) : fallback;
    }
    float getFloat(std::string_view key, float fallback) const override {
        auto v = get(key);
        return std::holds_alternative<float>(v) ? std::get<float>(v) : fallback;
    }
    std::string getString(std::string_view key, std::string_view fallback) const override {
        auto v = get(key);
        return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : std::string(fallback);
    }
    StoreValue get(std::string_view key) const override {
        auto it = values_.find(key);
        return it == values_.end() ? StoreValue{} : it->second;
    }
    bool hasKey(std::string_view key) const override { return values_.find(key) != values_.end(); }

    void setInt(std::string_view key, int value) override { put(key, value); }
    void setFloat(std::string_view key, float value) override { put(key, value); }
    void setString(std::string_view key, std::string_view value) override { put(key, std::string(value)); }
    void deleteKey(std::string_view key) override {
        auto it = values_.find(key);
        if (it != values_.end()) values_.erase(it);
    }
    void flush() override {}
    std::vector<std::pair<std::string, StoreValue>> all() const override {
        return {values_.begin(), values_.end()};
    }
    void beginTransaction() override { ++depth_; }
    void commitTransaction() override {
        if (depth_ > 0 && --depth_ == 0) {
            auto pending = std::move(pending_);
            pending_.clear();
            for (auto& [k, v] : pending) notifyWrite(k, v);
        }
    }

private:
    void put(std::string_view key, StoreValue value) {
        auto it = values_.find(key);
        if (it != values_.end() && it->second == value) return;
        std::string k(key);
        values_[k] = value;
        if (depth_ > 0)
            pending_.emplace_back(std::move(k), std::move(value));
        else
            notifyWrite(k, value);
    }

    std::map<std::string, StoreValue, std::less<>> values_;
    std::vector<std::pair<std::string, StoreValue>> pending_;
    int depth_ = 0;
};

}  // namespace

std::unique_ptr<Store> makeMemoryStore() { return std::make_unique<MemoryStore>(); }

std::string describe(const StoreValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "<none>"; }
        std::string operator()(int v) const { return std::to_string(v); }
        std::string operator()(float v) const {
            std::ostringstream s;
            s << v;
            return s.str();
        }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace platform
