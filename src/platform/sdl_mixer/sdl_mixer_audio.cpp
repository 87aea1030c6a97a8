// SDL2_mixer playback. Channels are handed out by this backend, not by the mixer: a channel is
// free again only once the service stopped its voice, so a clip the mixer finished on its own
// never has its channel taken by another sound while the service still counts it as playing.
#include "platform/sdl_mixer/sdl_mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/log.h"

namespace platform {
namespace {

int mixVolume(float v) { return static_cast<int>(std::lround(clamp01(v != v ? 0.f : v) * MIX_MAX_VOLUME)); }

class SdlMixerAudio : public AudioBackend {
public:
    explicit SdlMixerAudio(int channels) : busy_(static_cast<size_t>(Mix_AllocateChannels(channels)), false) {}

    ~SdlMixerAudio() override {
        Mix_HaltChannel(-1);
        for (auto& [name, chunk] : chunks_)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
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
        Mix_Volume(ch, mixVolume(volume));
        if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
            logWarning("Audio", "cannot play \"" + clip.name + "\": " + SDL_GetError());
            return -1;
        }
        busy_[static_cast<size_t>(ch)] = true;
        return ch;
    }

    void stop(int voice) override {
        if (!valid(voice)) return;
        Mix_HaltChannel(voice);
        busy_[static_cast<size_t>(voice)] = false;
    }
    void pause(int voice) override {
        if (valid(voice)) Mix_Pause(voice);
    }
    void resume(int voice) override {
        if (valid(voice)) Mix_Resume(voice);
    }
    void setVolume(int voice, float volume) override {
        if (valid(voice)) Mix_Volume(voice, mixVolume(volume));
    }
    void setMasterVolume(float volume) override { Mix_MasterVolume(mixVolume(volume)); }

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
        Mix_Chunk* chunk = Mix_LoadWAV(clip.file.string().c_str());
        if (!chunk) logError("Audio", "sound file \"sounds/" + clip.file.filename().string() + "\" (sound \"" + clip.name + "\") cannot be decoded: " + SDL_GetError());
        chunks_[clip.name] = chunk;
        return chunk;
    }

    std::vector<bool> busy_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
};

std::unique_ptr<AudioBackend> silentBecause(const std::string& why) {
    logWarning("Audio", "no sound device (" + why + "): playing silently");
    return std::make_unique<SilentAudio>();
}

}  // namespace

std::unique_ptr<AudioBackend> openSdlMixerAudio(int channels) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silentBecause(SDL_GetError());
    if (Mix_OpenAudio(48000, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::string why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return silentBecause(why);
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    log("Audio", std::string("sound device open (") + (driver ? driver : "unknown driver") + ", 48000 Hz stereo)");
    return std::make_unique<SdlMixerAudio>(channels);
}

}  // namespace platform
