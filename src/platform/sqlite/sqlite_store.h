#pragma once
// The SQLite backend of the store: the shared cache in front, one prepared statement per kind of
// write, each batch one transaction, checkpoints on a thread of their own.
#include <filesystem>
#include <memory>

#include "platform/sqlite/checkpointer.h"
#include "platform/sqlite/store_file.h"
#include "platform/store/cached_store.h"

namespace platform::sqlite {

class SqliteStore final : public CachedStore {
public:
    /// Takes over a file that openStoreFile() has opened and read.
    SqliteStore(std::filesystem::path file, StoreFile opened);
    /// Saves what is still pending (logging what cannot be), then closes the file, which folds
    /// the log into it.
    ~SqliteStore() override;

    sqlite3* connection() const { return db_.get(); }

protected:
    bool persist(std::span<const Write> batch, std::string& error) override;
    void sync() override;
    std::string target() const override { return file_.string(); }

private:
    /// Binds and steps one write; on failure `error` says why.
    bool apply(const Write& write, std::string& error);
    bool step(Statement& statement, std::string& error);

    std::filesystem::path file_;
    Db db_;
    Statement upsert_;
    Statement erase_;
    Statement begin_;
    Statement commit_;
    Statement rollback_;
    std::unique_ptr<Checkpointer> checkpointer_;  ///< stops before the connection closes
};

}  // namespace platform::sqlite
