#pragma once
// The marks on one paint or livery swatch of the garage's paint panel, kept up to date every
// frame while the swatch shows (so a purchase or a tap marks at once):
//   worn    the showroom bus wears this look now
//   owned   the player owns this look of this bus
//   inUse   the current bus is this bus and this is its stored look (what it drives in)
// Each mark is an object of the swatch that is shown or hidden; any may be left empty.
#include <string>

#include "garage/Marketing.h"
#include "menus/catalogue_checks.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"

namespace menus {

class SwatchMarks : public platform::Component {
public:
    platform::Handle<Marketing> marketing;  ///< the garage of the menu scene
    std::string car;                        ///< the bus whose look this is (a bus of the catalogue)
    bool isTexture = false;                 ///< a livery (else a paint)
    int index = 0;                          ///< its place in the bus's paints or liveries
    platform::Handle<platform::GameObject> worn;
    platform::Handle<platform::GameObject> owned;
    platform::Handle<platform::GameObject> inUse;

    void onEnable() override;
    void update() override;

    static void reflect(platform::Reflect<SwatchMarks>& r) {
        r.field("marketing", &SwatchMarks::marketing)
            .field("car", &SwatchMarks::car, checkBusName)
            .field("isTexture", &SwatchMarks::isTexture)
            .field("index", &SwatchMarks::index)
            .field("worn", &SwatchMarks::worn)
            .field("owned", &SwatchMarks::owned)
            .field("inUse", &SwatchMarks::inUse);
    }

private:
    void show();
};

}  // namespace menus
