// WAV headers: enough to know a clip's length without decoding it.
#include <cstring>

#include "platform/audio.h"

namespace platform {
namespace {

// The top byte is widened to unsigned first: as an int, a byte of 0x80 or more shifted by 24 would
// run into the sign bit.
uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

std::optional<WavInfo> fail(std::string& error, std::string what) {
    error = std::move(what);
    return std::nullopt;
}

}  // namespace

std::optional<WavInfo> readWavInfo(std::span<const uint8_t> bytes, std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail(error, "not a RIFF/WAVE file");
    WavInfo info;
    bool haveFormat = false;
    size_t at = 12;
    // Each pass needs a whole 8-byte chunk header: four bytes of tag, then the body size.
    while (at + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + at;
        uint32_t size = le32(chunk + 4);
        size_t bodyAt = at + 8;
        size_t left = bytes.size() - bodyAt;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || left < 16) return fail(error, "fmt chunk is too short");
            const uint8_t* f = chunk + 8;
            info.format = le16(f);
            info.channels = le16(f + 2);
            // A rate above the int range turns negative here and is refused by the check below.
            info.sampleRate = static_cast<int>(le32(f + 4));
            int blockAlign = le16(f + 12);
            info.bitsPerSample = le16(f + 14);
            // 1 is PCM, 3 is float and 0xFFFE is the extensible format, whose sub-format is not
            // looked at.
            if (info.format != 1 && info.format != 3 && info.format != 0xFFFE)
                return fail(error, "unsupported encoding " + std::to_string(info.format) + " (PCM or float only)");
            if (info.channels == 0 || info.sampleRate <= 0 || blockAlign == 0 || info.bitsPerSample == 0)
                return fail(error, "fmt chunk has a zero channel count, rate, block size or sample size");
            // Bits are rounded up to whole bytes: 16-bit stereo gives 2 * ((16 + 7) / 8) = 4. The
            // data branch divides by this same product, which the checks above keep from being
            // zero.
            if (blockAlign != info.channels * ((info.bitsPerSample + 7) / 8))
                return fail(error, "fmt chunk's block size does not match its channels and sample size");
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return fail(error, "data chunk before the fmt chunk");
            if (size > left) return fail(error, "data chunk runs past the end of the file");
            info.dataBytes = size;
            int blockAlign = info.channels * ((info.bitsPerSample + 7) / 8);
            // 176400 bytes of 16-bit stereo at 44100 Hz are 44100 frames, so 1 second. The integer
            // division drops an incomplete last frame.
            info.seconds = static_cast<float>(static_cast<double>(size / blockAlign) / info.sampleRate);
            return info;
        }
        if (size > left) break;
        // A body of 5 bytes moves on by 6.
        at = bodyAt + size + (size & 1);  // chunks are padded to an even size
    }
    return fail(error, haveFormat ? "no data chunk" : "no fmt chunk");
}

}  // namespace platform
