/*
 * Copies the page's own active flag to the mark, on activation and in every update.
 */
#include "menus/tab_mark.h"

#include "platform/object.h"

namespace menus {

void TabMark::onEnable() { refresh(); }

void TabMark::update() { refresh(); }

void TabMark::refresh() {
    platform::GameObject* m = mark.get();
    if (!m) return;
    const platform::GameObject* p = page.get();
    // An empty `page` counts as closed. activeSelf ignores parents, so an open page under a hidden
    // parent still counts as open.
    const bool open = p && p->activeSelf();
    if (m->activeSelf() != open) m->setActive(open);
}

void TabMark::reflect(platform::Reflect<TabMark>& r) {
    r.field("page", &TabMark::page).field("mark", &TabMark::mark);
}

}  // namespace menus
