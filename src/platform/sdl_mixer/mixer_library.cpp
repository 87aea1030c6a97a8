/*
 * Fills a table of SDL2_mixer function pointers at run time, so the backend calls through it
 * instead of linked symbols. The candidate names and the binding function go to loadLibraryOnce,
 * which yields the table or null.
 */
#include "platform/sdl_mixer/mixer_library.h"

#include "platform/dynlib/shared_library.h"
#include "platform/sdl_mixer/sdl_mixer_audio.h"

namespace platform {
namespace {

// Stops at the first function that fails to bind, leaving the later pointers null, so a table is
// usable only when this returns true.
bool bindMixer(const SharedLibrary& lib, MixerLibrary& m, std::string& error) {
    return lib.bind(m.OpenAudio, "Mix_OpenAudio", error) && lib.bind(m.CloseAudio, "Mix_CloseAudio", error) &&
           lib.bind(m.AllocateChannels, "Mix_AllocateChannels", error) && lib.bind(m.QuerySpec, "Mix_QuerySpec", error) &&
           lib.bind(m.LoadWAV, "Mix_LoadWAV", error) && lib.bind(m.FreeChunk, "Mix_FreeChunk", error) &&
           lib.bind(m.PlayChannel, "Mix_PlayChannel", error) && lib.bind(m.HaltChannel, "Mix_HaltChannel", error) &&
           lib.bind(m.Pause, "Mix_Pause", error) && lib.bind(m.Resume, "Mix_Resume", error) &&
           lib.bind(m.Volume, "Mix_Volume", error) && lib.bind(m.MasterVolume, "Mix_MasterVolume", error) &&
           lib.bind(m.RegisterEffect, "Mix_RegisterEffect", error);
}

}  // namespace

const std::vector<std::string>& defaultMixerLibraryNames() {
    // Static, so the returned reference stays valid, and initialised once even when threads race
    // here.
    static const std::vector<std::string> names{"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"};
    return names;
}

const MixerLibrary* loadMixerLibrary(const std::vector<std::string>& names, std::string& error) {
    return loadLibraryOnce<MixerLibrary>(names, &bindMixer, error);
}

}  // namespace platform
