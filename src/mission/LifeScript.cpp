/*
 * Forwards a collision to the controller through Engine::guarded, or drops it when the handle is
 * empty.
 */
#include "mission/LifeScript.h"

#include "mission/StartPointScript.h"
#include "platform/engine.h"

void LifeScript::collide() {
    StartPointScript* controller = sp.get();
    if (!controller) return;
    platform::Engine::guarded(this, "collide", [controller] { controller->collide(); });
}
