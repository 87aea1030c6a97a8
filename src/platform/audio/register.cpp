/*
 * Registers the two audio components under the names given as strings.
 */
#include "platform/audio.h"

namespace platform {

void registerAudioTypes() {
    registerComponent<AudioSource>("AudioSource");
    registerComponent<AudioListener>("AudioListener");
}

}  // namespace platform
