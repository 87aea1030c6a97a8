#pragma once

namespace playerdata {

/// Registers the player-data components (DBManager) and the resets of the player-data statics.
void registerDataTypes();

}  // namespace playerdata
