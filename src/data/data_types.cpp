/*
 * Registers the DBManager component and, once per process, a reset hook that empties its static
 * instance handle.
 */
#include "data/data_types.h"

#include "data/DBManager.h"
#include "platform/engine.h"

namespace playerdata {

void registerDataTypes() {
    static const bool once = [] {
        platform::Engine::registerStaticReset([] { DBManager::instance = nullptr; });
        return true;
    }();
    (void)once;
    platform::registerComponent<DBManager>("DBManager");
}

}  // namespace playerdata
