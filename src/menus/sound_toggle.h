#pragma once
// The sound button of the menus: the global volume is the whole sound state (nothing is stored).
// The button's direct child "open" shows that sound is on; every other child shows it is off.
#include "platform/object.h"

namespace menus {

/// Sound on (any volume but 0): off, with the off icons. Sound off: volume 1, with "open".
void toggleMute(platform::GameObject* ses);

}  // namespace menus
