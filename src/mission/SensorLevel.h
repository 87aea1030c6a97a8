#pragma once
// One distance band of the parking sensor: its warning sound and the upper bound of the band.
#include "platform/audio.h"
#include "platform/handle.h"
#include "platform/reflect.h"

struct SensorLevel {
    platform::Handle<platform::AudioSource> AS;  ///< the band's warning sound
    float rate = 1.f;                            ///< upper bound of the band, as a fraction of maxdistance

    static void reflect(platform::Reflect<SensorLevel>& r) { r.field("AS", &SensorLevel::AS).field("rate", &SensorLevel::rate); }
};
