// The scenario runner's reach into the platform services that this build links.
#include "app/scenario/play_hooks.h"

#include "platform/engine.h"
#ifdef HAVE_BG_UI
#include "platform/ui.h"
#endif
#ifdef HAVE_BG_AUDIO
#include "platform/audio.h"
#endif

namespace app {

PlayHooks& playHooks() {
    static PlayHooks hooks = [] {
        PlayHooks h;
#ifdef HAVE_BG_UI
        h.tap = [](platform::GameObject& o) { return platform::tap(o); };
        h.press = [](platform::GameObject& o) { return platform::press(o); };
        h.release = [](platform::GameObject& o) { return platform::release(o); };
#endif
#ifdef HAVE_BG_AUDIO
        h.volume = [] { return platform::AudioListener::volume(); };
#endif
        return h;
    }();
    return hooks;
}

}  // namespace app
