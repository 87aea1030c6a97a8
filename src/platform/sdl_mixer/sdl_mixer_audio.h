#pragma once
// The sound device backend on SDL2_mixer. Include this header only; it has no SDL in it.
//
//   engine.addService(std::make_unique<platform::AudioService>(platform::openSdlMixerAudio()));
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace platform {

/// The names SDL2_mixer goes by (Debian's, a plain one).
const std::vector<std::string>& defaultMixerLibraryNames();

/// Opens the sound device (48 kHz stereo, 1024-frame buffer) with `channels` mixing channels.
/// Where no device opens (no sound card, SDL_AUDIODRIVER naming a missing driver) it logs why and
/// returns a SilentAudio, so the game keeps running without sound. SDL2_mixer is opened here, from
/// the first of `libraries` that loads; where none does, the same: a log line naming it, silence.
std::unique_ptr<AudioBackend> openSdlMixerAudio(int channels = 32, const std::vector<std::string>& libraries = defaultMixerLibraryNames());

/// Loads SDL2_mixer's library now, from any thread, so that a later openSdlMixerAudio with the same
/// names does not wait for it (some thirty libraries come with it). False when it cannot be loaded;
/// openSdlMixerAudio then says why.
bool preloadSdlMixer(const std::vector<std::string>& libraries = defaultMixerLibraryNames());

}  // namespace platform
