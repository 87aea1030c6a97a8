// The SDL2_mixer backend on SDL's "disk" and "dummy" drivers (no sound card needed), and its
// fallback to silence when no device opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/audio/sound_folder.h"
#include "platform/engine_sound.h"
#include "platform/log.h"
#include "platform/sdl_mixer/sdl_mixer_audio.h"
#include "platform/ui.h"
#include "platform/vehicle.h"

using namespace platform;

namespace {

// SDL reads the variable when the audio device opens, so this has to come first. The setting stays
// for the rest of the process, so each test picks its own driver.
void useDriver(const char* driver) { ::setenv("SDL_AUDIODRIVER", driver, 1); }

/// Runs frames in step with the wall clock until the device has mixed `seconds` more of sound
/// into `raw` (48 kHz stereo 16-bit: 192,000 bytes a second), however slowly a loaded machine
/// lets its mixer thread run; gives up after 30 s of wall time.
void runUntilMixed(Engine& engine, const std::filesystem::path& raw, float seconds) {
    std::error_code ec;
    // A file that is not there yet counts as empty, so waiting may begin before the device has
    // written anything.
    auto size = [&] {
        auto n = std::filesystem::file_size(raw, ec);
        return ec ? 0u : static_cast<uintmax_t>(n);
    };
    // Counted from the present size, so a second call would wait for more sound: 0.3 s is 57,600
    // bytes more.
    const uintmax_t goal = size() + static_cast<uintmax_t>(seconds * 192000);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    auto last = std::chrono::steady_clock::now();
    while (size() < goal && std::chrono::steady_clock::now() < giveUp) {
        // Yields the processor to the mixer thread, which writes the file independently of the
        // engine's frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        auto now = std::chrono::steady_clock::now();
        // A step is at most 0.1 s, so a stall of the machine does not reach the game as one huge
        // frame.
        engine.frame(std::min(0.1f, std::chrono::duration<float>(now - last).count()));
        last = now;
    }
}

/// The left channel of what the disk driver wrote.
std::vector<int16_t> readMix(const std::filesystem::path& raw) {
    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> left;
    // Each stereo frame is four bytes, the first two being the left sample, low byte first. An
    // incomplete last frame is dropped. The casts to unsigned keep a negative char from filling
    // the upper bits: the bytes 0x00 0x80 give 0x8000, which is -32768.
    for (size_t i = 0; i + 3 < bytes.size(); i += 4)
        left.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8)));
    return left;
}

// The loudest sample, up to 32768, as it is widened to int first. No samples also give 0, so
// callers check the length before they take 0 for silence.
int peakOf(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (int16_t v : samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
}

/// An engine whose sounds go through SDL's disk driver into `raw`, with `assets` as its folder.
struct DiskRun {
    // Both variables are set before the backend opens, since the driver and its output file are
    // fixed at that point. The service is added even after a failed opening, with the silent
    // backend, so a test has to assert `opened` before it trusts the file.
    DiskRun(const std::filesystem::path& assets, const std::filesystem::path& raw) : engine{EngineConfig{assets}} {
        useDriver("disk");
        ::setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
        LogCapture logs;
        auto backend = openSdlMixerAudio();
        opened = backend->name() == "sdl_mixer";
        // The capture ends with the constructor, so the first line is copied for the test's
        // failure message.
        if (!opened) why = logs.lines().empty() ? "" : logs.lines()[0].text;
        engine.addService(std::make_unique<AudioService>(std::move(backend)));
    }
    // Owns the audio service and with it the device. Tests keep the whole run in an inner block,
    // so that the file is closed before they read it.
    Engine engine;
    bool opened = false;
    std::string why;
};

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
    // The state of a source does not depend on a device: it still counts as playing after two
    // silent frames.
    EXPECT_TRUE(s->isPlaying());
}

// SDL2_mixer is opened with the device: without it the game plays silently and says why.
TEST(SdlMixer, AMissingMixerLibraryFallsBackToSilenceNamingIt) {
    // This driver needs no sound card, so the silence can come only from the missing library.
    useDriver("dummy");
    LogCapture logs;
    // The names are tried in order. The log quotes the first with the reason it failed, and has to
    // mention the others too.
    auto backend = openSdlMixerAudio(8, {"libSDL2_mixer-missing.so.7", "libSDL2_mixer-gone.so"});
    EXPECT_EQ(backend->name(), "silent");
    EXPECT_TRUE(logs.contains("no sound device (library libSDL2_mixer-missing.so.7 cannot be loaded (")) << (logs.lines().empty() ? "" : logs.lines()[0].text);
    EXPECT_TRUE(logs.contains("libSDL2_mixer-gone.so")) << "every name tried is named";
    EXPECT_EQ(openSdlMixerAudio(8)->name(), "sdl_mixer") << "the real library still opens beside it";
}

