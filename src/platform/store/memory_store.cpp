#include "platform/store/cached_store.h"

namespace platform {
namespace {

/// Every write is "on disk" the moment it is made.
class MemoryStore final : public CachedStore {
protected:
    bool persist(std::span<const Write>, std::string&) override { return true; }
    std::string target() const override { return "memory"; }
};

/// Values for this session only: nothing is ever on disk, so nothing is reported as saved.
class SessionStore final : public CachedStore {
protected:
    bool persist(std::span<const Write>, std::string&) override { return true; }
    std::string target() const override { return "memory"; }
    bool onDisk() const override { return false; }
};

}  // namespace

std::unique_ptr<Store> makeMemoryStore() { return std::make_unique<MemoryStore>(); }

std::unique_ptr<Store> makeSessionStore() { return std::make_unique<SessionStore>(); }

}  // namespace platform
