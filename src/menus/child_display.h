#pragma once
// The conditional displays show or hide the direct children of their own object.
#include "platform/object.h"

namespace menus {

/// Sets every direct child of `parent` active exactly when `show`; `parent` keeps its own state.
void setChildrenActive(platform::GameObject& parent, bool show);

}  // namespace menus
