/*
 * Fires the enter or exit actions once passes() agrees; enabled is read at each event, so a relay
 * switched off between entry and exit fires no exit actions.
 */
#include "mission/ColliderTrigger.h"

#include "platform/physics.h"

bool ColliderTrigger::passes(const platform::Collider* other) const {
    if (!enabled) return false;
    if (tag.empty()) return true;
    return other && other->gameObject().tag() == tag;
}

void ColliderTrigger::onTriggerEnter(platform::Collider& other) {
    if (passes(&other)) enter.invoke();
}

void ColliderTrigger::onTriggerExit(platform::Collider* other) {
    if (passes(other)) exit.invoke();
}
