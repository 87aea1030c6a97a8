/*
 * Ties the publisher component classes to the names the registry knows them by, and arranges for
 * AdsSystem::Instance to be cleared on a static reset.
 */
#include "publisher/publisher_types.h"

#include "platform/engine.h"
#include "publisher/AdManager.h"
#include "publisher/AdmobAdsSystem.h"
#include "publisher/AdsSystem.h"
#include "publisher/GAScreen.h"
#include "publisher/Qudao.h"

namespace publisher {

void registerPublisherTypes() {
    // The initialiser runs on the first call only, so repeated registration does not add the reset
    // twice.
    static const bool once = [] {
        platform::Engine::registerStaticReset([] { AdsSystem::Instance = nullptr; });
        return true;
    }();
    (void)once;
    platform::registerComponent<AdManager>("AdManager");
    platform::registerComponent<Qudao>("Qudao");
    platform::registerComponent<AdsSystem>("AdsSystem");
    platform::registerComponent<AdmobAdsSystem>("AdmobAdsSystem");
    platform::registerComponent<GAScreen>("GAScreen");
}

}  // namespace publisher
