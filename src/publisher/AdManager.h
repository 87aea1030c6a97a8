#pragma once
// The one place where the game talks to the publisher's host: rewarded videos, interstitials, the
// service pages and the host's package check go out as host calls; the host answers with messages
// to the persistent object "AndroidObj" that carries this component. It also holds the region
// shield `ShieldAddress`, which decides whether gift panels are offered, and runs the two network
// lookups that the host may start (GetUrlText, GetSwitchText).
//
// Every operation that makes a host call makes it last; a failed call throws out of the operation
// (platform::HostCallError), and the engine's boundary around the caller logs it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/reflect.h"
#include "platform/routine.h"

namespace platform {
struct HttpResult;
}

class AdManager : public platform::Component {
public:
    bool ShieldAddress = true;  ///< region shield; true (shielded: no gift panels) at every start of the game

private:
    std::string GetjsonText;                ///< raw body of the last answer of either lookup
    std::vector<std::string> PinBiAddress;  ///< the 28 shielded place names, filled at creation

public:
    const std::string VideoId;   ///< rewarded-video placement (setting video_id)
    const std::string NativeId;  ///< native-advertisement placement (setting native_id)
    const std::string BannerId;  ///< banner placement (setting banner_id)

    /// The bridge; the first use creates the object "AndroidObj", kept across scene changes.
    static AdManager& instance();

    /// The callback of the latest ShowVideo; empty until the first one. Runs on every
    /// GameVideoCallBack until the next ShowVideo replaces it, so it must not capture raw
    /// pointers to scene objects that may be gone by then (capture handles).
    std::function<void()> actionCallBack;

private:
    std::string postUrl;  ///< remote switch service address (setting switch_service)
    static constexpr std::string_view productId = "product_id";
    static constexpr std::string_view channelId = "channel_id";
    static constexpr std::string_view belonging_province = "belonging_province";

public:
    AdManager();

    // ---- called by the game ----
    void InitData();
    void BlackPackage();
    /// Stores `callback` first (a completion arriving at any time after the request finds it),
    /// then asks the host for a rewarded video.
    void ShowVideo(std::function<void()> callback);
    void KeFu();
    void More();
    void YinSi();
    /// Exactly one host call: "ChaPing" when `isSheild`, "OnPanelCha" otherwise.
    void ShowYuanSheng(bool isSheild);

    // ---- messages from the host ----
    void GameVideoCallBack();
    /// Exactly "true" clears the shield; any other text (empty included) sets it.
    void IsBlack(std::string isblack);
    void GetUrlText();
    void GetSwitchText();
    void ShowYuanShengSelf();
    void SelfShow() {}
    void QuitGame() {}
    void AddCoin() {}
    void HideYuanSheng() {}
    void ShowBanner() {}
    void AddTable() {}

    static void reflect(platform::Reflect<AdManager>& r);

private:
    static void callHost(std::string_view method);
    /// Keeps the body in GetjsonText and reads it; nullopt (logged) when it is not a Record.
    template <class Record>
    std::optional<Record> keepAndRead(const platform::HttpResult& result, std::string_view service);
    platform::Routine UrlTextRoutine();
    platform::Routine SwitchTextRoutine();
};
