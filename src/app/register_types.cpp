/*
 * Calls the registration functions of the libraries included below in turn, the engine's first and
 * then the game's own, so that a caller needs one call and one header.
 */
#include "app/register_types.h"

// Each library of the engine and the game registers its component types in one function.
#include "platform/physics.h"
#include "platform/vehicle.h"
#include "platform/ui.h"
#include "platform/audio.h"
#include "platform/render.h"
#include "platform/mesh.h"
#include "platform/camera.h"
#include "data/data_types.h"
#include "garage/garage_types.h"
#include "publisher/publisher_types.h"
#include "mission/mission_types.h"
#include "quiz/quiz_types.h"
#include "menus/menu_types.h"
#include "localisation/localisation_types.h"
#include "rewards/rewards_types.h"

namespace app {

// Nothing here finds libraries by itself: a new one needs its header above and its call in this
// list, or this function leaves its component types unregistered.
void registerAllTypes() {
    platform::registerPhysicsTypes();
    platform::registerVehicleTypes();
    platform::registerUiTypes();
    platform::registerAudioTypes();
    platform::registerRenderTypes();
    platform::registerMeshTypes();
    platform::registerCameraTypes();
    playerdata::registerDataTypes();
    garage::registerGarageTypes();
    publisher::registerPublisherTypes();
    mission::registerMissionTypes();
    quiz::registerQuizTypes();
    menus::registerMenuTypes();
    localisation::registerLocalisationTypes();
    rewards::registerRewardTypes();
}

}  // namespace app
