/*
 * Base advertising system whose Show and Hide do nothing unless a subclass overrides them.
 */
#include "publisher/AdsSystem.h"

platform::Handle<AdsSystem> AdsSystem::Instance;

void AdsSystem::Show(std::string) {}

void AdsSystem::Hide(std::string) {}

void AdsSystem::reflect(platform::Reflect<AdsSystem>& r) { r.op("Show", &AdsSystem::Show).op("Hide", &AdsSystem::Hide); }
