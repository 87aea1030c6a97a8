#pragma once
// Sound: sources that play, stop, pause and resume named clips, and the global listener volume.
// The whole state lives in the sources and the AudioService, so that it works headless and in
// tests; a backend only plays it. The service hands the backend the net change of each frame
// (at the end of the frame), so a pause and a resume in the same frame never reach the speakers.
//
// Clips are named in assets/sounds/index.json ({"sounds": {"horn": "horn.wav"}}); a name is only
// ever looked up in that list, never joined into a file path. Playback time is real (unscaled)
// time: a sound goes on while the game is paused, as the listener volume decides what is heard.
#include <cstdint>
#include <filesystem>
#include <map>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace platform {

// ---------------------------------------------------------------------------------------------
// Clips

struct SoundClip {
    std::string name;            ///< as scene data names it ("horn")
    std::filesystem::path file;  ///< inside the sounds folder
    float seconds = 0;           ///< length
};

/// The format facts of a WAV image that the game needs.
struct WavInfo {
    int format = 0;          ///< 1 integer PCM, 3 float, 0xFFFE extensible
    int channels = 0;
    int sampleRate = 0;      ///< Hz
    int bitsPerSample = 0;
    uint32_t dataBytes = 0;
    float seconds = 0;       ///< length
};

/// Reads the header of a WAV file image. On a malformed image returns nothing and sets `error`
/// to what is wrong.
std::optional<WavInfo> readWavInfo(std::span<const uint8_t> bytes, std::string& error);

/// The sound list of a sounds folder.
class SoundLibrary {
public:
    /// Reads `soundsDir`/index.json and the header of every listed file. An unreadable list gives
    /// an empty library; a bad entry is skipped; each with a log line naming the file and sound.
    static SoundLibrary load(const std::filesystem::path& soundsDir);

    /// nullptr when the name is not in the list.
    const SoundClip* find(std::string_view name) const;
    const std::vector<SoundClip>& clips() const { return clips_; }

private:
    std::vector<SoundClip> clips_;
};

// ---------------------------------------------------------------------------------------------
// Backends

/// What plays the sources. Voices are the backend's own ids. Volumes are 0..1.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// "silent", "sdl_mixer".
    virtual std::string_view name() const = 0;
    /// Starts `clip` from its beginning. Returns a voice id, or -1 when it cannot sound (the source
    /// still counts as playing: the state never depends on the device).
    virtual int play(const SoundClip& clip, bool loop, float volume) = 0;
    virtual void stop(int voice) = 0;
    virtual void pause(int voice) = 0;
    virtual void resume(int voice) = 0;
    virtual void setVolume(int voice, float volume) = 0;
    /// Playback rate (1 as recorded, 2 an octave up and twice as fast). A looped clip keeps looping
    /// at the new rate; a clip played once and slowed down is cut at its recorded length.
    virtual void setPitch(int voice, float pitch) = 0;
    virtual void setMasterVolume(float volume) = 0;
};

/// Plays nothing and keeps what it was asked: the default, headless runs and tests.
class SilentAudio : public AudioBackend {
public:
    struct Voice {
        std::string clip;
        bool loop = false;
        float volume = 1;
        bool paused = false;
        float pitch = 1;
    };

    std::string_view name() const override { return "silent"; }
    int play(const SoundClip& clip, bool loop, float volume) override;
    void stop(int voice) override { voices_.erase(voice); }
    void pause(int voice) override;
    void resume(int voice) override;
    void setVolume(int voice, float volume) override;
    void setPitch(int voice, float pitch) override;
    void setMasterVolume(float volume) override { master_ = volume; }

    /// Voices started and not stopped, by id.
    const std::map<int, Voice>& voices() const { return voices_; }
    float masterVolume() const { return master_; }

private:
    std::map<int, Voice> voices_;
    int next_ = 0;
    float master_ = 1;
};

// ---------------------------------------------------------------------------------------------
// Components

enum class PlayState { Stopped, Playing, Paused };

