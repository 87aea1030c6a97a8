#pragma once
// The simulated publisher of the desktop game. It logs every call and never shows a real
// advertisement (the desktop game is fully offline). "GameVideo" reports the video as watched by
// sending GameVideoCallBack after a delay of real (unscaled) frame time, or never; "BlackGameVideo"
// may answer with IsBlack; chosen methods can be made to fail. Each video and interstitial shows a
// placeholder card for its duration (platform/host/ad_card.h).
#include <optional>
#include <string>
#include <vector>

#include "platform/host.h"

namespace platform {

struct DesktopHostConfig {
    double videoSeconds = 1.0;                ///< s of unscaled time until a video reports watched; < 0: never
    std::vector<std::string> failing;         ///< methods whose calls fail
    std::optional<std::string> blackAnswer;   ///< argument of the IsBlack answer to "BlackGameVideo"; none: no answer
    /// Show a placeholder card for each video and interstitial (the player sees what they would get).
    bool cards = true;
    double interstitialSeconds = 2.0;         ///< s of unscaled time an interstitial's card shows
    double unwatchedVideoSeconds = 3.0;       ///< s the card of a video that never reports watched shows
};

class DesktopHost : public HostBridge {
public:
    /// The object the simulated host sends its messages to.
    static constexpr const char* kTarget = "AndroidObj";

    explicit DesktopHost(DesktopHostConfig config = {}) : config_(std::move(config)) {}

    void configure(DesktopHostConfig config) { config_ = std::move(config); }
    const DesktopHostConfig& config() const { return config_; }
    /// Every call made, in order, failed ones included.
    const std::vector<std::string>& calls() const { return calls_; }

    void beginFrame(Engine& engine) override;

protected:
    void invoke(const std::string& method) override;

private:
    struct Scheduled {
        double due;  ///< unscaled time
        HostMessage message;
    };
    DesktopHostConfig config_;
    std::vector<std::string> calls_;
    std::vector<Scheduled> scheduled_;
};

}  // namespace platform
