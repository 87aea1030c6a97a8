#pragma once
// A loader that opens a level or a free map by its 1-based position in the configuration's tables
// (Levels with Scenes, FreeMaps with FreeMapScenes) behind a loading panel. Once its bar is full
// the panel stays at least 7 s of game time, so it waits for ever while the game is frozen.
//
// In this configuration Scenes and FreeMaps have no rows: every position is outside them, and
// opening one logs and changes nothing (levels are started by LevelLoader.OpenLevel instead).
#include <memory>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace platform {
class SceneLoadOperation;
}

class LoadingScript : public platform::Component {
public:
    platform::Handle<platform::Image> loadingBar;  ///< fill 0..1
    platform::Handle<platform::Text> percent;      ///< percentage shown with the bar
    int LevelIndex = 0;                            ///< 1-based position of the level or free map to open
    std::shared_ptr<platform::SceneLoadOperation> sceneLoadingOperation;  ///< the load started last
    bool OnLoad = false;                           ///< a load has started; the bar advances only then

private:
    float wait_limit = 0.f;  ///< s of game time since the bar became full

public:
    /// Seconds of game time a full bar waits before the scene may come.
    static constexpr float kWaitSeconds = 7.f;

    void start() override;
    void update() override;

    void OpenLevel();
    void OpenFreeMap();
    void LevelIndexSelect(int index);
    void FreeMapIndexSelect(int index);
    void CheckADS() {}
    void ShowAds() {}

    /// Whether a 1-based position lies within both tables that OpenLevel / OpenFreeMap read.
    static bool HasLevel(int index);
    static bool HasFreeMap(int index);

    static void reflect(platform::Reflect<LoadingScript>& r);

private:
    void open(std::string_view level, std::string_view scene);
};
