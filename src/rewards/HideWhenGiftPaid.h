#pragma once
// Hides its own object when its scene starts if the one-time gold gift (WarningGift, the flag it
// shares with the rating reward) has been paid: a gift button that can no longer pay is not shown.
#include "platform/component.h"
#include "platform/reflect.h"

class HideWhenGiftPaid : public platform::Component {
public:
    void start() override;

    static void reflect(platform::Reflect<HideWhenGiftPaid>&) {}
};
