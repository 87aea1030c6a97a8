#include "menus/give_way.h"

#include "platform/object.h"

namespace menus {

void GiveWay::onEnable() { refresh(); }

void GiveWay::lateUpdate() { refresh(); }

void GiveWay::refresh() {
    platform::GameObject* c = control.get();
    if (!c) return;
    bool covered = false;
    for (const auto& panel : panels)
        if (const platform::GameObject* p = panel.get(); p && p->activeInHierarchy()) covered = true;
    if (c->activeSelf() == covered) c->setActive(!covered);
}

void GiveWay::reflect(platform::Reflect<GiveWay>& r) {
    r.field("control", &GiveWay::control).field("panels", &GiveWay::panels);
}

}  // namespace menus
