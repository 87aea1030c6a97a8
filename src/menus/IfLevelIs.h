#pragma once
// Shows its object's direct children in one level (or, with `isNot`, in every level but that one):
// the stored "LoadingLevel" is compared each time its object becomes active.
#include <string>

#include "menus/catalogue_checks.h"
#include "platform/component.h"
#include "platform/reflect.h"

class IfLevelIs : public platform::Component {
public:
    bool isNot = false;  ///< show in every level but `level`
    std::string level;   ///< a level of the catalogue

    void onEnable() override;

    static void reflect(platform::Reflect<IfLevelIs>& r) {
        r.field("isNot", &IfLevelIs::isNot).field("level", &IfLevelIs::level, menus::checkLevelName);
    }
};
