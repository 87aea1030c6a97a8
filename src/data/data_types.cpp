#include "data/data_types.h"

#include "data/DBManager.h"
#include "platform/engine.h"

void registerDataTypes() {
    static const bool once = [] {
        platform::Engine::registerStaticReset([] { DBManager::instance = nullptr; });
        return true;
    }();
    (void)once;
    platform::registerComponent<DBManager>("DBManager");
}
