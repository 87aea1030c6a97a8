// The SDL2_mixer backend on SDL's "disk" and "dummy" drivers (no sound card needed), and its
// fallback to silence when no device opens.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/audio/sound_folder.h"
#include "platform/log.h"
#include "platform/sdl_mixer/sdl_mixer_audio.h"

using namespace platform;

namespace {

void useDriver(const char* driver) { ::setenv("SDL_AUDIODRIVER", driver, 1); }

/// Runs frames in step with the wall clock, so that the device's mixer thread plays them.
void runRealSeconds(Engine& engine, float seconds) {
    auto next = std::chrono::steady_clock::now();
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
        engine.frame(1 / 60.f);
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
    }
}

TEST(SdlMixer, FallsBackToSilenceWithALogLineWhenNoDeviceOpens) {
    registerAudioTypes();
    useDriver("no_such_driver");
    LogCapture logs;
    auto backend = openSdlMixerAudio();
    EXPECT_EQ(backend->name(), "silent");
    EXPECT_TRUE(logs.contains("no sound device (")) << (logs.lines().empty() ? "" : logs.lines()[0].text);
    EXPECT_TRUE(logs.contains("): playing silently"));

    // The game goes on: sources keep their state.
    Engine engine;
    engine.addService(std::make_unique<AudioService>(std::move(backend)));
    auto* s = engine.createObject("Horn").addComponent<AudioSource>();
    s->clip = "horn";
    s->Play();
    engine.runFrames(2);
    EXPECT_TRUE(s->isPlaying());
}

struct MixCase {
    const char* name;
    float listenerVolume;
    bool pauseAtOnce;
    bool heard;
};

class SdlMixerDisk : public ::testing::TestWithParam<MixCase> {};

// The disk driver writes what the mixer produced (48 kHz stereo 16-bit) to a file.
TEST_P(SdlMixerDisk, MixesWhatTheSourcesPlay) {
    const auto& c = GetParam();
    registerAudioTypes();
    audiotest::SoundFolder folder("bg_sdl_mixer_disk");
    auto raw = folder.assets() / "mixed.raw";
    useDriver("disk");
    ::setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    {
        Engine engine{EngineConfig{folder.assets()}};
        LogCapture logs;
        auto backend = openSdlMixerAudio();
        ASSERT_EQ(backend->name(), "sdl_mixer") << (logs.lines().empty() ? "" : logs.lines()[0].text);
        EXPECT_TRUE(logs.has("sound device open (disk, 48000 Hz stereo)"));
        engine.addService(std::make_unique<AudioService>(std::move(backend)));
        AudioListener::setVolume(c.listenerVolume);
        auto* s = engine.createObject("Tone").addComponent<AudioSource>();
        s->clip = "tone";
        s->loop = true;
        s->Play();
        if (c.pauseAtOnce) s->Pause();
        runRealSeconds(engine, 0.3f);
    }  // closes the device and the file
    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 4096u) << "the device ran";
    int peak = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        int16_t v = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    if (c.heard) EXPECT_GT(peak, 1000);
    else EXPECT_EQ(peak, 0);
}

const MixCase kMixes[] = {
    {"playing", 1, false, true},
    {"listener_muted", 0, false, false},
    {"paused_before_it_sounded", 1, true, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, SdlMixerDisk, ::testing::ValuesIn(kMixes), [](const auto& info) { return std::string(info.param.name); });

TEST(SdlMixer, ChannelsComeBackWhenVoicesStopAndRunOutWithALogLine) {
    registerAudioTypes();
    audiotest::SoundFolder folder("bg_sdl_mixer_dummy");
    useDriver("dummy");
    Engine engine{EngineConfig{folder.assets()}};
    LogCapture logs;
    auto backend = openSdlMixerAudio(2);
    ASSERT_EQ(backend->name(), "sdl_mixer");
    AudioBackend& b = *backend;
    engine.addService(std::make_unique<AudioService>(std::move(backend)));

    SoundClip tone = *audio().library().find("tone");
    int first = b.play(tone, true, 1);
    int second = b.play(tone, true, 1);
    EXPECT_GE(first, 0);
    EXPECT_GE(second, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(b.play(tone, true, 1), -1);
    EXPECT_TRUE(logs.has("all 2 sound channels are busy: \"tone\" is not heard"));
    b.pause(first);
    b.resume(first);
    b.stop(first);
    EXPECT_EQ(b.play(tone, false, 0.5f), first) << "a stopped voice's channel serves again";
    b.stop(first);
    b.stop(second);

    // Through sources: more sources than channels still keep their state.
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 3; ++i) {
        auto* s = engine.createObject("S" + std::to_string(i)).addComponent<AudioSource>();
        s->clip = "short";
        s->Play();
        sources.push_back(s);
    }
    engine.runFrames(1);
    for (auto* s : sources) EXPECT_TRUE(s->isPlaying());
    engine.runSeconds(0.2f);
    for (auto* s : sources) EXPECT_FALSE(s->isPlaying());
}

}  // namespace
