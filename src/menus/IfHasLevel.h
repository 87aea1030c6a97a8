#pragma once
// Shows its object's direct children while a level is open (or, with `hasNot`, while it is not),
// decided each time its object becomes active.
#include <string>

#include "menus/catalogue_checks.h"
#include "platform/component.h"
#include "platform/reflect.h"

class IfHasLevel : public platform::Component {
public:
    bool hasNot = false;  ///< show while the level is NOT open
    std::string level;    ///< a level of the catalogue

    void onEnable() override;

    static void reflect(platform::Reflect<IfHasLevel>& r) {
        r.field("hasNot", &IfHasLevel::hasNot).field("level", &IfHasLevel::level, menus::checkLevelName);
    }
};
