#include "app/register_types.h"

// Each library of the engine and the game registers its component types in one function.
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
#ifdef HAVE_BG_MESH
#include "platform/mesh.h"
#endif
#ifdef HAVE_BG_CAMERA
#include "platform/camera.h"
#endif
#ifdef HAVE_BG_DATA
#include "data/data_types.h"
#endif
#ifdef HAVE_BG_GARAGE
#include "garage/garage_types.h"
#endif
#ifdef HAVE_BG_PUBLISHER
#include "publisher/publisher_types.h"
#endif
#ifdef HAVE_BG_MISSION
#include "mission/mission_types.h"
#endif
#ifdef HAVE_BG_MENUS
#include "menus/menu_types.h"
#endif
#ifdef HAVE_BG_LOCALISATION
#include "localisation/localisation_types.h"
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
#ifdef HAVE_BG_MESH
    platform::registerMeshTypes();
#endif
#ifdef HAVE_BG_CAMERA
    platform::registerCameraTypes();
#endif
#ifdef HAVE_BG_DATA
    playerdata::registerDataTypes();
#endif
#ifdef HAVE_BG_GARAGE
    garage::registerGarageTypes();
#endif
#ifdef HAVE_BG_PUBLISHER
    publisher::registerPublisherTypes();
#endif
#ifdef HAVE_BG_MISSION
    mission::registerMissionTypes();
#endif
#ifdef HAVE_BG_MENUS
    menus::registerMenuTypes();
#endif
#ifdef HAVE_BG_LOCALISATION
    localisation::registerLocalisationTypes();
#endif
}

}  // namespace app
