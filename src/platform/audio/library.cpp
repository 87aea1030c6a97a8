// The sound list: names to files of the sounds folder, with each clip's length.
#include <fstream>
#include <iterator>

#include "platform/audio.h"
#include "platform/json.h"
#include "platform/log.h"

namespace platform {
namespace {

constexpr const char* kIndexLabel = "sounds/index.json";
// 32 * 1048576 = 33554432 bytes; a file of exactly that size still passes.
constexpr std::uintmax_t kMaxClipBytes = 32u << 20;

/// A plain file name of the sounds folder: no folders, nothing absolute, no way out.
bool plainFileName(const std::string& file) {
    if (file.empty() || file == "." || file == "..") return false;
    // The explicit length 3 keeps the NUL in the set of refused characters; without it the string
    // would end after the backslash. "horn.wav" passes, "bus/horn.wav" does not.
    return file.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// On failure `error` gets the end of a sentence, which the caller puts behind the file's name. The
// size is tested before anything is read, so an oversized file never fills memory.
std::optional<std::vector<uint8_t>> readFile(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "cannot be read (" + ec.message() + ")";
        return std::nullopt;
    }
    if (size > kMaxClipBytes) {
        error = "is larger than 32 MB";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened has its fail bit set without the end-of-file bit, so it is
    // reported here and not taken for an empty clip.
    if (!in.good() && !in.eof()) {
        error = "cannot be read";
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

SoundLibrary SoundLibrary::load(const std::filesystem::path& soundsDir) {
    SoundLibrary lib;
    std::string error;
    auto read = readJsonFile(soundsDir / "index.json", file_cap::kList, error);
    if (!read) {
        logError("Audio", std::string("sound list \"") + kIndexLabel + "\": " + error + "; no sounds");
        return lib;
    }
    const Json& doc = *read;
    // The order matters: the entry is looked up only once the document is known to be an object
    // that contains it.
    if (!doc.is_object() || !doc.contains("sounds") || !doc["sounds"].is_object()) {
        logError("Audio", std::string("sound list \"") + kIndexLabel + "\" has no \"sounds\" object: no sounds");
        return lib;
    }
    for (auto it = doc["sounds"].begin(); it != doc["sounds"].end(); ++it) {
        const std::string& name = it.key();
        std::string where = std::string("sound list \"") + kIndexLabel + "\", sound \"" + name + "\": ";
        if (!it.value().is_string()) {
            logError("Audio", where + "expected a file name, got " + jsonExcerpt(it.value()));
            continue;
        }
        std::string file = it.value().get<std::string>();
        if (!plainFileName(file)) {
            logError("Audio", where + "\"" + file + "\" is not a plain file name of the sounds folder");
            continue;
        }
        // Fresh for each entry, so that no text from an earlier one gets into its log line.
        std::string error;
        auto bytes = readFile(soundsDir / file, error);
        std::optional<WavInfo> info;
        if (bytes) info = readWavInfo(*bytes, error);
        if (!info) {
            // readFile's texts already read as a sentence ("is larger than 32 MB"); only a refused
            // header needs "is broken: " before it.
            logError("Audio", "sound file \"sounds/" + file + "\" (sound \"" + name + "\") " + (bytes ? "is broken: " : "") + error);
            continue;
        }
        // Only the length is kept from the header; the bytes read are dropped here.
        lib.clips_.push_back(SoundClip{name, soundsDir / file, info->seconds});
    }
    return lib;
}

// Compares exactly, case included. The pointer leads into this library's own list and must not
// outlive it.
const SoundClip* SoundLibrary::find(std::string_view name) const {
    for (const auto& c : clips_)
        if (c.name == name) return &c;
    return nullptr;
}

}  // namespace platform
