/*
 * Makes itself the current AdsSystem on waking and calls its own Hide when disabled. Hide has an
 * empty body, so that call changes nothing.
 */
#include "publisher/AdmobAdsSystem.h"

// Overwrites whichever system registered earlier; onDisable does not clear the handle.
void AdmobAdsSystem::awake() { Instance = platform::Handle<AdsSystem>(this); }

void AdmobAdsSystem::onDisable() { Hide("all"); }

void AdmobAdsSystem::Hide(std::string) {}

void AdmobAdsSystem::reflect(platform::Reflect<AdmobAdsSystem>& r) {
    // Brings in Show and Hide from the base; Hide is virtual, so a call by name reaches the
    // override here.
    r.base<AdsSystem>()
        .field("BannerUnitId", &AdmobAdsSystem::BannerUnitId)
        .field("InterstitialUnitId", &AdmobAdsSystem::InterstitialUnitId)
        .field("RewardedUnitId", &AdmobAdsSystem::RewardedUnitId)
        .field("RewardedBehavior", &AdmobAdsSystem::RewardedBehavior)
        .field("RewardedLoaded", &AdmobAdsSystem::RewardedLoaded)
        .field("RewardedLoadFail", &AdmobAdsSystem::RewardedLoadFail)
        .field("RewardedOpening", &AdmobAdsSystem::RewardedOpening)
        .field("RewardedStarted", &AdmobAdsSystem::RewardedStarted)
        .field("RewardedEvent", &AdmobAdsSystem::RewardedEvent)
        .field("RewardedClosed", &AdmobAdsSystem::RewardedClosed)
        .field("RewardedLeaving", &AdmobAdsSystem::RewardedLeaving)
        .field("ShowBannerOnStart", &AdmobAdsSystem::ShowBannerOnStart);
}
