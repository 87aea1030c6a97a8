/*
 * A chain of delayed calls turns the controller's ending time into text; each refresh schedules
 * the next, so a return before that ends the display.
 */
#include "mission/TimeIndicator.h"

#include "mission/StartPointScript.h"
#include "platform/engine.h"
#include "platform/time.h"
#include "platform/ui.h"

void TimeIndicator::start() {
    invoke([this] { refresh(); }, 1.f);
}

std::string TimeIndicator::format(float remainingSeconds) {
    int s = static_cast<int>(remainingSeconds);
    int minutes = s / 60;
    // Single-digit seconds get a leading zero: 65.9 truncates to 65, giving 1 and 5, hence "1:05".
    int seconds = s % 60;
    return std::to_string(minutes) + (seconds < 10 ? ":0" : ":") + std::to_string(seconds);
}

void TimeIndicator::refresh() {
    if (!sp) sp = platform::Engine::current().findObjectOfType<StartPointScript>();
    StartPointScript* controller = sp.get();
    if (!controller) return;  // no mission in this scene: nothing to show, nothing more to schedule
    // Read anew on each refresh, so a changed endingTime shows within a second.
    float remaining = controller->endingTime - platform::Time::time();
    if (remaining <= 0.f) {
        gameObject().setActive(false);
        return;
    }
    if (platform::Text* t = text.get()) t->text = format(remaining);
    invoke([this] { refresh(); }, 1.f);
}

void TimeIndicator::reflect(platform::Reflect<TimeIndicator>& r) {
    r.field("text", &TimeIndicator::text).field("sp", &TimeIndicator::sp);
}
