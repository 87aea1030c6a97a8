#pragma once
// The engine's hum: a looped clip on an AudioSource whose pitch and volume follow the revs of the
// bus it belongs to. Put it on an object with the AudioSource, on or under the bus's
// VehicleController. The hum sounds while the engine runs and the controller is on (a bus shown in
// the garage stays quiet), and stops when either stops.
//
// The kit has no engine of its own, so the revs are made up from what it has: how far the speed
// has come into the band of the gear engaged (the gearbox changes up at the top of each band),
// lifted by the throttle, so that a bus standing with the pedal down revs as well.
#include "platform/audio.h"
#include "platform/vehicle.h"

namespace platform {

/// 0 at idle to 1 at the top of the gear's band. `gear` 0 is neutral, negative reverse.
float engineRevs(float speed, int gear, int gears, float topSpeed, float reverseTopSpeed, float throttle);

class EngineSound : public Component {
public:
    float idlePitch = 0.7f;   ///< playback rate of the hum at idle
    float maxPitch = 1.9f;    ///< at the top of a gear
    float idleVolume = 0.3f;  ///< 0..1 at idle, with the pedal up
    float maxVolume = 0.8f;   ///< 0..1 at full revs or full throttle
    float response = 5.f;     ///< 1/s, how fast the sound follows the revs

    void start() override;
    void update() override;

    /// The smoothed revs the sound follows, 0..1.
    float revs() const { return revs_; }

    static void reflect(Reflect<EngineSound>& r);

private:
    Handle<AudioSource> source_;
    Handle<VehicleController> vehicle_;
    float revs_ = 0;
};

}  // namespace platform
