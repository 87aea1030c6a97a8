// The audio service: keeps every sounding source's voice and hands the backend the net change of
// each frame.
#include <algorithm>
#include <cmath>
#include <future>

#include "platform/audio.h"
#include "platform/log.h"

namespace platform {
namespace {
float clampVolume(float v) { return v != v ? 0.f : clamp01(v); }
float clampPitch(float p) { return p != p ? 1.f : std::clamp(p, 0.25f, 4.f); }
}  // namespace

AudioService::AudioService(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<SilentAudio>()) {
    backend_->setMasterVolume(listenerVolume_);
}

AudioService::~AudioService() {
    for (auto& v : voices_)
        if (v.applied != PlayState::Stopped && v.voice >= 0) backend_->stop(v.voice);
    for (auto& s : shots_)
        if (s.voice >= 0) backend_->stop(s.voice);
}

namespace {
constexpr double kShotTailSeconds = 0.5;
}  // namespace

void AudioService::playOnce(std::string_view clip, float volume) {
    const SoundClip* c = library().find(clip);
    if (!c) {
        logWarning("Audio", "no sound \"" + std::string(clip) + "\" in the sound list");
        return;
    }
    // The voice is kept a while past the clip's length: the device mixes behind the game, and a
    // long frame (a scene loading after a tap, a 30 fps cap) would otherwise halt a 20 ms click
    // before it was ever heard. A finished one-shot plays nothing meanwhile.
    shots_.push_back(Shot{*c, clampVolume(volume), -1, false, c->seconds + kShotTailSeconds});
}

void AudioService::setBackend(std::unique_ptr<AudioBackend> backend) {
    for (auto& v : voices_) {
        if (v.applied != PlayState::Stopped && v.voice >= 0) backend_->stop(v.voice);
        v.voice = -1;
        v.applied = PlayState::Stopped;
    }
    for (auto& s : shots_) {
        if (s.voice >= 0) backend_->stop(s.voice);
        s.voice = -1;
    }
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudio>();
    backend_->setMasterVolume(listenerVolume_);
}

void AudioService::setListenerVolume(float volume) {
    listenerVolume_ = clampVolume(volume);
    backend_->setMasterVolume(listenerVolume_);
}

const SoundLibrary& AudioService::library() {
    if (!library_ && libraryRead_.valid()) library_ = libraryRead_.get();
    if (!library_) library_ = SoundLibrary::load(Engine::current().assetsDir() / "sounds");
    return *library_;
}

void AudioService::setLibrary(SoundLibrary library) {
    if (libraryRead_.valid()) libraryRead_.wait();  // a read under way is not wanted any more
    libraryRead_ = {};
    library_ = std::move(library);
}

void AudioService::prepareLibrary(const std::filesystem::path& soundsDir) {
    if (library_ || libraryRead_.valid()) return;
    libraryRead_ = std::async(std::launch::async, [soundsDir] { return SoundLibrary::load(soundsDir); });
}

void AudioService::track(AudioSource& source, const SoundClip& clip) {
    for (auto& v : voices_)
        if (v.source.get() == &source) {
            v.clip = clip;
            return;
        }
    voices_.push_back(Voice{Handle<AudioSource>(&source), clip});
}

void AudioService::endFrame(Engine& engine) {
    advance(engine.clock().unscaledDeltaTime);
    sync();
    syncShots(engine.clock().unscaledDeltaTime);
}

void AudioService::syncShots(float dt) {
    // A shot started this frame sounds its whole length from now on; older ones move on by the
    // frame's time and give their voice back once they have ended.
    for (auto& s : shots_) {
        if (!s.started) continue;
        s.left -= dt;
        if (s.left <= 0 && s.voice >= 0) backend_->stop(s.voice);
    }
    shots_.erase(std::remove_if(shots_.begin(), shots_.end(), [](const Shot& s) { return s.started && s.left <= 0; }), shots_.end());
    for (auto& s : shots_) {
        if (s.started) continue;
        s.voice = backend_->play(s.clip, false, s.volume);
        s.started = true;
    }
}

void AudioService::advance(float dt) {
    // Only what has really been sounding since the last hand-over moves on: a Play of this frame
    // (a new serial) starts at 0 when it reaches the backend.
    for (auto& v : voices_) {
        AudioSource* s = v.source.get();
        if (!s || s->state_ != PlayState::Playing || v.applied != PlayState::Playing || v.serial != s->serial_) continue;
        s->position_ += dt * clampPitch(s->pitch);
        double length = v.clip.seconds;
        if (s->position_ < length) continue;
        if (!s->loop) s->Stop();
        else if (length > 0) s->position_ = std::fmod(s->position_, length);
    }
}

void AudioService::sync() {
    // Quieten first, then sound: channels freed by this frame's stops serve this frame's plays.
    for (auto& v : voices_) quieten(v);
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [this](Voice& v) { return !sound(v); }), voices_.end());
}

void AudioService::quieten(Voice& v) {
    AudioSource* s = v.source.get();
    PlayState want = s ? s->state_ : PlayState::Stopped;
    if (v.applied == PlayState::Stopped) return;
    if (want == PlayState::Stopped || v.serial != s->serial_) {
        if (v.voice >= 0) backend_->stop(v.voice);
        v.voice = -1;
        v.applied = PlayState::Stopped;
    } else if (want == PlayState::Paused && v.applied == PlayState::Playing) {
        if (v.voice >= 0) backend_->pause(v.voice);
        v.applied = PlayState::Paused;
    }
}

bool AudioService::sound(Voice& v) {
    AudioSource* s = v.source.get();
    if (!s) return false;
    v.serial = s->serial_;
    float volume = clampVolume(s->volume);
    float pitch = clampPitch(s->pitch);
    if (v.applied == PlayState::Stopped) {
        // A source paused before it ever sounded waits silently at 0 s: nothing to start yet.
        if (s->state_ != PlayState::Playing) return s->state_ != PlayState::Stopped;
        v.voice = backend_->play(v.clip, s->loop, volume);
        if (v.voice >= 0 && pitch != 1) backend_->setPitch(v.voice, pitch);
        v.applied = PlayState::Playing;
        v.volume = volume;
        v.pitch = pitch;
        return true;
    }
    if (s->state_ == PlayState::Playing && v.applied == PlayState::Paused) {
        if (v.voice >= 0) backend_->resume(v.voice);
        v.applied = PlayState::Playing;
    }
    if (volume != v.volume) {
        if (v.voice >= 0) backend_->setVolume(v.voice, volume);
        v.volume = volume;
    }
    if (pitch != v.pitch) {
        if (v.voice >= 0) backend_->setPitch(v.voice, pitch);
        v.pitch = pitch;
    }
    return true;
}

AudioService& audio() { return Engine::current().ensureService<AudioService>(); }

}  // namespace platform
