/*
 * Builds playable sound data on disk, so that audio tests need no binary files of their own. A
 * generator writes a complete WAV image in memory, and a folder object stores three such clips
 * with a matching list, then deletes the whole tree when it goes out of scope. Tests may add files
 * or replace the list before they load it.
 */
#pragma once
// A temporary assets folder with a sounds list of synthesized WAV clips, for audio tests.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace audiotest {

/// A 16-bit PCM WAV image of a sine tone, `channels` interleaved.
inline std::vector<uint8_t> makeWav(float seconds, int rate = 8000, int channels = 1, float hz = 440) {
    // Rounded, so a product just under a whole number loses no frame: 0.1 s at 8000 Hz gives 800
    // frames, or 1600 bytes in mono.
    const uint32_t frames = static_cast<uint32_t>(std::lround(seconds * rate));
    const uint32_t dataBytes = frames * channels * 2;
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    // Lowest byte first, as WAV requires, whatever the byte order of the host.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
    };
    tag("RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data header make 36.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * channels * 2));
    u16(static_cast<uint16_t>(channels * 2));
    u16(16);
    tag("data");
    u32(dataBytes);
    for (uint32_t i = 0; i < frames; ++i) {
        // A peak of 12000 stays well inside the 16-bit range, so the cast cannot overflow.
        auto s = static_cast<int16_t>(std::lround(12000 * std::sin(2 * 3.14159265 * hz * i / rate)));
        for (int c = 0; c < channels; ++c) u16(static_cast<uint16_t>(s));
    }
    return out;
}

/// <tmp>/<prefix>_<pid>/sounds with "tone" (1 s), "short" (0.1 s) and "tick" (0.05 s).
class SoundFolder {
public:
    explicit SoundFolder(const std::string& prefix)
        : root_(std::filesystem::temp_directory_path() / (prefix + "_" + std::to_string(::getpid()))) {
        // Must come first: the writes below open files in this directory and do not create it.
        std::filesystem::create_directories(root_ / "sounds");
        write("tone.wav", makeWav(1.0f));
        write("short.wav", makeWav(0.1f));
        write("tick.wav", makeWav(0.05f));
        index(R"({"sounds": {"tone": "tone.wav", "short": "short.wav", "tick": "tick.wav"}})");
    }
    ~SoundFolder() { std::filesystem::remove_all(root_); }
    // A copy would delete the folder while the other object still uses it.
    SoundFolder(const SoundFolder&) = delete;
    SoundFolder& operator=(const SoundFolder&) = delete;

    const std::filesystem::path& assets() const { return root_; }
    std::filesystem::path sounds() const { return root_ / "sounds"; }
    void write(const std::string& file, const std::vector<uint8_t>& bytes) const {
        std::ofstream(sounds() / file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // test loads it.
    void index(const std::string& json) const { std::ofstream(sounds() / "index.json") << json; }

private:
    std::filesystem::path root_;
};

}  // namespace audiotest
