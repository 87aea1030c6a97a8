/*
 * Trigger callbacks do the detection, while update() only animates the marker; they share
 * disabled, closed and marketEnabled. onTriggerStay() takes the bus through successive gates
 * (inside, centred, aligned and slow, at rest), and a later gate is reached only in a step that
 * passes the earlier ones. The last gate sets disabled and reports through the BusStopScript,
 * whose controller may call Deactivate() before that call returns. markerCurrent records how far
 * the bob has moved the marker, so that hiding or re-showing it can undo exactly that much.
 */
#include "mission/BusStopAreaScript.h"

#include <cmath>
#include <string>

#include "mission/BusStopScript.h"
#include "mission/number_text.h"
#include "mission/stop_fit.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/time.h"

using platform::Vec3;

namespace {
constexpr const char* kTag = "BusStopAreaScript";
constexpr const char* kPlayerTag = "Player";
constexpr float kAtRestSpeed = 0.001f;  ///< m/s below which the bus counts as standing
}  // namespace

void BusStopAreaScript::awake() {
    markerTransform = gameObject().findChild("BusStopMarker");
    Cube = gameObject().findChild("Cube");
    mr = getComponent<platform::MeshRenderer>();
    // Any collider that enters tints the cube, another trigger volume too.
    for (platform::Collider* c : gameObject().getComponents<platform::Collider>())
        if (c->isTrigger) c->setHearsTriggers(true);
    disabled = true;
    closed = true;
    disableMarker();
}

// Both flags must be cleared: with closed left set, detection would run but a bus leaving the
// volume would not re-arm it.
void BusStopAreaScript::Activate() {
    disabled = false;
    closed = false;
    enableMarker();
}

void BusStopAreaScript::Deactivate() {
    disabled = true;
    closed = true;
    disableMarker();
}

void BusStopAreaScript::enableMarker() {
    // Showing an already shown marker first returns it to rest, so repeated calls never let it drift.
    platform::GameObject* marker = markerTransform.get();
    if (marketEnabled && marker) marker->transform().translate(-markerCurrent, platform::Space::World);
    markerCurrent = Vec3::zero();
    marketEnabled = true;
    if (marker) marker->setActive(true);
}

void BusStopAreaScript::disableMarker() {
    // markerCurrent keeps its value after hiding, so without this guard a second call, such as
    // onTriggerStay() makes on each step, would subtract the offset again and push the marker off
    // its rest position.
    if (!marketEnabled) return;
    marketEnabled = false;
    if (platform::GameObject* marker = markerTransform.get()) {
        marker->transform().translate(-markerCurrent, platform::Space::World);
        marker->setActive(false);
    }
}

void BusStopAreaScript::update() {
    if (!marketEnabled) return;
    Vec3 step = Vec3::up() * (platform::Time::deltaTime() * markerEffectDirection * markerEffectSpeed);
    markerCurrent += step;
    if (platform::GameObject* marker = markerTransform.get()) marker->transform().translate(step, platform::Space::World);
    // The length has no sign, so the marker turns at both ends: with height 0.25 and speed 0.5 it
    // rises for about half a second, then sinks through rest to 0.25 below.
    if (markerCurrent.length() > markerEffectHeight) {
        // One reversal per overshoot: after reaching 0.26, a shorter next step may only bring it
        // back to 0.255, still beyond 0.25, and a second flip would send it outwards again.
        if (!converted) {
            converted = true;
            markerEffectDirection = -markerEffectDirection;
        }
    } else {
        converted = false;
    }
}

void BusStopAreaScript::setCubeColor(platform::Color c) {
    platform::GameObject* cube = Cube.get();
    if (!cube) return;
    auto* renderer = cube->getComponent<platform::MeshRenderer>();
    if (!renderer) return;
    if (platform::Material* m = renderer->material()) {
        m->color = c;
    } else {
        platform::Material tinted;
        tinted.color = c;
        renderer->setMaterial(tinted);
    }
}

void BusStopAreaScript::onTriggerEnter(platform::Collider&) { setCubeColor(entercolor); }

void BusStopAreaScript::onTriggerExit(platform::Collider* other) {
    // The tint comes before the tag check, so a null collider still recolours the cube but cannot
    // re-arm the stop.
    setCubeColor(exitcolor);
    // Leaving re-arms a stop that is still in play (the bus stood in it while it was not the current one).
    if (other && other->gameObject().compareTag(kPlayerTag) && !closed) {
        disabled = false;
        enableMarker();
    }
}

