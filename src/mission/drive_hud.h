#pragma once
// The driving numbers of the level's HUD: the current stop ("2/3"; on a free-roam map the stops
// served so far), the bus's speed in km/h, the gear it drives in ("D", "R", or "N") and the
// player's gold. Each text is rewritten only when its number changes. The labels beside them are
// authored texts of the scene (the language switch translates them).
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"

namespace platform {
class Text;
}
class StartPointScript;

namespace mission {

class DriveHud : public platform::Component {
public:
    platform::Handle<StartPointScript> sp;   ///< the mission; found in the scene when empty
    platform::Handle<platform::Text> stop;   ///< "2/3"
    platform::Handle<platform::Text> speed;  ///< "23"
    platform::Handle<platform::Text> gear;   ///< "D" / "R" / "N"
    platform::Handle<platform::Text> gold;   ///< the gold balance, "1,250"

    void start() override;
    void update() override;

    static void reflect(platform::Reflect<DriveHud>& r);

private:
    void refresh(StartPointScript& controller);

    int shownStop_ = -1, shownStops_ = -1, shownSpeed_ = -1, shownGear_ = 2, shownGold_ = -1;
    int lastIndex_ = -1, served_ = 0;
};

}  // namespace mission
