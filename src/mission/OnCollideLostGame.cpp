/*
 * Reaches the running level through StartPointScript::activeScript; without one, a contact does
 * nothing.
 */
#include "mission/OnCollideLostGame.h"

#include "mission/StartPointScript.h"

void OnCollideLostGame::onCollisionEnter(const platform::Collision&) {
    if (StartPointScript* sp = StartPointScript::activeScript.get()) sp->Lose();
}
