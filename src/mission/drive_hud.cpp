/*
 * Polls the mission, the bus and the gold balance on every update and writes a label only when its
 * value differs from the one last shown, which avoids rebuilding text each frame. The last shown
 * values are stored only when the label exists, so a missing label does not count as up to date.
 */
#include "mission/drive_hud.h"

#include <cmath>
#include <string>

#include "data/Database.h"
#include "mission/StartPointScript.h"
#include "mission/number_text.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "platform/vehicle.h"

namespace mission {

void DriveHud::start() {
    if (!sp) sp = platform::Engine::current().findObjectOfType<StartPointScript>();
    if (StartPointScript* controller = sp.get()) refresh(*controller);
}

void DriveHud::update() {
    if (StartPointScript* controller = sp.get()) refresh(*controller);
}

void DriveHud::refresh(StartPointScript& controller) {
    const int stops = static_cast<int>(controller.busStops.size());
    if (controller.isFreeMap) {
        // On a free-roam map busStopIndex is a drawn index and not progress, so changes of it are
        // counted instead. The first pass has no earlier index and only records one.
        if (lastIndex_ >= 0 && controller.busStopIndex != lastIndex_) ++served_;
        lastIndex_ = controller.busStopIndex;
    }
    const int number = controller.isFreeMap ? served_ : controller.busStopIndex + 1;
    if (platform::Text* t = stop.get(); t && (number != shownStop_ || stops != shownStops_)) {
        shownStop_ = number;
        shownStops_ = stops;
        t->text = controller.isFreeMap ? std::to_string(number) : std::to_string(number) + "/" + std::to_string(stops);
    }

    const platform::GameObject* bus = controller.bus.get();
    const auto* vehicle = bus ? bus->getComponent<platform::VehicleController>() : nullptr;
    // Converts m/s to km/h without the sign, so reversing at -2.5 m/s reads 9.
    const int kmh = vehicle ? static_cast<int>(std::lround(std::fabs(vehicle->forwardSpeed()) * 3.6f)) : 0;
    if (platform::Text* t = speed.get(); t && kmh != shownSpeed_) {
        shownSpeed_ = kmh;
        t->text = std::to_string(kmh);
    }
    // Until there is a bus with a vehicle controller, the gear reads "D" and the speed 0.
    const int dir = vehicle ? vehicle->direction() : 1;
    if (platform::Text* t = gear.get(); t && dir != shownGear_) {
        shownGear_ = dir;
        t->text = dir > 0 ? "D" : dir < 0 ? "R" : "N";
    }
    if (platform::Text* t = gold.get()) {
        const int g = Database::Instance().Gold();
        if (g != shownGold_) {
            shownGold_ = g;
            t->text = groupedNumber(g);
        }
    }
}

void DriveHud::reflect(platform::Reflect<DriveHud>& r) {
    r.field("sp", &DriveHud::sp)
        .field("stop", &DriveHud::stop)
        .field("speed", &DriveHud::speed)
        .field("gear", &DriveHud::gear)
        .field("gold", &DriveHud::gold);
}

}  // namespace mission
