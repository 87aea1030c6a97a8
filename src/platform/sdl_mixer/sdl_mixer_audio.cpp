// SDL2_mixer playback. Channels are handed out by this backend, not by the mixer: a channel is
// free again only once the service stopped its voice, so a clip the mixer finished on its own
// never has its channel taken by another sound while the service still counts it as playing.
//
// The mixer has no playback rate: a channel whose pitch is not 1 gets an effect that replaces
// what the mixer read from the clip with the clip resampled at that rate (linear interpolation,
// on the device's 16-bit frames). The mixer removes a channel's effects when the channel halts or
// ends, which calls `effectDone`; the next pitch change registers it again.
//
// SDL2_mixer itself is opened with the device (platform/sdl_mixer/mixer_library.h), not linked.
#include "platform/sdl_mixer/sdl_mixer_audio.h"

#include <SDL.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/log.h"
#include "platform/sdl_mixer/mixer_library.h"

namespace platform {
namespace {

int mixVolume(float v) { return static_cast<int>(std::lround(clamp01(v != v ? 0.f : v) * MIX_MAX_VOLUME)); }

/// One channel's resampling state. The main thread writes `pitch` and sets up the rest before
/// registering; the audio thread reads them inside the effect.
struct Resampler {
    const int16_t* samples = nullptr;
    size_t frames = 0;  ///< of `channels` interleaved samples
    int channels = 2;
    bool loop = false;
    double position = 0;  ///< frames into the clip (audio thread)
    std::atomic<float> pitch{1.f};
    std::atomic<bool> registered{false};
};

void resample(int, void* stream, int len, void* udata) {
    auto& r = *static_cast<Resampler*>(udata);
    auto* out = static_cast<int16_t*>(stream);
    const int ch = r.channels;
    const size_t outFrames = static_cast<size_t>(len) / (sizeof(int16_t) * static_cast<size_t>(ch));
    const double step = r.pitch.load(std::memory_order_relaxed);
    const double n = static_cast<double>(r.frames);
    for (size_t f = 0; f < outFrames; ++f) {
        if (r.position >= n) {
            if (!r.loop) {
                std::memset(out + f * ch, 0, (outFrames - f) * ch * sizeof(int16_t));
                return;
            }
            r.position = std::fmod(r.position, n);
        }
        const size_t i = static_cast<size_t>(r.position);
        const size_t j = i + 1 < r.frames ? i + 1 : (r.loop ? 0 : i);
        const double t = r.position - static_cast<double>(i);
        for (int c = 0; c < ch; ++c) {
            const double a = r.samples[i * ch + c], b = r.samples[j * ch + c];
            out[f * ch + c] = static_cast<int16_t>(std::lround(a + (b - a) * t));
        }
        r.position += step;
    }
}

void effectDone(int, void* udata) { static_cast<Resampler*>(udata)->registered = false; }

class SdlMixerAudio : public AudioBackend {
public:
    SdlMixerAudio(const MixerLibrary& mix, int channels) : mix_(mix), busy_(static_cast<size_t>(mix.AllocateChannels(channels)), false) {
        resamplers_ = std::make_unique<Resampler[]>(busy_.size());
        loops_.assign(busy_.size(), false);
        chunkOf_.assign(busy_.size(), nullptr);
        int rate = 0, mixChannels = 0;
        Uint16 format = 0;
        mix_.QuerySpec(&rate, &format, &mixChannels);
        canResample_ = format == AUDIO_S16SYS && mixChannels > 0;
        deviceChannels_ = mixChannels;
    }

