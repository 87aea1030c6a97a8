/*
 * Each handler forwards to the AdManager instance and keeps no state, while reflect publishes the
 * handlers under their names for binding.
 */
#include "publisher/Qudao.h"

#include "publisher/AdManager.h"

void Qudao::KeFuButton() { AdManager::instance().KeFu(); }

void Qudao::MoreButton() { AdManager::instance().More(); }

void Qudao::YinsiButton() { AdManager::instance().YinSi(); }

void Qudao::reflect(platform::Reflect<Qudao>& r) {
    r.op("KeFuButton", &Qudao::KeFuButton).op("MoreButton", &Qudao::MoreButton).op("YinsiButton", &Qudao::YinsiButton);
}
