/*
 * Builds file replacement that survives a crash out of three steps: sync the data, rename it into
 * place, sync the folder that holds the name. A failing step stops the ones after it and leaves
 * its reason in `error`.
 */
#include "platform/sqlite/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace platform::sqlite {
namespace {

std::string describeErrno(const std::string& what, const std::filesystem::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

// A bare name such as "save.db" has an empty parent path, which open() would reject, so the
// working folder is named explicitly.
std::filesystem::path folderOf(const std::filesystem::path& path) {
    auto parent = path.parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

}  // namespace

bool syncPath(const std::filesystem::path& path, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = describeErrno("cannot open", path);
        return false;
    }
    bool ok = ::fsync(fd) == 0;
    // Built before close(), which may change errno.
    if (!ok) error = describeErrno("cannot sync", path);
    ::close(fd);
    return ok;
}

bool renameDurably(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) {
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    if (ec) {
        error = "cannot rename " + from.string() + " to " + to.string() + ": " + ec.message();
        return false;
    }
    // A failure here comes after the rename, so false can also mean that `to` is already replaced
    // but may not survive a crash.
    return syncPath(folderOf(to), error);
}

bool copyDurably(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) {
    auto tmp = withSuffix(to, ".tmp");
    std::error_code ec;
    std::filesystem::copy_file(from, tmp, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
        error = "cannot copy " + from.string() + " to " + tmp.string() + ": " + ec.message();
        std::filesystem::remove(tmp, ec);
        return false;
    }
    // The data is synced before the rename; otherwise a crash could leave `to` naming an
    // incomplete file.
    if (!syncPath(tmp, error) || !renameDurably(tmp, to, error)) {
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

long long fileSize(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return -1;
    auto size = std::filesystem::file_size(path, ec);
    // An empty file gives 0, which callers can tell apart from the -1 for no readable file.
    return ec ? -1 : static_cast<long long>(size);
}

std::filesystem::path withSuffix(const std::filesystem::path& path, const std::string& suffix) {
    auto out = path;
    out += suffix;
    return out;
}

}  // namespace platform::sqlite
