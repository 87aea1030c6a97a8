#pragma once
// Opens a level or free map by its 1-based position in the configuration's tables, when the
// player has it open, through a LoadingScript behind a loading panel.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"

class LoadingScript;

class LevelEngine : public platform::Component {
public:
    platform::Handle<platform::GameObject> LoadingPanel;  ///< the panel holding the loading screen
    platform::Handle<LoadingScript> loadingScript;        ///< the loader behind the panel

    /// Does nothing for a locked level or a position outside the tables.
    void OpenLevel(int Index);
    void OpenFreeMap(int Index);

    static void reflect(platform::Reflect<LevelEngine>& r);

private:
    void open(int Index, bool freeMap);
};
