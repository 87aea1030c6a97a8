#pragma once
// The component of the game's very first scene: wakes the publisher bridge (its first use creates
// the persistent "AndroidObj" and asks the host for its package check), then loads the scene at
// position 1 of the build's scene list.
#include "platform/component.h"
#include "platform/reflect.h"

class Load : public platform::Component {
public:
    void start() override;

    static void reflect(platform::Reflect<Load>&) {}
};
