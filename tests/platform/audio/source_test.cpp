/*
 * Drives audio sources through a real engine and checks what reaches the sound backend. A call on
 * a source changes its state at once, while the backend hears of it at the end of the frame, so
 * tests read the state directly but run a frame before they look at voices or calls. A recording
 * backend stands in for the sound device and keeps a journal that shows both the calls made and
 * their order. One-shots, listener volume, scene data and the swap of one backend for another go
 * through the same service.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/audio.h"
#include "platform/log.h"
#include "sound_folder.h"

using namespace platform;

namespace {

/// The silent backend with a journal of every call it received.
struct RecordingAudio : SilentAudio {
    std::vector<std::string> calls;
    // The journal notes the clip's name but not the voice number returned. Stop, pause and resume
    // note the number, which counts from 0 in order of play, so "pause 0" means the first voice
    // started.
    int play(const SoundClip& clip, bool loop, float volume) override {
        calls.push_back("play " + clip.name);
        return SilentAudio::play(clip, loop, volume);
    }
    void stop(int v) override {
        calls.push_back("stop " + std::to_string(v));
        SilentAudio::stop(v);
    }
    void pause(int v) override {
        calls.push_back("pause " + std::to_string(v));
        SilentAudio::pause(v);
    }
    void resume(int v) override {
        calls.push_back("resume " + std::to_string(v));
        SilentAudio::resume(v);
    }
};

class Sources : public ::testing::Test {
protected:
    // The backend's address is taken before ownership moves into the service, which then keeps it
    // alive for the test to inspect.
    void SetUp() override {
        registerAudioTypes();
        auto rec = std::make_unique<RecordingAudio>();
        backend = rec.get();
        engine.addService(std::make_unique<AudioService>(std::move(rec)));
    }
    AudioSource& source(const char* name, const char* clip, bool loop = false) {
        auto* s = engine.createObject(name).addComponent<AudioSource>();
        s->clip = clip;
        s->loop = loop;
        return *s;
    }

    // Declared before the engine, which takes its path at construction; members are destroyed in
    // reverse, so the files outlast the engine.
    audiotest::SoundFolder folder{"bg_audio_src"};
    Engine engine{EngineConfig{folder.assets()}};
    // Owned by the service. It must not be used once a test has put another backend in its place.
    RecordingAudio* backend = nullptr;
};

struct StateCase {
    const char* name;
    // Called in order on a fresh source, with no frame run between them.
    std::vector<void (AudioSource::*)()> ops;
    PlayState expected;
};

class SourceStates : public Sources, public ::testing::WithParamInterface<StateCase> {};

TEST_P(SourceStates, FollowPlayStopPauseUnPause) {
    AudioSource& s = source("S", "tone");
    // No frame follows, so the expected state has to hold as soon as the last call returns.
    for (auto op : GetParam().ops) (s.*op)();
    EXPECT_EQ(s.state(), GetParam().expected);
    EXPECT_EQ(s.isPlaying(), GetParam().expected == PlayState::Playing);
    EXPECT_EQ(s.isPaused(), GetParam().expected == PlayState::Paused);
}

using S = AudioSource;
const StateCase kStates[] = {
    {"fresh", {}, PlayState::Stopped},
    {"play", {&S::Play}, PlayState::Playing},
    {"play_pause", {&S::Play, &S::Pause}, PlayState::Paused},
    {"play_pause_unpause", {&S::Play, &S::Pause, &S::UnPause}, PlayState::Playing},
    {"pause_when_stopped", {&S::Pause}, PlayState::Stopped},
    {"unpause_when_stopped", {&S::UnPause}, PlayState::Stopped},
    {"unpause_when_playing", {&S::Play, &S::UnPause}, PlayState::Playing},
    {"stop_when_paused", {&S::Play, &S::Pause, &S::Stop}, PlayState::Stopped},
    {"play_when_paused_restarts", {&S::Play, &S::Pause, &S::Play}, PlayState::Playing},
};

// The names become part of the test names, so they have to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SourceStates, ::testing::ValuesIn(kStates), [](const auto& info) { return std::string(info.param.name); });

TEST_F(Sources, BandsPausedEveryFrameAndOneResumedReachTheBackendAsNetChangesOnly) {
    // The parking sensor: every band started and paused at once, then each frame all paused and
    // the selected one resumed.
    AudioSource* bands[] = {&source("Far", "tone", true), &source("Mid", "short", true), &source("Near", "tick", true)};
    for (auto* b : bands) {
        b->Play();
        b->Pause();
    }
    engine.runFrames(1);
    EXPECT_TRUE(backend->calls.empty()) << "nothing sounds before a band is selected";

    // Even the selected band is paused and resumed in every frame. Both calls fall within one
    // frame, so they must cancel out before the backend sees them.
    auto select = [&](int band, int frames) {
        for (int f = 0; f < frames; ++f) {
            for (auto* b : bands) b->Pause();
            bands[band]->UnPause();
            engine.runFrames(1);
        }
    };
    select(1, 10);
    // Ten frames of pausing and resuming come down to one start, and the two other bands never get
    // a voice.
    EXPECT_EQ(backend->calls, (std::vector<std::string>{"play short"}));
    ASSERT_EQ(backend->voices().size(), 1u);
    EXPECT_FALSE(backend->voices().begin()->second.paused);
    EXPECT_TRUE(backend->voices().begin()->second.loop);

    backend->calls.clear();
    select(2, 5);
    // "short" holds voice 0 and is paused rather than stopped; "tick" becomes voice 1.
    EXPECT_EQ(backend->calls, (std::vector<std::string>{"pause 0", "play tick"}));
    select(1, 1);
    // Going back resumes voice 0 where it was instead of playing the clip anew. The pause is
    // expected ahead of the resume, although the resumed source was created first.
    EXPECT_EQ(backend->calls, (std::vector<std::string>{"pause 0", "play tick", "pause 1", "resume 0"}));
    EXPECT_TRUE(bands[1]->isPlaying());
    EXPECT_TRUE(bands[2]->isPaused());
}

TEST_F(Sources, ClipsEndOnRealTimeUnlessLoopedAndPausedTimeStandsStill) {
    AudioSource& once = source("Once", "short");
    AudioSource& looped = source("Looped", "short", true);
    AudioSource& paused = source("Paused", "tone");
    once.Play();
    looped.Play();
    paused.Play();
    engine.runFrames(2);  // handed to the backend at the end of the first frame, sounding since
    // Two frames were run but one counts, since the clip began to sound at the end of the first.
    EXPECT_NEAR(paused.time(), 1 / 60.f, 1e-4f);
    paused.Pause();
    Time::setTimeScale(0);  // the game is paused: sounds go on
    engine.runSeconds(0.05f);
    EXPECT_TRUE(once.isPlaying());
    // About 0.067 s into a clip of 0.1 s, so it is still playing even though game time stands
    // still.
    EXPECT_NEAR(once.time(), 0.05f + 1 / 60.f, 0.02f);
    engine.runSeconds(0.1f);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_EQ(once.time(), 0.f);
    EXPECT_TRUE(looped.isPlaying());
    // Some 0.167 s have passed, so the position must have wrapped round to stay below the clip's
    // 0.1 s.
    EXPECT_LT(looped.time(), 0.1f);
    EXPECT_NEAR(paused.time(), 1 / 60.f, 1e-4f);
    // The looped and the paused source keep their voices; a pause does not give one back.
    ASSERT_EQ(backend->voices().size(), 2u) << "the ended clip's voice is stopped";
}

TEST_F(Sources, PlayWhileSoundingStartsTheClipAgain) {
    AudioSource& horn = source("Horn", "tone");
    horn.Play();
    engine.runFrames(10);
    horn.Play();
    // The position is back at 0 before any frame has run.
    EXPECT_EQ(horn.time(), 0.f);
    engine.runFrames(1);
    // Ten frames into a clip of 1 s the first voice still sounds, so it has to be stopped before
    // the new one starts or the two would overlap.
    EXPECT_EQ(backend->calls, (std::vector<std::string>{"play tone", "stop 0", "play tone"}));
    EXPECT_EQ(backend->voices().size(), 1u);
}

TEST_F(Sources, ChangedVolumeAndPitchReachTheirVoiceHeldWithinRange) {
    AudioSource& s = source("S", "tone", true);
    s.volume = 0.25f;
    s.pitch = 1.5f;
    s.Play();
    engine.runFrames(1);
    // Held by reference across the frames below, so the changes have to land on this same voice.
    // The loop keeps it from ending meanwhile.
    const auto& voice = backend->voices().begin()->second;
    EXPECT_FLOAT_EQ(voice.volume, 0.25f);
    EXPECT_FLOAT_EQ(voice.pitch, 1.5f) << "a source that starts off its recorded pitch";
    const struct {
        float volume, pitch, heardVolume, heardPitch;
    } cases[] = {{4, 2, 1, 2}, {0.5f, 10, 0.5f, 4}, {0.5f, 0, 0.5f, 0.25f}, {0.5f, std::numeric_limits<float>::quiet_NaN(), 0.5f, 1}};
    for (const auto& c : cases) {
        s.volume = c.volume;
        s.pitch = c.pitch;
        engine.runFrames(1);
        EXPECT_FLOAT_EQ(voice.volume, c.heardVolume) << c.volume;
        EXPECT_FLOAT_EQ(voice.pitch, c.heardPitch) << c.pitch;
    }
}

TEST_F(Sources, AClipPlayedFasterEndsSooner) {
    AudioSource& fast = source("Fast", "short");
    fast.pitch = 2;
    fast.Play();
    // Long enough for the first frame, which does not count, plus 0.05 s of sound, yet shorter
    // than the 0.1 s the clip takes at normal pitch.
    engine.runSeconds(0.07f);
    EXPECT_FALSE(fast.isPlaying()) << "0.1 s at twice the rate lasts 0.05 s";
}

TEST_F(Sources, OneShotsSoundToTheirEndTiedToNoSource) {
    LogCapture logs;
    audio().playOnce("short", 0.5f);
    audio().playOnce("short");
    // An unknown name is reported during the call itself and must leave nothing behind for the
    // frame's end.
    audio().playOnce("nope");
    EXPECT_TRUE(logs.has("no sound \"nope\" in the sound list"));
    EXPECT_TRUE(backend->calls.empty()) << "handed over at the end of the frame";
    engine.runFrames(1);
    EXPECT_EQ(backend->calls, (std::vector<std::string>{"play short", "play short"}));
    ASSERT_EQ(backend->voices().size(), 2u);
    EXPECT_FLOAT_EQ(backend->voices().begin()->second.volume, 0.5f);
    EXPECT_FALSE(backend->voices().begin()->second.loop);
    engine.frame(0.1f);  // one long frame, as when a scene loads right after a tap
    EXPECT_EQ(backend->voices().size(), 2u) << "a frame longer than the clip does not halt it unheard";
    engine.runSeconds(0.15f);
    // About 0.25 s after the handover the voices must still be held, and the check after the next
    // 0.5 s wants them gone.
    EXPECT_EQ(backend->voices().size(), 2u) << "kept past its 0.1 s: the device mixes behind the game";
    engine.runSeconds(0.5f);
    EXPECT_TRUE(backend->voices().empty()) << "each voice given back once it has surely been heard";
}

/// Keeps its journal outside itself, to be read after the service has dropped it.
struct JournalAudio : SilentAudio {
    // Not owned: the vector must outlive the backend that writes to it.
    std::vector<std::string>* journal;
    explicit JournalAudio(std::vector<std::string>* j) : journal(j) {}
    void stop(int v) override {
        journal->push_back("stop " + std::to_string(v));
        SilentAudio::stop(v);
    }
};

// The game opens the sound device after its first frame: what sounds by then moves over to it.
TEST_F(Sources, ANewBackendTakesOverWhatSoundsAndTheOldOneFallsSilent) {
    std::vector<std::string> old;
    // Replaces the fixture's recording backend, so the `backend` pointer is not used in this test.
    audio().setBackend(std::make_unique<JournalAudio>(&old));
    AudioSource& hum = source("Hum", "tone", true);
    AudioSource& paused = source("Paused", "tone", true);
    hum.Play();
    paused.Play();
    audio().playOnce("short");
    engine.runFrames(1);
    // Paused after it got a voice, so the old backend holds three voices at the swap: one playing,
    // one paused and one one-shot.
    paused.Pause();
    engine.runFrames(1);

    auto device = std::make_unique<RecordingAudio>();
    RecordingAudio& now = *device;
    // Set while the old backend is in use; the new one must be given the value when it takes over.
    audio().setListenerVolume(0.25f);
    audio().setBackend(std::move(device));
    // The order in which the voices are stopped does not matter here, so the journal is sorted
    // before the comparison.
    std::sort(old.begin(), old.end());
    EXPECT_EQ(old, (std::vector<std::string>{"stop 0", "stop 1", "stop 2"})) << "the old backend is left playing nothing";
    EXPECT_FLOAT_EQ(now.masterVolume(), 0.25f);
    engine.runFrames(1);
    EXPECT_EQ(now.calls, (std::vector<std::string>{"play tone"})) << "the playing loop starts again; the one-shot is not repeated";
    EXPECT_TRUE(hum.isPlaying());
    EXPECT_TRUE(paused.isPaused());
    paused.UnPause();
    engine.runFrames(1);
    EXPECT_EQ(now.voices().size(), 2u) << "the paused source sounds on the new backend once resumed";
    // Stopping also has to reach the new backend, which shows that the source now holds a voice
    // number of that one.
    hum.Stop();
    engine.runFrames(1);
    EXPECT_EQ(now.voices().size(), 1u);
}

TEST_F(Sources, DeactivatedOrDestroyedSourcesFallSilent) {
    AudioSource& a = source("A", "tone", true);
    AudioSource& b = source("B", "tone", true);
    a.Play();
    b.Play();
    engine.runFrames(1);
    ASSERT_EQ(backend->voices().size(), 2u);
    // Takes effect at once for the source's state; the voice is gone after the next frame.
    a.gameObject().setActive(false);
    EXPECT_FALSE(a.isPlaying());
    engine.destroy(b.gameObject());
    engine.runFrames(1);
    EXPECT_TRUE(backend->voices().empty());

    a.gameObject().setActive(true);
    EXPECT_FALSE(a.isPlaying()) << "a stopped source does not come back by itself";
}

TEST_F(Sources, PlayOnAwakePlaysEachTimeTheSourceBecomesActive) {
    auto& o = engine.createObject("Music");
    // Inactive before the component is added, so clip and playOnAwake are in place by the time it
    // first becomes active.
    o.setActive(false);
    auto* s = o.addComponent<AudioSource>();
    s->clip = "tone";
    s->playOnAwake = true;
    EXPECT_FALSE(s->isPlaying());
    o.setActive(true);
    EXPECT_TRUE(s->isPlaying());
    // Off and on again with no frame between them still counts as becoming active anew.
    o.setActive(false);
    o.setActive(true);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(Sources, InactiveSourceOrUnknownClipDoesNotPlay) {
    LogCapture logs;
    AudioSource& s = source("Horn", "nope");
    s.Play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(logs.has("AudioSource on \"Horn\": no sound \"nope\" in the sound list"));
    // The clip is valid now, so being inactive is the one reason left for the refusal.
    s.clip = "tone";
    s.gameObject().setActive(false);
    s.Play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(logs.has("AudioSource on \"Horn\" is not active: \"tone\" does not play"));
    engine.runFrames(1);
    EXPECT_TRUE(backend->calls.empty());
}

TEST_F(Sources, ListenerVolumeIsGlobalPerEngineAndHeldWithinRange) {
    EXPECT_EQ(AudioListener::volume(), 1.f);
    const struct {
        float set, read;
    } cases[] = {{0.5f, 0.5f}, {0, 0}, {-1, 0}, {3, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        AudioListener::setVolume(c.set);
        EXPECT_EQ(AudioListener::volume(), c.read) << c.set;
        EXPECT_EQ(backend->masterVolume(), c.read) << c.set;
    }
    {
        // While this second engine lives, the listener calls answer for it. Once it is gone the
        // fixture's engine answers again, with its 0 untouched.
        Engine fresh;
        EXPECT_EQ(AudioListener::volume(), 1.f) << "a new run starts with sound on";
    }
    EXPECT_EQ(AudioListener::volume(), 0.f);
}

TEST_F(Sources, SceneDataAndActionsDriveSources) {
    ASSERT_TRUE(engine.loadSceneFromJson(Json::parse(R"({"objects": [
      {"name": "Camera", "components": [{"type": "AudioListener"}]},
      {"name": "Horn", "components": [{"type": "AudioSource", "fields": {"clip": "tone", "loop": true, "volume": 0.5, "playOnAwake": false}}]},
      {"name": "Button", "components": []}]})"),
                                         "Level"));
    auto* horn = engine.findPath("Horn")->getComponent<AudioSource>();
    EXPECT_FALSE(horn->isPlaying());
    EXPECT_TRUE(horn->loop);
    // Operations are looked up by name, as scene data refers to them, and must act like the direct
    // calls.
    ASSERT_TRUE(callOperation(*horn, "Play"));
    EXPECT_TRUE(horn->isPlaying());
    ASSERT_TRUE(callOperation(*horn, "Pause"));
    EXPECT_TRUE(horn->isPaused());
    ASSERT_TRUE(callOperation(*horn, "UnPause"));
    ASSERT_TRUE(callOperation(*horn, "Stop"));
    EXPECT_FALSE(horn->isPlaying());
}

TEST(AudioService, DefaultsToSilentWithTheShippedSounds) {
    registerAudioTypes();
    // No audio service is added and no assets folder is given, so the defaults have to supply both
    // the backend and the sound list.
    Engine engine;
    auto* s = engine.createObject("Click").addComponent<AudioSource>();
    s->clip = "click";
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(audio().backend().name(), "silent");
    engine.runSeconds(1);
    EXPECT_FALSE(s->isPlaying()) << "the click is short";
}

}  // namespace