// One run of the disk driver. `heard` is the expected result: a clear peak, or exact zeros
// throughout.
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
    {
        DiskRun run(folder.assets(), raw);
        ASSERT_TRUE(run.opened) << run.why;
        // The volume belongs to the listener as a whole, not to this engine, so every case sets
        // it, also the ones at full volume.
        AudioListener::setVolume(c.listenerVolume);
        auto* s = run.engine.createObject("Tone").addComponent<AudioSource>();
        s->clip = "tone";
        s->loop = true;
        s->Play();
        // Paused before the first frame, so not a single sample of the tone may reach the mix.
        if (c.pauseAtOnce) s->Pause();
        runUntilMixed(run.engine, raw, 0.3f);
    }  // closes the device and the file
    auto mix = readMix(raw);
    // Without this a device that wrote nothing would pass the silent cases. A full run gives about
    // 14,400 samples for 0.3 s.
    ASSERT_GT(mix.size(), 4096u) << "the device ran";
    if (c.heard) EXPECT_GT(peakOf(mix), 1000);
    else EXPECT_EQ(peakOf(mix), 0);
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
    // The reference is taken before the pointer is moved into the service. The object itself stays
    // where it is, so `b` remains valid as long as the engine lives.
    AudioBackend& b = *backend;
    engine.addService(std::make_unique<AudioService>(std::move(backend)));

    SoundClip tone = *audio().library().find("tone");
    // Looped, so both channels stay taken until they are stopped, however long the clip is.
    int first = b.play(tone, true, 1);
    int second = b.play(tone, true, 1);
    EXPECT_GE(first, 0);
    EXPECT_GE(second, 0);
    EXPECT_NE(first, second);
    // With both channels busy the result is -1, which is no channel number, and the log says which
    // clip is lost.
    EXPECT_EQ(b.play(tone, true, 1), -1);
    EXPECT_TRUE(logs.has("all 2 sound channels are busy: \"tone\" is not heard"));
    // A voice that was paused and resumed still has to give its channel back when it is stopped.
    b.pause(first);
    b.resume(first);
    b.stop(first);
    EXPECT_EQ(b.play(tone, false, 0.5f), first) << "a stopped voice's channel serves again";
    b.stop(first);
    b.stop(second);

    // Through sources: more sources than channels still keep their state.
    std::vector<AudioSource*> sources;
    // Three sources for two channels: one gets no voice, yet all three must report the same state.
    for (int i = 0; i < 3; ++i) {
        auto* s = engine.createObject("S" + std::to_string(i)).addComponent<AudioSource>();
        s->clip = "short";
        s->Play();
        sources.push_back(s);
    }
    engine.runFrames(1);
    for (auto* s : sources) EXPECT_TRUE(s->isPlaying());
    // Longer than the clip "short", so every source has ended by now, the unheard one included.
    engine.runSeconds(0.2f);
    for (auto* s : sources) EXPECT_FALSE(s->isPlaying());
}

TEST(SdlMixer, APitchedLoopSoundsAtItsNewRate) {
    registerAudioTypes();
    audiotest::SoundFolder folder("bg_sdl_mixer_pitch");
    auto raw = folder.assets() / "mixed.raw";
    {
        DiskRun run(folder.assets(), raw);
        ASSERT_TRUE(run.opened) << run.why;
        auto* s = run.engine.createObject("Tone").addComponent<AudioSource>();
        s->clip = "tone";  // 440 Hz
        s->loop = true;
        s->pitch = 2;
        s->Play();
        runUntilMixed(run.engine, raw, 0.5f);
    }
    auto mix = readMix(raw);
    // The device starts before the source does, so the file opens with silence. It is skipped, or
    // it would lengthen the time and lower the counted pitch.
    auto first = std::find_if(mix.begin(), mix.end(), [](int16_t v) { return v != 0; });
    ASSERT_NE(first, mix.end()) << "it sounded";
    const std::vector<int16_t> heard(first, mix.end());
    // 9,600 samples at 48,000 a second are 0.2 s, about 176 periods at 880 Hz, enough for the
    // tolerance below.
    ASSERT_GT(heard.size(), 9600u) << "a fifth of a second to count in";
    int crossings = 0;
    // Adds one whenever the sign changes between neighbours, with zero counted as positive.
    for (size_t i = 1; i < heard.size(); ++i) crossings += (heard[i - 1] < 0) != (heard[i] < 0);
    // A wave crosses zero twice a period, so half the crossings over the seconds gives the
    // frequency: 880 crossings in 0.5 s are 880 Hz.
    const double hz = crossings / 2.0 / (static_cast<double>(heard.size()) / 48000.0);
    EXPECT_NEAR(hz, 880, 25) << "an octave above the recorded 440 Hz";
}

