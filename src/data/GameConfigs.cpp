#include "data/GameConfigs.h"

#include <span>

namespace {

/// First index of `name` in `table`, or -1 (the tables hold no duplicates).
int indexOf(std::span<const std::string_view> table, std::string_view name) {
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i] == name) return static_cast<int>(i);
    return -1;
}

}  // namespace

int GameConfigs::GetBusID(std::string_view name) { return indexOf(Busses, name); }
int GameConfigs::GetLevelID(std::string_view name) { return indexOf(Levels, name); }
int GameConfigs::GetFreeMapID(std::string_view name) { return indexOf(FreeMaps, name); }
