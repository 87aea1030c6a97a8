#pragma once
// The sound device backend on SDL2_mixer. Include this header only; it has no SDL in it.
//
//   engine.addService(std::make_unique<platform::AudioService>(platform::openSdlMixerAudio()));
#include <memory>

#include "platform/audio.h"

namespace platform {

/// Opens the sound device (48 kHz stereo, 1024-frame buffer) with `channels` mixing channels.
/// Where no device opens (no sound card, SDL_AUDIODRIVER naming a missing driver) it logs why and
/// returns a SilentAudio, so the game keeps running without sound.
std::unique_ptr<AudioBackend> openSdlMixerAudio(int channels = 32);

}  // namespace platform
