// Where the player's store lives, and the in-memory fallback when it cannot be opened.
#include <pwd.h>
#include <unistd.h>

#include <future>
#include <system_error>

#include "platform/log.h"
#include "platform/sqlite/store_file.h"
#include "platform/sqlite_store.h"
#include "platform/store/pending_store.h"
#include "platform/user_folder.h"

namespace platform {

namespace fs = std::filesystem;

fs::path defaultDataDir() {
    // Without a usable HOME the password entry's home still gives the player one save.
    fs::path passwdHome;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) passwdHome = pw->pw_dir;
    fs::path dir = userFolder("XDG_DATA_HOME", fs::path(".local") / "share", passwdHome);
    // No home at all: under the working folder, as before, rather than no save.
    return dir.empty() ? fs::path(".local") / "share" / "busgame" : dir;
}

std::unique_ptr<Store> openPlayerStore(std::optional<fs::path> dataDir) {
    const fs::path dir = dataDir ? *dataDir : defaultDataDir();
    const fs::path file = dir / kStoreFileName;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        logError("Store", "cannot create the data folder " + dir.string() + " (" + ec.message() + ")");
    } else if (auto store = openSqliteStore(file)) {
        return store;
    }
    auto store = makeSessionStore();
    const auto values = sqlite::readSnapshot(file);
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value)) store->setInt(key, *i);
        if (const float* f = std::get_if<float>(&value)) store->setFloat(key, *f);
        if (const std::string* s = std::get_if<std::string>(&value)) store->setString(key, *s);
    }
    logError("Store", "nothing will be saved this session: playing on from memory" +
                          (values.empty() ? std::string() : " with the " + std::to_string(values.size()) +
                                                                " values read from " + file.string()));
    return store;
}

std::unique_ptr<Store> openPlayerStoreInBackground(std::optional<fs::path> dataDir) {
    return makePendingStore(std::async(std::launch::async, [dir = std::move(dataDir)] { return openPlayerStore(dir); }));
}

}  // namespace platform
