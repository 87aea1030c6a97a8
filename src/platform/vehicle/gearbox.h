#pragma once
// The gearbox of the vehicle kit: which way the drive force acts, which forward gear is in, and
// the pause while a gear changes. No engine types: it maps pedals and speed to drive and brake.
#include <string_view>
#include <vector>

namespace platform {

enum class GearboxMode {
    Manual,         ///< the driver changes every gear (ShiftUp / ShiftDown), reverse included
    Automatic,      ///< forward gears change by themselves; ShiftUp / ShiftDown move the lever D-N-R
    SemiAutomatic,  ///< forward gears change by themselves; at a standstill the pedals choose the
                    ///< direction: holding the brake selects reverse (then it drives backwards and
                    ///< the throttle brakes), holding the throttle selects drive again
};
std::vector<std::string_view> enumNames(GearboxMode);

struct GearboxSettings {
    int gears = 4;               ///< forward gears
    float topSpeed = 22.f;       ///< m/s in the top gear
    float shiftTime = 0.35f;     ///< s without drive while a gear changes
    float standstill = 0.3f;     ///< m/s below which the direction may change
    float directionDelay = 0.5f; ///< s a pedal is held at a standstill before the direction changes
};

class Gearbox {
public:
    struct Output {
        int direction = 1;      ///< +1 forwards, -1 backwards, 0 neutral
        float drive = 0;        ///< 0..1 of the drive force, in `direction`
        float brake = 0;        ///< 0..1 of the brake force
        bool shifting = false;  ///< a gear change is under way (no drive)
    };

    GearboxSettings settings;

    GearboxMode mode() const { return mode_; }
    void setMode(GearboxMode m);
    /// -1 reverse, 0 neutral, 1.. forward gears.
    int gear() const { return gear_; }
    int direction() const { return gear_ > 0 ? 1 : gear_ < 0 ? -1 : 0; }
    void shiftUp(float speed);
    void shiftDown(float speed);
    /// The speed the current gear reaches at most in manual mode (m/s).
    float gearTopSpeed() const;

    /// One step: pedals in 0..1, `speed` signed along the vehicle's forward axis (m/s).
    Output update(float throttle, float brake, float speed, float dt);

private:
    void changeTo(int gear);
    int autoGear(float speed) const;

    GearboxMode mode_ = GearboxMode::Automatic;
    int gear_ = 1;
    float shiftTimer_ = 0;
    float holdTimer_ = 0;
};

}  // namespace platform
