#include "mission/LoseReason.h"

#include "platform/object.h"

std::vector<std::string_view> enumNames(Reason) { return {"lose", "timesup"}; }

void LoseReason::Set(Reason r) {
    bool show = r == reason;
    // Copy the list: activating a child may run game code that changes the hierarchy.
    auto children = gameObject().children();
    for (const auto& child : children) child->setActive(show);
}

void LoseReason::reflect(platform::Reflect<LoseReason>& r) {
    r.field("reason", &LoseReason::reason)
        .opFn("Set", platform::ArgKind::Int,
              [](LoseReason& self, const platform::Arg& a) { self.Set(static_cast<Reason>(a.asInt())); });
}
