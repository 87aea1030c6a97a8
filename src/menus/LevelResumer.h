#pragma once
// Continues a lost level for pearls: the lives are refilled and, in a timed level, time is added.
// A balance short of the price shows `nomoney` and changes nothing.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"

class LevelResumer : public platform::Component {
public:
    platform::Handle<platform::GameObject> nomoney;  ///< not-enough-pearls notice
    int Pearl = 1;                                  ///< pearls

    void Click();

    static void reflect(platform::Reflect<LevelResumer>& r) {
        r.field("nomoney", &LevelResumer::nomoney).field("Pearl", &LevelResumer::Pearl).op("Click", &LevelResumer::Click);
    }
};
