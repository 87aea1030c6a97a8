/*
 * Flips the global volume between 0 and 1 and sets the icons to match the new state.
 */
#include "menus/sound_toggle.h"

#include "platform/audio.h"

namespace menus {

void toggleMute(platform::GameObject* ses) {
    const bool wasOn = platform::AudioListener::volume() != 0.f;
    if (ses) {
        auto children = ses->children();
        // wasOn is the state before the flip, hence != here.
        for (const auto& icon : children) icon->setActive((icon->name() == "open") != wasOn);
    }
    platform::AudioListener::setVolume(wasOn ? 0.f : 1.f);
}

}  // namespace menus
