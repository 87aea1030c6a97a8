// The scenario runner's reach into the platform services that this build links.
#include "app/scenario/play_hooks.h"

namespace app {

PlayHooks& playHooks() {
    static PlayHooks hooks = [] {
        PlayHooks h;
        return h;
    }();
    return hooks;
}

}  // namespace app
