#pragma once
// Marks a forbidden obstacle: every contact that begins between this object and any body loses
// the running level at once. It keeps no memory of earlier contacts.
#include "platform/component.h"
#include "platform/reflect.h"

class OnCollideLostGame : public platform::Component {
public:
    void onCollisionEnter(const platform::Collision& collision) override;

    static void reflect(platform::Reflect<OnCollideLostGame>&) {}
};
