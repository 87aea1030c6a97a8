/*
 * Stands in for a sound device by keeping a table of voices and their settings. play gives each
 * call a new id, and the other methods here change that entry, ignoring an id the table does not
 * hold.
 */
#include "platform/audio.h"

namespace platform {

int SilentAudio::play(const SoundClip& clip, bool loop, float volume) {
    int id = next_++;
    voices_[id] = Voice{clip.name, loop, volume, false};
    return id;
}

void SilentAudio::pause(int voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = true;
}

void SilentAudio::resume(int voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = false;
}

void SilentAudio::setVolume(int voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void SilentAudio::setPitch(int voice, float pitch) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.pitch = pitch;
}

}  // namespace platform
