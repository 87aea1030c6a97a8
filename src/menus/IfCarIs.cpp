/*
 * Each frame turns the garage's selected index into a catalogue name and shows the children when
 * that name equals `car`. A missing garage counts as index -1, so one range test covers both
 * failures.
 */
#include "menus/IfCarIs.h"

#include "data/GameConfigs.h"
#include "menus/child_display.h"
#include "platform/log.h"

void IfCarIs::update() {
    const Marketing* garage = marketing.get();
    const int shown = garage ? garage->selectedBusIndex : -1;
    if (shown < 0 || shown >= static_cast<int>(GameConfigs::Busses.size())) {
        if (!complained_) {
            complained_ = true;
            platform::logWarning("IfCarIs", gameObject().path() + ": " +
                                                (garage ? "the garage shows bus " + std::to_string(shown) + ", outside the catalogue"
                                                        : std::string("field marketing: no garage")) +
                                                "; hiding the children");
        }
        menus::setChildrenActive(gameObject(), false);
        return;
    }
    // A valid index rearms the warning, so a later failure is logged once more.
    complained_ = false;
    menus::setChildrenActive(gameObject(), GameConfigs::Busses[static_cast<size_t>(shown)] == car);
}