// The shipped sounds through the game's own components: the hum of a running engine and the click
// of a tapped button reach the device; an engine that is off and a locked button leave it silent.
struct ShippedCase {
    // `tapLocked` both locks the button and taps it, while `tapButton` taps it unlocked; with
    // neither, no tap is made.
    const char* name;
    bool engineRuns;
    bool tapLocked;
    bool tapButton;
    bool heard;
};

class ShippedSounds : public ::testing::TestWithParam<ShippedCase> {};

TEST_P(ShippedSounds, ReachTheDevice) {
    const auto& c = GetParam();
    registerAudioTypes();
    registerVehicleTypes();
    registerUiTypes();
    audiotest::SoundFolder scratch(std::string("bg_sdl_mixer_shipped_") + c.name);
    auto raw = scratch.assets() / "mixed.raw";
    {
        // Sounds come from the game's own folder, but the mix is written to the scratch folder, so
        // the shipped files are left alone.
        DiskRun run(BUSGAME_ASSETS_DIR, raw);
        ASSERT_TRUE(run.opened) << run.why;
        Engine& engine = run.engine;
        GameObject& ground = engine.createObject("Ground");
        // The box is 1 high and centred half a unit down, so its top is at y = 0, under the bus.
        ground.transform().setPosition({0, -0.5f, 0});
        auto* box = ground.addComponent<BoxCollider>();
        box->size = {100, 1, 100};
        box->refresh();
        GameObject& bus = engine.createObject("Bus");
        auto* vehicle = bus.addComponent<VehicleController>();
        // The button cases stop the engine as well, so that a peak there can come only from the
        // click.
        if (!c.engineRuns) vehicle->StopEngine();
        GameObject& hum = engine.createObject("Engine", &bus);
        // The source is on the same object as the `EngineSound` and names the clip; no `Play()` is
        // called here, so starting the hum is left to the components.
        hum.addComponent<AudioSource>()->clip = "engine";
        hum.addComponent<EngineSound>();

        GameObject& canvas = engine.createObject("Canvas");
        canvas.addComponent<Canvas>();
        GameObject& button = engine.createObject("Play", &canvas);
        button.addComponent<RectTransform>();  // stretched over the screen
        button.addComponent<Image>();
        auto* b = button.addComponent<Button>();
        b->interactable = !c.tapLocked;
        engine.frame(1 / 60.f);
        if (c.tapButton || c.tapLocked) {
            // The button is stretched over the whole canvas, so the exact point does not matter as
            // long as it is on the screen.
            uiInput().pointerDown({640, 360});
            uiInput().pointerUp({640, 360});
        }
        runUntilMixed(engine, raw, 0.3f);
    }
    auto mix = readMix(raw);
    ASSERT_GT(mix.size(), 4096u) << "the device ran";
    // The limit is half that of the plain tone above, as the shipped sounds need only be plainly
    // present, while silence must be exact.
    if (c.heard) EXPECT_GT(peakOf(mix), 500);
    else EXPECT_EQ(peakOf(mix), 0);
}

// Each sound has a silent counterpart that differs in one respect: the engine is off, or the
// button is locked.
const ShippedCase kShipped[] = {
    {"engine_running", true, false, false, true},
    {"engine_off", false, false, false, false},
    {"button_tapped", false, false, true, true},
    {"locked_button_tapped", false, true, false, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, ShippedSounds, ::testing::ValuesIn(kShipped), [](const auto& info) { return std::string(info.param.name); });

}  // namespace
