/*
 * Turns failed catalogue lookups and oversized lists into platform::FieldError, in a form a
 * reflected field can take as its check, as SwatchMarks does for `car`.
 */
#include "menus/catalogue_checks.h"

#include "data/GameConfigs.h"
#include "data/level_catalog.h"
#include "platform/reflect.h"

namespace menus {

void checkLevelName(const std::string& name) {
    // Index 0 is a valid level; only a negative result means the name is unknown.
    if (playerdata::levelIndex(name) < 0) throw platform::FieldError("\"" + name + "\" is not a level of the catalogue");
}

void checkBusName(const std::string& name) {
    if (GameConfigs::GetBusID(name) < 0) throw platform::FieldError("\"" + name + "\" is not a bus of the catalogue");
}

void checkListFits(const std::vector<platform::Handle<platform::GameObject>>& list, size_t tableSize, const char* table) {
    // A shorter list passes: with 5 rows, 5 entries fit and 6 throw.
    if (list.size() > tableSize)
        throw platform::FieldError(std::to_string(list.size()) + " entries, but " + table + " has " +
                                   std::to_string(tableSize) + " rows");
}

}  // namespace menus
