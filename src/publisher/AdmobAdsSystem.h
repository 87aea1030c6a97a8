#pragma once
// The advertising system placed in a scene: registers itself as AdsSystem::Instance when its scene
// starts and hides everything when it is switched off. Its identifiers and event names are kept as
// configured; nothing in the game reads them.
#include <string>

#include "platform/handle.h"
#include "publisher/AdsSystem.h"

class AdmobAdsSystem : public AdsSystem {
public:
    std::string BannerUnitId = "none";        ///< banner unit identifier
    std::string InterstitialUnitId = "none";  ///< interstitial unit identifier
    std::string RewardedUnitId = "none";      ///< rewarded-video unit identifier
    platform::Handle<platform::Component> RewardedBehavior;  ///< told about rewarded-video events; none by default
    std::string RewardedLoaded;    ///< operation of RewardedBehavior: video loaded
    std::string RewardedLoadFail;  ///< ... failed to load
    std::string RewardedOpening;   ///< ... opening
    std::string RewardedStarted;   ///< ... started
    std::string RewardedEvent;     ///< ... reward earned
    std::string RewardedClosed;    ///< ... closed
    std::string RewardedLeaving;   ///< ... leaving the application
    bool ShowBannerOnStart = true;  ///< show a banner when the scene starts

private:
    bool bannerLoaded = false;

public:
    void awake() override;
    void onDisable() override;
    void Hide(std::string type) override;

    static void reflect(platform::Reflect<AdmobAdsSystem>& r);
};
