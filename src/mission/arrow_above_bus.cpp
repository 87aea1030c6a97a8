/*
 * Places the arrow at the bus's position plus a fixed height on every late update, using handles
 * filled once at start.
 */
#include "mission/arrow_above_bus.h"

#include "mission/StartPointScript.h"
#include "platform/engine.h"
#include "platform/object.h"

namespace mission {

void ArrowAboveBus::start() {
    if (!sp) sp = platform::Engine::current().findObjectOfType<StartPointScript>();
    if (!arrow) arrow = gameObject().findChild("arrow");
}

void ArrowAboveBus::lateUpdate() {
    // The bus is looked up through the controller each frame; until there is one, the arrow stays
    // where it is.
    const StartPointScript* c = sp.get();
    const platform::GameObject* bus = c ? c->bus.get() : nullptr;
    platform::GameObject* a = arrow.get();
    if (bus && a) a->transform().setPosition(bus->transform().position() + platform::Vec3::up() * height);
}

void ArrowAboveBus::reflect(platform::Reflect<ArrowAboveBus>& r) {
    r.field("sp", &ArrowAboveBus::sp).field("arrow", &ArrowAboveBus::arrow).field("height", &ArrowAboveBus::height);
}

}  // namespace mission
