#pragma once
// Put on the player's bus by the mission controller in levels with lives: the vehicle controller
// reports every collision the bus body enters here, before handling it itself, and the
// controller decides whether it costs a life.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"
#include "platform/vehicle.h"

class StartPointScript;

class LifeScript : public platform::Component, public platform::CollisionListener {
public:
    platform::Handle<StartPointScript> sp;  ///< the controller that owns the bus; set as it adds this

    /// Passes the collision on to the controller. A failure inside the controller (a host call that
    /// cannot be made) is logged here, so the vehicle's own handling of the collision still runs.
    void collide() override;

    static void reflect(platform::Reflect<LifeScript>& r) {
        r.field("sp", &LifeScript::sp).op("collide", &LifeScript::collide);
    }
};
