#include "platform/store/cached_store.h"

namespace platform {
namespace {

/// Every write is "on disk" the moment it is made.
class MemoryStore final : public CachedStore {
protected:
    bool persist(const std::vector<Write>&) override { return true; }
};

}  // namespace

std::unique_ptr<Store> makeMemoryStore() { return std::make_unique<MemoryStore>(); }

}  // namespace platform
