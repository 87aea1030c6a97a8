#pragma once
// The remaining-time display of a timed level, as minutes and seconds ("10:05"). Refreshes every
// second of game time from the mission controller's ending time and hides its object for good
// the first time the time is up (a level without a limit hides it at the first refresh).
#include <string>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"

namespace platform {
class Text;
}
class StartPointScript;

class TimeIndicator : public platform::Component {
public:
    platform::Handle<platform::Text> text;   ///< where the remaining time is written
    platform::Handle<StartPointScript> sp;   ///< the mission controller; found at the first refresh

    void start() override;

    /// "m:ss" for a positive remaining time: whole seconds, truncated (605.7 -> "10:05", 0.4 -> "0:00").
    static std::string format(float remainingSeconds);

    static void reflect(platform::Reflect<TimeIndicator>& r);

private:
    void refresh();
};
