/*
 * Turns a vehicle's speed, gear and throttle into a rev level from 0 to 1, and sets the pitch and
 * volume of a looping sound from it. start looks up the source and the vehicle once; update then
 * smooths the level from frame to frame and starts or stops the sound with the engine.
 */
#include "platform/engine_sound.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/time.h"

namespace platform {

float engineRevs(float speed, int gear, int gears, float topSpeed, float reverseTopSpeed, float throttle) {
    // Only NaN differs from itself. It has to be caught first, since clamp would let it through.
    const float pedal = std::clamp(throttle != throttle ? 0.f : throttle, 0.f, 1.f);
    float band = 0;
    if (gear < 0) {
        band = reverseTopSpeed > 0 ? std::fabs(speed) / reverseTopSpeed : 0.f;
    } else if (gear > 0 && gears > 0 && topSpeed > 0) {
        const float width = topSpeed / static_cast<float>(gears);
        // Each forward gear covers an equal share of the top speed. With 22 m/s and 4 gears, 8.25
        // m/s in second gear is (8.25 - 5.5) / 5.5 = 0.5.
        band = (std::fabs(speed) - width * static_cast<float>(gear - 1)) / width;
    }
    band = std::clamp(band != band ? 0.f : band, 0.f, 1.f);
    // In neutral (or declutched during a change) the pedal alone revs the engine.
    const float lift = gear == 0 ? 0.8f : 0.3f;
    // The pedal closes part of the gap up to 1, so it can't push the level past it. In gear, a
    // band of 0.5 at full throttle gives 0.5 * 0.7 + 0.3 = 0.65.
    return std::clamp(band * (1.f - lift * pedal) + lift * pedal, 0.f, 1.f);
}

void EngineSound::start() {
    source_ = getComponent<AudioSource>();
    VehicleController* v = getComponentInParent<VehicleController>();
    vehicle_ = v;
    if (!source_.get()) logWarning("Audio", "EngineSound on \"" + gameObject().path() + "\" has no AudioSource to play");
    if (!v) logWarning("Audio", "EngineSound on \"" + gameObject().path() + "\" is on no vehicle");
}

void EngineSound::update() {
    AudioSource* s = source_.get();
    const VehicleController* v = vehicle_.get();
    if (!s || !v) return;
    // A bus standing in the garage has its controller off: it makes no sound.
    if (!v->engineRunning() || !v->isActiveAndOn()) {
        if (s->isPlaying() || s->isPaused()) s->Stop();
        // The next start climbs from idle again.
        revs_ = 0;
        return;
    }
    const int gear = v->direction() < 0 ? -1 : (v->direction() == 0 ? 0 : std::max(1, v->gear()));
    const float target = engineRevs(v->forwardSpeed(), gear, v->gears, v->topSpeed, v->reverseTopSpeed, v->appliedControls().throttle);
    // The cap at 1 stops a long frame from overshooting the target.
    revs_ += (target - revs_) * std::min(1.f, response * Time::deltaTime());
    const float pedal = std::clamp(v->appliedControls().throttle, 0.f, 1.f);
    s->pitch = idlePitch + (maxPitch - idlePitch) * revs_;
    // The pedal is heard at once, before the smoothed revs have risen.
    s->volume = idleVolume + (maxVolume - idleVolume) * std::max(revs_, pedal);
    // A paused source is left alone, so a pause from elsewhere holds.
    if (!s->isPlaying() && !s->isPaused()) {
        s->loop = true;
        s->Play();
    }
}

void EngineSound::reflect(Reflect<EngineSound>& r) {
    r.field("idlePitch", &EngineSound::idlePitch)
        .field("maxPitch", &EngineSound::maxPitch)
        .field("idleVolume", &EngineSound::idleVolume)
        .field("maxVolume", &EngineSound::maxVolume)
        .field("response", &EngineSound::response);
}

}  // namespace platform
