#pragma once
// Keeps a sound button's icons equal to the global volume frame by frame: its direct child "open"
// shows while sound is on, every other child while it is off. The menu has two sound buttons (the
// main menu's and the options'); muting with one must not leave the other saying the opposite.
#include "platform/component.h"
#include "platform/reflect.h"

namespace menus {

class SoundIcons : public platform::Component {
public:
    void onEnable() override;
    void update() override;

    static void reflect(platform::Reflect<SoundIcons>&) {}

private:
    void show();
};

}  // namespace menus
