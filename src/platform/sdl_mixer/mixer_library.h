#pragma once
// SDL2_mixer, opened when the sound device is, not at process start (it brings some thirty
// libraries of its own: the codecs, fluidsynth, jack, glib). The functions the backend calls.
#include <SDL_mixer.h>

#include <string>
#include <vector>

namespace platform {

struct MixerLibrary {
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&::Mix_LoadWAV) LoadWAV = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_Pause) Pause = nullptr;
    decltype(&::Mix_Resume) Resume = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_MasterVolume) MasterVolume = nullptr;
    decltype(&::Mix_RegisterEffect) RegisterEffect = nullptr;
};

/// SDL2_mixer from the first of `names` that loads; the same table for every later call with the
/// same names. nullptr, with `error` naming the library and what is missing, when none loads or
/// one lacks a function.
const MixerLibrary* loadMixerLibrary(const std::vector<std::string>& names, std::string& error);

}  // namespace platform
