#pragma once
// Menu buttons that open the host's service pages through the bridge.
#include "platform/component.h"
#include "platform/reflect.h"

class Qudao : public platform::Component {
public:
    void KeFuButton();
    void MoreButton();
    void YinsiButton();

    static void reflect(platform::Reflect<Qudao>& r);
};
