#pragma once
// One stop of a level's sequence: links the stop object to the mission controller that owns it and
// to the detection area below it, and passes the area's detections on to the controller.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"

class BusStopAreaScript;

class BusStopScript : public platform::Component {
public:
    platform::Handle<platform::GameObject> startPoint;  ///< the controller's object; set at level start
    bool enabled = true;                                 ///< detections here reach the controller (not the component switch)
    int id = 0;                                          ///< index in the controller's busStops; set at level start
    platform::Handle<BusStopAreaScript> area;            ///< the detection area on this object or below it

    /// The first activation of the stop object: finds the area and takes it out of play.
    void awake() override;

    /// Called by the area on a correct stop: hands it to the controller unless `enabled` is off.
    void StopDetected(BusStopAreaScript& detectedBy);

    static void reflect(platform::Reflect<BusStopScript>& r) {
        r.field("startPoint", &BusStopScript::startPoint)
            .field("enabled", &BusStopScript::enabled)
            .field("id", &BusStopScript::id)
            .field("area", &BusStopScript::area);
    }
};
