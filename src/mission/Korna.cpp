/*
 * Looks the sound up once in start() and drives it from pointer events; without an AudioSource a
 * press does nothing.
 */
#include "mission/Korna.h"

#include "platform/audio.h"
#include "platform/object.h"

void Korna::start() { ses = getComponent<platform::AudioSource>(); }

void Korna::onPointerDown(const platform::PointerEvent&) {
    if (platform::AudioSource* s = ses.get()) s->Play();
}

void Korna::onPointerUp(const platform::PointerEvent&) {
    if (platform::AudioSource* s = ses.get()) s->Stop();
}
