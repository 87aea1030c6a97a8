#include "menus/Load.h"

#include <exception>
#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "publisher/AdManager.h"

void Load::start() {
    try {
        AdManager::instance().InitData();
    } catch (const std::exception& e) {
        // Without a working host the game still goes on to the menu; only the publisher's
        // services are missing.
        platform::logError("Load", std::string("the publisher bridge did not start: ") + e.what());
    }
    platform::Engine::current().loadScene(1);
}
