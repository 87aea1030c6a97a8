// The scenario runner's reach into the platform services that this build links.
#include "app/scenario/play_hooks.h"

#include "app/autoplay.h"
#include "platform/engine.h"
#ifdef HAVE_BG_UI
#include "platform/ui.h"
#endif
#ifdef HAVE_BG_AUDIO
#include "platform/audio.h"
#endif
#ifdef HAVE_BG_INPUT
#include "platform/input.h"
#endif
#ifdef HAVE_BG_HOST
#include "platform/host.h"
#include "platform/host/desktop_host.h"
#endif
#ifdef HAVE_BG_SETTINGS
#include "platform/settings.h"
#endif
#ifdef HAVE_BG_PUBLISHER
#include "publisher/AdManager.h"
#endif

namespace app {

// The table is built on the first call and shared by all callers afterwards. The reference is not
// const, so a caller that changes a hook changes it for everyone.
PlayHooks& playHooks() {
    static PlayHooks hooks = [] {
        // The hooks start as empty std::functions, and a block that is compiled out leaves its own
        // empty. Calling an empty one throws std::bad_function_call, so test a hook before using
        // it.
        PlayHooks h;
#ifdef HAVE_BG_UI
        h.tap = [](platform::GameObject& o) { return platform::tap(o); };
        h.press = [](platform::GameObject& o) { return platform::press(o); };
        h.release = [](platform::GameObject& o) { return platform::release(o); };
#endif
#ifdef HAVE_BG_AUDIO
        h.volume = [] { return platform::AudioListener::volume(); };
#endif
#ifdef HAVE_BG_INPUT
        h.key = [](const std::string& name, bool down) {
            auto key = platform::keyFromName(name);
            // The false lets the caller tell a misspelt key from a press that was made; the input
            // is untouched in that case.
            if (!key) return false;
            if (down) platform::Input::get().pressKey(*key);
            else platform::Input::get().releaseKey(*key);
            return true;
        };
        h.drive = [](float throttle, float brake, float steer, float handbrake) {
            platform::Input::get().setVehicleControls({throttle, brake, steer, handbrake});
        };
#endif
#ifdef HAVE_BG_HOST
        h.setupHost = [](platform::Engine& engine, double videoSeconds, const std::vector<std::string>& failing,
                         std::function<void(const std::string&, bool)> onCall,
                         std::function<void(const std::string&, const std::string&, const std::string&)> onMessage) {
            // The host goes in with both listeners set before AdManager::instance below, so a host
            // call made while that object is created would be reported too. onCall is handed over
            // whole, while onMessage is wrapped to split a HostMessage into its three texts.
            platform::DesktopHostConfig config;
            config.videoSeconds = videoSeconds;
            config.failing = failing;
            auto& host = platform::installHost(engine, std::make_unique<platform::DesktopHost>(config));
            host.setCallListener(std::move(onCall));
            host.setMessageListener([onMessage](const platform::HostMessage& m) {
                onMessage(m.object, m.operation, m.argument);
            });
#ifdef HAVE_BG_PUBLISHER
            // As in the game, where the first scene wakes the bridge, it exists from the start.
            AdManager::instance();
#endif
        };
        h.hostMessage = [](platform::Engine&, const std::string& op, const std::string& arg) {
            // The message goes through hostBridge(), not through the engine passed in.
            platform::hostBridge().post({"AndroidObj", op, arg});
        };
#endif
#ifdef HAVE_BG_SETTINGS
        h.applySettings = [](const nlohmann::json& overrides) { return platform::applySettingsOverrides(overrides); };
#endif
        h.autopilot = [](bool on) { return app::setMissionAutopilot(on); };
        return h;
    }();
    return hooks;
}

}  // namespace app
