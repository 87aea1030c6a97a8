#pragma once
// The conditional displays show or hide the direct children of their own object.
#include <vector>

#include "platform/handle.h"
#include "platform/object.h"

namespace menus {

/// Sets every direct child of `parent` active exactly when `show`; `parent` keeps its own state.
void setChildrenActive(platform::GameObject& parent, bool show);

/// Shows entry `index` of `marks` and hides every other (all of them for an index outside).
void showOnlyMark(const std::vector<platform::Handle<platform::GameObject>>& marks, int index);

}  // namespace menus
