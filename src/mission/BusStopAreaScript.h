#pragma once
// The trigger volume of one bus stop. While the stop is in play it brakes the player's bus (the
// object tagged "Player") inside the volume, harder once the bus stands centred, lined up with the
// stop (either way round) and slow, and when the bus is practically at rest it stops it dead and
// reports the stop to its BusStopScript. It also bobs a marker over a waiting stop and tints a
// cube when something enters or leaves.
//
// States: out of play (closed, disabled; creation, Deactivate) -> waiting (Activate, or the bus
// leaving while in play) -> bus inside (marker hidden) -> detected (disabled) -> out of play when
// the controller takes the stop, or back to waiting when the bus leaves a stop it ignored.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/reflect.h"

namespace platform {
class MeshRenderer;
}

class BusStopAreaScript : public platform::Component {
public:
    platform::Vec2 tolarance{1.f, 1.f};       ///< m, largest offset from the centre: x along world X, y along world Z
    float maxSpeed = 1.f;                     ///< m/s below which a well-placed bus is braked hard
    float areaFriction = 0.f;                 ///< each physics step inside divides the velocity by 1 + this
    float tolaranceAreaFriction = 0.f;        ///< extra divisor (1 + this) once placed and slow
    float angleDifferenceTolarance = 10.f;    ///< degrees the heading may differ from the stop's direction
    bool showOnEnter = false;                 ///< show the area's own mesh while the bus is inside but off centre
    bool debug = true;                        ///< write the diagnostic log lines
    platform::Color entercolor = platform::Color::green();  ///< cube colour when a collider enters
    platform::Color exitcolor = platform::Color::red();     ///< cube colour when a collider leaves
    platform::Handle<platform::MeshRenderer> mr;  ///< the area's own mesh, found at creation
    bool disabled = true;                     ///< detection is off
    bool closed = true;                       ///< not in play: leaving does not re-arm detection
    bool marketEnabled = false;               ///< the marker is shown and bobbing
    float markerEffectDirection = 1.f;        ///< +1 / -1, current direction of the bob
    float markerEffectHeight = 0.25f;         ///< m, amplitude of the bob
    float markerEffectSpeed = 0.5f;           ///< m/s, speed of the bob
    platform::Vec3 markerCurrent;             ///< m, the marker's offset from its rest position
    platform::Handle<platform::GameObject> markerTransform;  ///< the child "BusStopMarker"
    platform::Handle<platform::GameObject> Cube;             ///< the child "Cube"
    bool converted = false;                   ///< the bob just reversed and is still beyond the amplitude

    void awake() override;
    void update() override;
    void onTriggerEnter(platform::Collider& other) override;
    void onTriggerStay(platform::Collider& other) override;
    void onTriggerExit(platform::Collider* other) override;

    /// Puts the stop into play (waiting for the bus, marker shown).
    void Activate();
    /// Takes the stop out of play (not detecting, marker hidden).
    void Deactivate();
    /// Reports a correct stop to the BusStopScript on this object or above it.
    void StopDetected(platform::Collider& col, platform::Vec3 fark);
    void enableMarker();
    void disableMarker();

    static void reflect(platform::Reflect<BusStopAreaScript>& r);

private:
    void setCubeColor(platform::Color c);
};
