/*
 * Resets the shown bus's look first and hides the panel last; without a garage it does nothing.
 */
#include "menus/paint_panel_close.h"

#include "data/Database.h"
#include "garage/Marketing.h"

namespace menus {

void PaintPanelClose::Close() {
    Marketing* garage = marketing.get();
    if (!garage) return;
    // With current bus 2, closing on bus 2 reloads it, while closing on bus 4 calls ShowBus(4).
    if (garage->selectedBusIndex == Database::Instance().CurrentBus()) garage->LoadCurrentBus();
    else garage->ShowBus(garage->selectedBusIndex);
    garage->HideMaterialPanel();
}

void PaintPanelClose::reflect(platform::Reflect<PaintPanelClose>& r) {
    r.field("marketing", &PaintPanelClose::marketing).op("Close", &PaintPanelClose::Close);
}

}  // namespace menus
