#pragma once
// The Close control of the garage's paint-and-livery panel. Closing puts the shown bus back in
// its own look (the current bus in the look the player drives it in, any other owned bus in its
// factory paint), so a paint tried on and not bought does not stay on it; that also brings back
// the Paint and Livery controls the panel had hidden. The showroom stays on the bus it was
// showing.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"

class Marketing;

namespace menus {

class PaintPanelClose : public platform::Component {
public:
    platform::Handle<Marketing> marketing;  ///< the garage

    void Close();

    static void reflect(platform::Reflect<PaintPanelClose>& r);
};

}  // namespace menus
