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
    if (!platform::Engine::current().loadScene(1))
        platform::logError("Load", "the scene at position 1 of the build's list cannot be loaded; the game stays here");
}
