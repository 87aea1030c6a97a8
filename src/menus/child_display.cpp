#include "menus/child_display.h"

namespace menus {

void setChildrenActive(platform::GameObject& parent, bool show) {
    // A copy: activating a child runs its hooks, which may add objects.
    auto children = parent.children();
    for (const auto& child : children) child->setActive(show);
}

void showOnlyMark(const std::vector<platform::Handle<platform::GameObject>>& marks, int index) {
    for (size_t i = 0; i < marks.size(); ++i) {
        platform::GameObject* m = marks[i].get();
        const bool on = static_cast<int>(i) == index;
        if (m && m->activeSelf() != on) m->setActive(on);
    }
}

}  // namespace menus
