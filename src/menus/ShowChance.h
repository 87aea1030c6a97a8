#pragma once
// Shows its object's direct children by chance, drawn anew each time its object becomes active:
// shown when `chancePercent` > r, r uniform in the integers 0..99 (0 never shows, 100 always).
#include "platform/component.h"
#include "platform/reflect.h"

class ShowChance : public platform::Component {
public:
    float chancePercent = 50.f;  ///< percent of activations that show the children

    void onEnable() override;

    /// Whether a draw of `r` shows the children.
    bool shows(int r) const { return chancePercent > static_cast<float>(r); }

    static void reflect(platform::Reflect<ShowChance>& r) { r.field("chancePercent", &ShowChance::chancePercent); }
};
