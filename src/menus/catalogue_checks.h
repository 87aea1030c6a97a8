#pragma once
// Checks of configured names and lists against the catalogue, for the menu components' scene
// fields: a level button for a level the catalogue does not have is a mistake in the scene, refused
// when the scene loads rather than found when a player taps it.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/object.h"

namespace menus {

/// Throws platform::FieldError unless `name` is a level of the catalogue.
void checkLevelName(const std::string& name);
/// Throws platform::FieldError unless `name` is a bus of the catalogue.
void checkBusName(const std::string& name);
/// Throws platform::FieldError when `list` has more entries than the table of `tableSize` rows
/// named `table` that its entries belong to.
void checkListFits(const std::vector<platform::Handle<platform::GameObject>>& list, size_t tableSize, const char* table);

}  // namespace menus
