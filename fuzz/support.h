#pragma once
// What the fuzz targets share: a scratch folder for the files an input becomes, made once per
// process and removed at its exit, and a quiet log.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/log.h"

namespace fuzz {

namespace fs = std::filesystem;

/// A folder of this process's own under the system's temporary folder (/dev/shm when there is one:
/// the inputs are written for every run), removed when the process exits normally.
inline const fs::path& scratch() {
    // The folder goes with the object that names it: a cleanup registered apart from it would run
    // after the name is destroyed and remove nothing.
    struct Folder {
        fs::path path;
        Folder() {
            const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
            std::string pattern = (base / "busgame-fuzz-XXXXXX").string();
            if (!::mkdtemp(pattern.data())) std::abort();
            path = pattern;
        }
        ~Folder() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    };
    static const Folder folder;
    return folder.path;
}

inline void writeFile(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string_view text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

/// Log lines are dropped: they are the expected answer to bad input, and printing them would slow
/// every run down.
inline void quietLog() { platform::setLogSink([](const platform::LogLine&) {}); }

/// Stops the run with a message when a property of the answer does not hold (an oracle failed).
#define FUZZ_CHECK(condition, what)                                           \
    do {                                                                      \
        if (!(condition)) {                                                   \
            std::fprintf(stderr, "fuzz oracle failed: %s (%s)\n", what, #condition); \
            std::abort();                                                     \
        }                                                                     \
    } while (0)

}  // namespace fuzz
