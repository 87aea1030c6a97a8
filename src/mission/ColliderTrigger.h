#pragma once
// A general trigger relay: when a body with the configured tag enters or leaves this object's
// trigger volume, fires a configured list of actions (open a door, show a hint, ...).
#include <string>

#include "platform/component.h"
#include "platform/reflect.h"

class ColliderTrigger : public platform::Component {
public:
    std::string tag;               ///< tag the other collider's object must carry; "" lets any body pass
    platform::ActionList enter;    ///< fired when a matching body enters the volume
    platform::ActionList exit;     ///< fired when a matching body leaves it
    bool enabled = true;           ///< the relay's own switch (the actions may flip it)

    void onTriggerEnter(platform::Collider& other) override;
    /// A collider that was destroyed inside the volume passes only an empty tag filter.
    void onTriggerExit(platform::Collider* other) override;

    static void reflect(platform::Reflect<ColliderTrigger>& r) {
        r.field("tag", &ColliderTrigger::tag)
            .field("enter", &ColliderTrigger::enter)
            .field("exit", &ColliderTrigger::exit)
            .field("enabled", &ColliderTrigger::enabled);
    }

private:
    bool passes(const platform::Collider* other) const;
};
