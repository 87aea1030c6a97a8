#pragma once
// The analytics hook of a screen. The game sends no analytics: its steps do nothing.
#include <string>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"

class GAScreen : public platform::Component {
private:
    platform::Handle<platform::Component> ga;  ///< the analytics tracker; none in this game

public:
    std::string screen;             ///< screen name reported to analytics
    bool sendLoadingLevel = false;  ///< also report the level being loaded

    void init() {}
    void onEnable() override {}

    static void reflect(platform::Reflect<GAScreen>& r);
};
