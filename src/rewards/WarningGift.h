#pragma once
// A one-time gold gift on a menu button. It shares its guard, fg_vote of the player database, with
// the side panel's rating reward: once either has paid, the other pays nothing.
#include "platform/component.h"
#include "platform/reflect.h"

class WarningGift : public platform::Component {
public:
    int GiftPrice = 0;  ///< gold paid by the gift (no rate)

    void Gift();

    static void reflect(platform::Reflect<WarningGift>& r) {
        r.field("GiftPrice", &WarningGift::GiftPrice).op("Gift", &WarningGift::Gift);
    }
};
