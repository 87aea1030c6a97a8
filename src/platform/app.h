#pragma once
// The application: version string, quit, the system browser, the running platform.
#include <string>
#include <string_view>

namespace platform {

enum class RuntimePlatform { LinuxDesktop, Android };

class Application {
public:
    /// The build's version ("1.0.0"), unless overridden (scenarios, tests).
    const std::string& version() const { return version_; }
    void setVersion(std::string v) { version_ = std::move(v); }

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    /// Opens an http or https address in the system browser, without a shell. Other schemes are
    /// refused with a log line. Returns whether the browser was asked.
    bool openURL(std::string_view url);
    /// Last address opened (tests and the headless game never start a browser).
    const std::string& lastOpenedURL() const { return lastURL_; }
    /// Headless runs and tests record the address instead of starting a browser.
    void setBrowserEnabled(bool on) { browserEnabled_ = on; }

    RuntimePlatform platform() const { return RuntimePlatform::LinuxDesktop; }

private:
    std::string version_ = BUSGAME_VERSION;
    bool quitRequested_ = false;
    bool browserEnabled_ = false;
    std::string lastURL_;
};

Application& app();

}  // namespace platform