void BusStopAreaScript::onTriggerStay(platform::Collider& other) {
    if (disabled || !other.gameObject().compareTag(kPlayerTag)) return;
    disableMarker();

    // The offset is taken along world axes, so turning the area does not turn the tolerance box;
    // height is not checked.
    Vec3 d = other.gameObject().transform().position() - transform().position();
    auto* body = other.gameObject().getComponentInParent<platform::Rigidbody>();
    if (!body) return;
    // With areaFriction 0.25, a bus at 5 m/s drops to 4 in one physics step and to 3.2 in the
    // next, if nothing else drives it.
    Vec3 v = body->velocity() / (1.f + areaFriction);
    body->setVelocity(v);
    if (debug) platform::log(kTag, "Fark : " + mission::floatText(d.x) + "," + mission::floatText(d.z));

    if (!(std::fabs(d.x) < tolarance.x && std::fabs(d.z) < tolarance.y)) {
        if (platform::MeshRenderer* mesh = mr.get()) mesh->visible = showOnEnter;
        return;
    }

    // Heading of the bus relative to the stop's direction (the area's heading turned by 90 degrees).
    float a = mission::headingDifference(body->gameObject().transform().eulerAngles().y, transform().eulerAngles().y);

    // Measured after this step's area braking, so maxSpeed is compared with the reduced speed.
    float speed = v.length();
    if (debug) platform::log(kTag, "INAREA Speed : " + mission::floatText(speed));
    bool aligned = mission::isAligned(a, angleDifferenceTolarance);
    if (debug) platform::log(kTag, std::string("INAREA Angle : ") + mission::boolText(aligned) + " A:" + mission::floatText(a));
    if (!(aligned && speed < maxSpeed)) return;

    // The two divisors compound: with 0.25 and 1, a bus at 1 m/s goes to 0.8 and then to 0.4
    // within one step.
    body->setVelocity(v / (1.f + tolaranceAreaFriction));
    // Division alone only approaches zero, so a threshold is needed to end the stop; speed is
    // still the value before the harder braking.
    if (speed < kAtRestSpeed) {
        body->setVelocity(Vec3::zero());
        // Set before the report, so that whatever the controller does to this area during the call
        // stands, and later steps return at the top instead of reporting again.
        disabled = true;
        StopDetected(other, d);
    }
}

void BusStopAreaScript::StopDetected(platform::Collider&, Vec3) {
    if (BusStopScript* stop = getComponentInParent<BusStopScript>()) stop->StopDetected(*this);
}

void BusStopAreaScript::reflect(platform::Reflect<BusStopAreaScript>& r) {
    // The handles mr, markerTransform and Cube are not registered, since awake() looks them up.
    r.field("tolarance", &BusStopAreaScript::tolarance)
        .field("maxSpeed", &BusStopAreaScript::maxSpeed)
        .field("areaFriction", &BusStopAreaScript::areaFriction)
        .field("tolaranceAreaFriction", &BusStopAreaScript::tolaranceAreaFriction)
        .field("angleDifferenceTolarance", &BusStopAreaScript::angleDifferenceTolarance)
        .field("showOnEnter", &BusStopAreaScript::showOnEnter)
        .field("debug", &BusStopAreaScript::debug)
        .field("entercolor", &BusStopAreaScript::entercolor)
        .field("exitcolor", &BusStopAreaScript::exitcolor)
        .field("disabled", &BusStopAreaScript::disabled)
        .field("closed", &BusStopAreaScript::closed)
        .field("marketEnabled", &BusStopAreaScript::marketEnabled)
        .field("markerEffectDirection", &BusStopAreaScript::markerEffectDirection)
        .field("markerEffectHeight", &BusStopAreaScript::markerEffectHeight)
        .field("markerEffectSpeed", &BusStopAreaScript::markerEffectSpeed)
        .field("markerCurrent", &BusStopAreaScript::markerCurrent)
        .field("converted", &BusStopAreaScript::converted)
        .op("Activate", &BusStopAreaScript::Activate)
        .op("Deactivate", &BusStopAreaScript::Deactivate);
}
