#pragma once
// The garage of the menu scene. What exists so far is what the rest of the menu relies on: the
// index of the bus on the showroom platform (the conditional displays follow it) and the balance
// texts that purchases elsewhere in the menu refresh.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"
#include "platform/ui.h"

class Marketing : public platform::Component {
public:
    int selectedBusIndex = 0;                 ///< index into GameConfigs::Busses of the shown bus
    platform::Handle<platform::Text> GoldText;   ///< gold balance, "{0:0,0}"
    platform::Handle<platform::Text> TGoldText;  ///< pearl balance, plain digits

    /// Rewrites both balance texts from the database.
    void UpdateGoldText();

    static void reflect(platform::Reflect<Marketing>& r) {
        r.field("selectedBusIndex", &Marketing::selectedBusIndex)
            .field("GoldText", &Marketing::GoldText)
            .field("TGoldText", &Marketing::TGoldText)
            .op("UpdateGoldText", &Marketing::UpdateGoldText);
    }
};
