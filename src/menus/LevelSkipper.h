#pragma once
// Skips the level for pearls: it counts as won, without pay.
// A balance short of the price shows `nomoney` and changes nothing.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"

class LevelSkipper : public platform::Component {
public:
    platform::Handle<platform::GameObject> nomoney;  ///< not-enough-pearls notice
    int Pearl = 8;                                  ///< pearls

    void Click();

    static void reflect(platform::Reflect<LevelSkipper>& r) {
        r.field("nomoney", &LevelSkipper::nomoney).field("Pearl", &LevelSkipper::Pearl).op("Click", &LevelSkipper::Click);
    }
};
