/*
 * Runs the shared store contract against the in-memory store; reopen() is empty because the values
 * simply stay in the object.
 */
#include "platform/store/store_contract.h"

namespace platform::testing {
namespace {

struct MemoryBackend {
    std::unique_ptr<Store> store_ = makeMemoryStore();
    Store& store() { return *store_; }
    void reopen() {}
};

INSTANTIATE_TYPED_TEST_SUITE_P(Memory, StoreContract, MemoryBackend);

}  // namespace
}  // namespace platform::testing
