/*
 * Scales the turn by unscaled frame time, so 90 degrees per second over a 0.02 s frame gives 1.8
 * degrees.
 */
#include "mission/Rotator.h"

#include "platform/object.h"
#include "platform/time.h"

void Rotator::awake() { myTransform = &gameObject(); }

void Rotator::update() {
    platform::GameObject* self = myTransform.get();
    if (!self) return;
    self->transform().rotate(rotationAxis, rotataionSpeed * platform::Time::unscaledDeltaTime(), platform::Space::Self);
}
