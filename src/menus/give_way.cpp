/*
 * Decides anew on activation and in every lateUpdate, with putAway_ carrying the memory between
 * frames: it fills while a panel is up and is emptied when none is.
 */
#include "menus/give_way.h"

#include "platform/object.h"

namespace menus {

void GiveWay::onEnable() { refresh(); }

void GiveWay::lateUpdate() { refresh(); }

void GiveWay::refresh() {
    bool covered = false;
    for (const auto& panel : panels)
        if (const platform::GameObject* p = panel.get(); p && p->activeInHierarchy()) covered = true;
    if (covered) {
        for (const auto& control : controls) {
            platform::GameObject* c = control.get();
            // Skipping a control that is already down keeps it out of putAway_, so the restore
            // below cannot show something another component hid.
            if (!c || !c->activeSelf()) continue;
            c->setActive(false);
            putAway_.push_back(control);
        }
        return;
    }
    for (const auto& control : putAway_)
        if (platform::GameObject* c = control.get()) c->setActive(true);
    putAway_.clear();
}

void GiveWay::reflect(platform::Reflect<GiveWay>& r) {
    r.field("controls", &GiveWay::controls).field("panels", &GiveWay::panels);
}

}  // namespace menus
