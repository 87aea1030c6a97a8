#pragma once
// Registers the publisher components by name (AdManager, Qudao, AdsSystem, AdmobAdsSystem,
// GAScreen) and the reset of their statics. Idempotent; the executable and tests call it.
namespace publisher {
void registerPublisherTypes();
}
