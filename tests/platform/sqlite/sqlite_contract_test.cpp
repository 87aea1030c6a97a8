#include "platform/sqlite/store_test_support.h"
#include "platform/store/store_contract.h"

namespace platform::testing {
namespace {

struct SqliteBackend {
    TempDir dir;
    std::unique_ptr<Store> store_ = openSqliteStore(dir / "save.db");
    Store& store() { return *store_; }
    void reopen() {
        store_.reset();
        store_ = openSqliteStore(dir / "save.db");
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Sqlite, StoreContract, SqliteBackend);

/// The player's store as the windowed game opens it: on a worker, waited for at its first use.
struct BackgroundBackend {
    TempDir dir;
    std::unique_ptr<Store> store_ = openPlayerStoreInBackground(dir.path());
    Store& store() { return *store_; }
    void reopen() {
        store_.reset();
        store_ = openPlayerStoreInBackground(dir.path());
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(OpenedInBackground, StoreContract, BackgroundBackend);

}  // namespace
}  // namespace platform::testing
