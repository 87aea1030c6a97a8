#include "menus/LevelSelector.h"

#include <string>

#include "data/Database.h"
#include "data/level_catalog.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/object.h"

namespace {
constexpr std::string_view kSharedPlaceTag = "mekan";
}

bool LevelSelector::belongsTo(std::string_view childName, std::string_view tag, std::string_view level) {
    if (tag != kSharedPlaceTag) return childName == level;
    // A shared place lists its levels separated by commas; parts are compared exactly, so
    // "5, 7" (with a blank) does not list "7".
    size_t from = 0;
    while (true) {
        size_t comma = childName.find(',', from);
        std::string_view part = childName.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
        if (part == level) return true;
        if (comma == std::string_view::npos) return false;
        from = comma + 1;
    }
}

void LevelSelector::start() {
    const std::string level = playerdata::loadingLevel();
    // Copy the list: activating a level's content runs its hooks, which may add objects.
    auto children = gameObject().children();
    for (const auto& child : children) {
        if (child->tag() == kSharedPlaceTag) child->setActive(false);
        child->setActive(belongsTo(child->name(), child->tag(), level));
    }
    Database& db = Database::Instance();
    db.QualityLevel(db.QualityLevel());
    platform::log("LevelSelector", "Level Selector Ended");
}
