#pragma once
// Puts its own object away for good once a result panel of the level opens: a hint about driving
// has nothing to say over "Level complete" (nor after a continue).
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"

namespace menus {

class HideUnderResult : public platform::Component {
public:
    platform::Handle<platform::GameObject> results;  ///< the result canvas of the level

    void update() override;

    static void reflect(platform::Reflect<HideUnderResult>& r) { r.field("results", &HideUnderResult::results); }
};

}  // namespace menus
