/*
 * Checks the WAV header reader against images made in memory, with no files involved. Good images
 * must give the format and length they were made with. Broken ones are copies of one good image
 * with a few bytes overwritten or its end cut off, and each must be refused with its exact
 * message.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/audio.h"
#include "sound_folder.h"

using namespace platform;

namespace {

// Takes the image by value, so the shared original stays intact. It overwrites and never grows the
// image, so `at` plus the number of bytes must stay within it.
std::vector<uint8_t> withBytes(std::vector<uint8_t> v, size_t at, std::initializer_list<uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), v.begin() + static_cast<long>(at));
    return v;
}

TEST(WavHeader, GivesFormatAndLength) {
    std::string error;
    auto mono = readWavInfo(audiotest::makeWav(0.5f, 22050), error);
    ASSERT_TRUE(mono) << error;
    EXPECT_EQ(mono->format, 1);
    EXPECT_EQ(mono->channels, 1);
    EXPECT_EQ(mono->sampleRate, 22050);
    EXPECT_EQ(mono->bitsPerSample, 16);
    EXPECT_FLOAT_EQ(mono->seconds, 0.5f);

    auto stereo = readWavInfo(audiotest::makeWav(0.25f, 48000, 2), error);
    ASSERT_TRUE(stereo) << error;
    // Length counts frames, not samples: 48000 data bytes at 4 bytes a frame are 12000 frames, or
    // 0.25 s at 48000 Hz.
    EXPECT_FLOAT_EQ(stereo->seconds, 0.25f);
}

TEST(WavHeader, SkipsOtherChunksWithTheirPadding) {
    auto wav = audiotest::makeWav(0.2f);
    // A "LIST" chunk of odd size (3 bytes + 1 pad byte) between "fmt " and "data".
    const uint8_t list[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Byte 36 follows the 12-byte RIFF header and the 24-byte fmt chunk. A reader that skipped 3
    // bytes instead of 4 would look for the next chunk one byte early.
    wav.insert(wav.begin() + 36, std::begin(list), std::end(list));
    std::string error;
    auto info = readWavInfo(wav, error);
    ASSERT_TRUE(info) << error;
    EXPECT_FLOAT_EQ(info->seconds, 0.2f);
}

struct BrokenWav {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* error;
};

class WavHeaderBroken : public ::testing::TestWithParam<BrokenWav> {};

TEST_P(WavHeaderBroken, IsRefusedSayingWhatIsWrong) {
    std::string error;
    EXPECT_FALSE(readWavInfo(GetParam().bytes, error));
    EXPECT_EQ(error, GetParam().error);
}

// Has to stay above the table, whose entries are copied from it during start-up in order of
// definition.
const auto kWav = audiotest::makeWav(0.1f);  // fmt at 12..35, data header at 36, samples from 44

const BrokenWav kBroken[] = {
    {"empty", {}, "not a RIFF/WAVE file"},
    {"not_wave", withBytes(kWav, 8, {'A', 'V', 'I', ' '}), "not a RIFF/WAVE file"},
    {"adpcm", withBytes(kWav, 20, {2, 0}), "unsupported encoding 2 (PCM or float only)"},
    {"zero_rate", withBytes(kWav, 24, {0, 0, 0, 0}), "fmt chunk has a zero channel count, rate, block size or sample size"},
    {"block_size_mismatch", withBytes(kWav, 32, {4, 0}), "fmt chunk's block size does not match its channels and sample size"},
    {"short_fmt", withBytes(kWav, 16, {8, 0, 0, 0}), "fmt chunk is too short"},
    {"data_past_end", withBytes(kWav, 40, {0xff, 0xff, 0, 0}), "data chunk runs past the end of the file"},
    {"data_first", withBytes(kWav, 12, {'d', 'a', 't', 'a'}), "data chunk before the fmt chunk"},
    {"no_data", std::vector<uint8_t>(kWav.begin(), kWav.begin() + 36), "no data chunk"},
    {"no_fmt", withBytes(std::vector<uint8_t>(kWav.begin(), kWav.begin() + 36), 12, {'j', 'u', 'n', 'k'}), "no fmt chunk"},
};

INSTANTIATE_TEST_SUITE_P(Cases, WavHeaderBroken, ::testing::ValuesIn(kBroken), [](const auto& info) { return std::string(info.param.name); });

}  // namespace
