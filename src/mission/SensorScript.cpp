#include "mission/SensorScript.h"

#include "data/Database.h"
#include "platform/object.h"
#include "platform/physics.h"

void SensorScript::start() {
    myCol = getComponent<platform::Collider>();
    // A trigger volume that leaves the sensor is heard too (its stays are ignored).
    if (platform::Collider* c = myCol.get()) c->setHearsTriggers(true);
    // Start every band paused, so that a resume later continues a sound already running.
    for (auto& band : levels) {
        if (platform::AudioSource* as = band.AS.get()) {
            as->Play();
            as->Pause();
        }
    }
}

int SensorScript::selectBand(float ratio) const {
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i].rate > ratio) return static_cast<int>(i);
    return -1;
}

void SensorScript::update() {
    platform::Collider* body = carCollider.get();
    platform::Collider* obstacle = col.get();
    if (!body || !obstacle) return;

    point = obstacle->bounds().closestPoint(transform().position());
    collidePoint = body->bounds().closestPoint(point);
    distance = platform::distance(point, collidePoint);
    // A gap of exactly 0 means the obstacle's point lies inside the body's box: treat it as far.
    float ratio = distance / maxdistance;
    if (ratio == 0.f) ratio = 2.f;

    int selected = selectBand(ratio);
    for (auto& band : levels)
        if (platform::AudioSource* as = band.AS.get()) as->Pause();
    if (selected < 0 || !colliding || mute || !Database::Instance().Sensor()) return;
    if (platform::AudioSource* as = levels[static_cast<size_t>(selected)].AS.get()) as->UnPause();
}

void SensorScript::onTriggerStay(platform::Collider& other) {
    if (other.isTrigger) return;
    col = &other;
    colliding = true;
}

void SensorScript::onTriggerExit(platform::Collider*) { colliding = false; }

void SensorScript::reflect(platform::Reflect<SensorScript>& r) {
    r.field("carCollider", &SensorScript::carCollider)
        .field("levels", &SensorScript::levels)
        .field("distance", &SensorScript::distance)
        .field("maxdistance", &SensorScript::maxdistance)
        .field("point", &SensorScript::point)
        .field("collidePoint", &SensorScript::collidePoint)
        .field("mute", &SensorScript::mute)
        .field("colliding", &SensorScript::colliding);
}
