/*
 * Polls the global volume and derives each child's state from its name.
 */
#include "menus/sound_icons.h"

#include "platform/audio.h"
#include "platform/object.h"

namespace menus {

void SoundIcons::onEnable() { show(); }

void SoundIcons::update() { show(); }

void SoundIcons::show() {
    const bool on = platform::AudioListener::volume() != 0.f;
    // With sound off, a child not named "open" gives false == false and is shown.
    for (const auto& icon : gameObject().children())
        if (const bool want = (icon->name() == "open") == on; icon->activeSelf() != want) icon->setActive(want);
}

}  // namespace menus
