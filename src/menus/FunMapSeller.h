#pragma once
// An offer that opens every free-roam map ("FunMap" levels) at once for gold. Bought, it hides its
// own object until the scene is loaded again.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"

class FunMapSeller : public platform::Component {
public:
    platform::Handle<platform::GameObject> nomoney;  ///< not-enough-gold notice
    int price = 0;                                   ///< gold

    /// Not enough gold: shows `nomoney` and changes nothing. Otherwise charges the full price and
    /// opens every free-roam map not open yet, in catalogue order.
    void Buy();

    static void reflect(platform::Reflect<FunMapSeller>& r) {
        r.field("nomoney", &FunMapSeller::nomoney).field("price", &FunMapSeller::price).op("Buy", &FunMapSeller::Buy);
    }
};
