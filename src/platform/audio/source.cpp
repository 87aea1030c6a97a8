// Sound sources and the listener volume: the state the backend plays.
#include "platform/audio.h"
#include "platform/log.h"

namespace platform {

void AudioSource::Play() {
    if (!isActiveAndOn()) {
        // Leaves before the state is touched, so an earlier play of this source is not cut off by
        // a refused one.
        logWarning("Audio", "AudioSource on \"" + gameObject().path() + "\" is not active: \"" + clip + "\" does not play");
        return;
    }
    AudioService& service = audio();
    const SoundClip* c = service.library().find(clip);
    if (!c) {
        logWarning("Audio", "AudioSource on \"" + gameObject().path() + "\": no sound \"" + clip + "\" in the sound list");
        return;
    }
    state_ = PlayState::Playing;
    position_ = 0;
    // The new serial makes a second Play restart the clip: quieten finds it differs from the
    // voice's serial and stops the old voice, then sound starts a new one, all at the service's
    // endFrame.
    ++serial_;
    service.track(*this, *c);
}

void AudioSource::Stop() {
    // Only the wanted state changes here; the voice itself sounds on until the service's next
    // sync.
    state_ = PlayState::Stopped;
    position_ = 0;
}

void AudioSource::Pause() {
    if (state_ == PlayState::Playing) state_ = PlayState::Paused;
}

void AudioSource::UnPause() {
    // Acts on a paused source only, so UnPause cannot start one that is stopped.
    if (state_ == PlayState::Paused) state_ = PlayState::Playing;
}

void AudioSource::onEnable() {
    if (playOnAwake) Play();
}

void AudioSource::onDisable() { Stop(); }

void AudioSource::reflect(Reflect<AudioSource>& r) {
    r.field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("volume", &AudioSource::volume)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("pitch", &AudioSource::pitch)
        .op("Play", &AudioSource::Play)
        .op("Stop", &AudioSource::Stop)
        .op("Pause", &AudioSource::Pause)
        .op("UnPause", &AudioSource::UnPause);
}

float AudioListener::volume() { return audio().listenerVolume(); }
void AudioListener::setVolume(float volume) { audio().setListenerVolume(volume); }

}  // namespace platform
