#include "menus/child_display.h"

namespace menus {

void setChildrenActive(platform::GameObject& parent, bool show) {
    // A copy: activating a child runs its hooks, which may add objects.
    auto children = parent.children();
    for (const auto& child : children) child->setActive(show);
}

}  // namespace menus
