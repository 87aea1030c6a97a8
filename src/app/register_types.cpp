#include "app/register_types.h"

#ifdef HAVE_BG_PHYSICS
#include "platform/physics.h"
#endif
#ifdef HAVE_BG_VEHICLE
#include "platform/vehicle.h"
#endif
#ifdef HAVE_BG_UI
#include "platform/ui.h"
#endif
#ifdef HAVE_BG_AUDIO
#include "platform/audio.h"
#endif
#ifdef HAVE_BG_RENDER
#include "platform/render.h"
#endif

namespace app {

void registerAllTypes() {
#ifdef HAVE_BG_PHYSICS
    platform::registerPhysicsTypes();
#endif
#ifdef HAVE_BG_VEHICLE
    platform::registerVehicleTypes();
#endif
#ifdef HAVE_BG_UI
    platform::registerUiTypes();
#endif
#ifdef HAVE_BG_AUDIO
    platform::registerAudioTypes();
#endif
#ifdef HAVE_BG_RENDER
    platform::registerRenderTypes();
#endif
}

}  // namespace app
