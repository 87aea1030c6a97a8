#pragma once
// Shows its object's direct children while the garage shows one bus (the bus on the showroom
// platform, not the current bus), checked every frame so that browsing changes it at once.
// Without a garage, or while the garage's index is outside the catalogue, the children are hidden
// and one line is logged.
#include <string>

#include "garage/Marketing.h"
#include "menus/catalogue_checks.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"

class IfCarIs : public platform::Component {
public:
    platform::Handle<Marketing> marketing;  ///< the garage of the menu scene
    std::string car;                        ///< a bus of the catalogue

    void update() override;

    static void reflect(platform::Reflect<IfCarIs>& r) {
        r.field("marketing", &IfCarIs::marketing).field("car", &IfCarIs::car, menus::checkBusName);
    }

private:
    bool complained_ = false;  ///< the missing garage or bad index has been logged
};