class AudioSource : public Component {
public:
    std::string clip;          ///< name in the sound list
    bool loop = false;         ///< start again at the end
    float volume = 1;          ///< 0..1, times the listener volume
    bool playOnAwake = false;  ///< plays each time the source becomes active and on
    float pitch = 1;           ///< playback rate, held within [0.25, 4] (1 as recorded)

    /// From the beginning, also when playing or paused. A source that is not active and on, or
    /// whose clip is not in the sound list, does not play (log line).
    void Play();
    void Stop();
    /// Playing -> paused; anything else unchanged.
    void Pause();
    /// Paused -> playing, where it was; anything else unchanged.
    void UnPause();
    bool isPlaying() const { return state_ == PlayState::Playing; }
    bool isPaused() const { return state_ == PlayState::Paused; }
    PlayState state() const { return state_; }
    /// Seconds into the clip.
    float time() const { return static_cast<float>(position_); }

    void onEnable() override;
    void onDisable() override;

    static void reflect(Reflect<AudioSource>& r);

private:
    friend class AudioService;
    PlayState state_ = PlayState::Stopped;
    double position_ = 0;
    uint32_t serial_ = 0;  ///< bumped by each Play, so a restart is seen as one
};

/// The ear of the scene. The volume is global (one per engine, 1 at start); the component itself
/// has nothing to configure and only marks the camera that hears.
class AudioListener : public Component {
public:
    static float volume();
    /// Held within [0, 1].
    static void setVolume(float volume);

    static void reflect(Reflect<AudioListener>&) {}
};

// ---------------------------------------------------------------------------------------------
// The service

class AudioService : public EngineService {
public:
    /// nullptr: SilentAudio. Install the service before the first scene loads.
    explicit AudioService(std::unique_ptr<AudioBackend> backend = nullptr);
    ~AudioService() override;

    AudioBackend& backend() { return *backend_; }
    /// Plays on `backend` from now on (nullptr: SilentAudio): the game opens the sound device after
    /// its first frame. What the old one was sounding is stopped there and started again on the
    /// new one at the end of this frame, from the beginning of its clip; one-shots already started
    /// are not repeated.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float volume);

    /// Plays `clip` once from its beginning at the end of this frame, tied to no source (a button's
    /// click): it sounds to its end, also across a scene change. A name not in the sound list
    /// plays nothing (log line).
    void playOnce(std::string_view clip, float volume = 1);

    /// The sound list, read on first use from the current engine's assets (or taken from the read
    /// prepareLibrary started).
    const SoundLibrary& library();
    void setLibrary(SoundLibrary library);
    /// Starts reading the sound list of `soundsDir` on a worker, for the first library() to take
    /// (the menu's first frame plays a sound; the list is read while the window opens).
    void prepareLibrary(const std::filesystem::path& soundsDir);

    /// Advances playing sources by the frame's real time (a clip that is not looped stops at its
    /// end) and hands the backend each source's net change.
    void endFrame(Engine& engine) override;

private:
    friend class AudioSource;
    struct Voice {
        Handle<AudioSource> source;
        SoundClip clip;
        int voice = -1;
        PlayState applied = PlayState::Stopped;
        uint32_t serial = 0;
        float volume = 1;
        float pitch = 1;
    };
    struct Shot {
        SoundClip clip;
        float volume = 1;
        int voice = -1;
        bool started = false;
        double left = 0;  ///< s of real time until it has sounded to its end
    };
    /// Called by Play: the source will sound `clip` from its beginning.
    void track(AudioSource& source, const SoundClip& clip);
    void advance(float dt);
    void sync();
    void syncShots(float dt);
    /// Stops and pauses what no longer sounds.
    void quieten(Voice& v);
    /// Starts and resumes what sounds now. Returns false when the entry is finished with.
    bool sound(Voice& v);

    std::unique_ptr<AudioBackend> backend_;
    std::optional<SoundLibrary> library_;
    std::future<SoundLibrary> libraryRead_;  ///< from prepareLibrary, until library() takes it
    std::vector<Voice> voices_;
    std::vector<Shot> shots_;
    float listenerVolume_ = 1;
};

/// The current engine's AudioService (created silent on first use).
AudioService& audio();

/// Registers AudioSource and AudioListener.
void registerAudioTypes();

}  // namespace platform