    ~SdlMixerAudio() override {
        mix_.HaltChannel(-1);
        for (auto& [name, chunk] : chunks_)
            if (chunk) mix_.FreeChunk(chunk);
        mix_.CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    std::string_view name() const override { return "sdl_mixer"; }

    int play(const SoundClip& clip, bool loop, float volume) override {
        Mix_Chunk* chunk = load(clip);
        if (!chunk) return -1;
        int ch = freeChannel();
        if (ch < 0) {
            logWarning("Audio", "all " + std::to_string(busy_.size()) + " sound channels are busy: \"" + clip.name + "\" is not heard");
            return -1;
        }
        mix_.Volume(ch, mixVolume(volume));
        if (mix_.PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
            logWarning("Audio", "cannot play \"" + clip.name + "\": " + SDL_GetError());
            return -1;
        }
        busy_[static_cast<size_t>(ch)] = true;
        loops_[static_cast<size_t>(ch)] = loop;
        chunkOf_[static_cast<size_t>(ch)] = chunk;
        return ch;
    }

    void stop(int voice) override {
        if (!valid(voice)) return;
        mix_.HaltChannel(voice);
        busy_[static_cast<size_t>(voice)] = false;
    }
    void pause(int voice) override {
        if (valid(voice)) mix_.Pause(voice);
    }
    void resume(int voice) override {
        if (valid(voice)) mix_.Resume(voice);
    }
    void setVolume(int voice, float volume) override {
        if (valid(voice)) mix_.Volume(voice, mixVolume(volume));
    }
    void setPitch(int voice, float pitch) override {
        if (!valid(voice)) return;
        if (!canResample_) {
            if (!warnedPitch_) logWarning("Audio", "the sound device's format cannot be resampled: sounds keep their pitch");
            warnedPitch_ = true;
            return;
        }
        Resampler& r = resamplers_[static_cast<size_t>(voice)];
        r.pitch = pitch;
        if (r.registered) return;
        const Mix_Chunk* chunk = chunkOf_[static_cast<size_t>(voice)];
        // Taken over from where the mixer is in the clip is not known: the resampled clip starts
        // from its beginning, which for the looped hums this serves is not heard.
        r.samples = reinterpret_cast<const int16_t*>(chunk->abuf);
        r.channels = deviceChannels_;
        r.frames = chunk->alen / (sizeof(int16_t) * static_cast<size_t>(deviceChannels_));
        r.loop = loops_[static_cast<size_t>(voice)];
        r.position = 0;
        if (r.frames == 0) return;
        r.registered = true;
        if (mix_.RegisterEffect(voice, resample, effectDone, &r) == 0) {
            r.registered = false;
            logWarning("Audio", std::string("cannot change a sound's pitch: ") + Mix_GetError());
        }
    }
    void setMasterVolume(float volume) override { mix_.MasterVolume(mixVolume(volume)); }

private:
    bool valid(int voice) const { return voice >= 0 && static_cast<size_t>(voice) < busy_.size() && busy_[static_cast<size_t>(voice)]; }

    int freeChannel() const {
        for (size_t i = 0; i < busy_.size(); ++i)
            if (!busy_[i]) return static_cast<int>(i);
        return -1;
    }

    /// Decoded once per clip; a clip that fails to decode is remembered as such and logged once.
    Mix_Chunk* load(const SoundClip& clip) {
        auto it = chunks_.find(clip.name);
        if (it != chunks_.end()) return it->second;
        Mix_Chunk* chunk = mix_.LoadWAV(clip.file.string().c_str());
        if (!chunk) logError("Audio", "sound file \"sounds/" + clip.file.filename().string() + "\" (sound \"" + clip.name + "\") cannot be decoded: " + SDL_GetError());
        chunks_[clip.name] = chunk;
        return chunk;
    }

    const MixerLibrary& mix_;
    std::vector<bool> busy_;
    std::vector<bool> loops_;
    std::vector<const Mix_Chunk*> chunkOf_;
    std::unique_ptr<Resampler[]> resamplers_;
    bool canResample_ = false;
    bool warnedPitch_ = false;
    int deviceChannels_ = 2;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
};

std::unique_ptr<AudioBackend> silentBecause(const std::string& why) {
    logWarning("Audio", "no sound device (" + why + "): playing silently");
    return std::make_unique<SilentAudio>();
}

}  // namespace

bool preloadSdlMixer(const std::vector<std::string>& libraries) {
    std::string error;
    return loadMixerLibrary(libraries, error) != nullptr;
}

std::unique_ptr<AudioBackend> openSdlMixerAudio(int channels, const std::vector<std::string>& libraries) {
    std::string error;
    const MixerLibrary* mix = loadMixerLibrary(libraries, error);
    if (!mix) return silentBecause(error);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silentBecause(SDL_GetError());
    if (mix->OpenAudio(48000, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::string why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return silentBecause(why);
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    log("Audio", std::string("sound device open (") + (driver ? driver : "unknown driver") + ", 48000 Hz stereo)");
    return std::make_unique<SdlMixerAudio>(*mix, channels);
}

}  // namespace platform
