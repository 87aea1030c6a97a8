#pragma once
// Shows the player's pearl balance, refreshed every second of game time while its object is active.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"

namespace platform {
class Text;
}

class PearlIndicator : public platform::Component {
public:
    platform::Handle<platform::Text> text;  ///< the Text on this object, taken at start

    void start() override;
    /// Writes the balance with digit groups and at least two digits ("05", "10,000").
    void Tick();

    static void reflect(platform::Reflect<PearlIndicator>& r) { r.op("Tick", &PearlIndicator::Tick); }
};
