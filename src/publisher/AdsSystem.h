#pragma once
// The in-game advertising interface. Nothing is shown by the game itself (the publisher's host
// does the advertising); the registered system only receives Show and Hide.
#include <string>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"

class AdsSystem : public platform::Component {
public:
    /// The registered advertising system; empty until one registers (the last one wins).
    static platform::Handle<AdsSystem> Instance;

    /// `type` names what to show or hide: "banner", "all".
    virtual void Show(std::string type);
    virtual void Hide(std::string type);

    static void reflect(platform::Reflect<AdsSystem>& r);
};
