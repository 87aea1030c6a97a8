#pragma once
// Chooses between a cheap and a detailed material for its object's mesh from the stored quality
// level: `low` below level i_high, `high` from it up. Re-checks whenever its object becomes active
// and whenever the quality level is set.
#include "platform/render.h"

class LODMaterial : public platform::Component, public platform::QualityListener {
public:
    static constexpr float kRetrySeconds = 5.f;  ///< s of game time before retrying without a database

    int i_high = 2;           ///< lowest quality level that gets `high` (fixed, not configurable)
    platform::Material low;   ///< material below i_high
    platform::Material high;  ///< material from i_high up

    void onEnable() override { Check(); }
    void qualityChanged() override { Check(); }

    /// Puts the material for the current quality level on this object's MeshRenderer. Until the
    /// player database exists in this run it retries every kRetrySeconds.
    void Check();

    static void reflect(platform::Reflect<LODMaterial>& r) {
        r.field("low", &LODMaterial::low).field("high", &LODMaterial::high).op("Check", &LODMaterial::Check);
    }
};
