#pragma once
// What the scenario runner needs from the platform services beyond the core (UI taps, keys, the
// vehicle's controls, the autopilot, the simulated publisher, the listener volume). The services
// fill these in (app/play_hooks.cpp); a verb whose hook is missing fails its step with a clear
// message instead of doing nothing.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace app {

struct PlayHooks {
    /// A pointer press and/or release on a UI element; false when nothing happened (inactive or
    /// not interactable).
    std::function<bool(platform::GameObject&)> tap, press, release;
    /// Key by name ("Q", "UP", "SPACE"): down or up from the next frame on. False for an unknown name.
    std::function<bool(const std::string& key, bool down)> key;
    /// Vehicle controls for the player's bus; all zero releases them.
    std::function<void(float throttle, float brake, float steer, float handbrake)> drive;
    std::function<bool(bool on)> autopilot;
    /// Sets up the simulated publisher and reports each host call (method, failed).
    std::function<void(platform::Engine&, double videoSeconds, const std::vector<std::string>& failing,
                       std::function<void(const std::string& method, bool failed)> onCall,
                       std::function<void(const std::string& object, const std::string& op, const std::string& arg)> onMessage)>
        setupHost;
    /// A host message (operation, argument) to "AndroidObj", delivered as the host would.
    std::function<void(platform::Engine&, const std::string& op, const std::string& arg)> hostMessage;
    /// Applies build-settings overrides (a scenario's "settings"); returns an error text or "".
    std::function<std::string(const nlohmann::json& overrides)> applySettings;
    std::function<float()> volume;
};

/// The hooks the linked services provide.
PlayHooks& playHooks();

}  // namespace app
