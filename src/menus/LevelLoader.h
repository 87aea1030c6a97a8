#pragma once
// The in-level controls of a driving level (pause, resume, mute, restart, next level, main menu,
// quality, the publisher's service pages, continue-by-video after a loss) and the loader that
// opens a level by its name behind a loading screen; the main menu's level buttons use it too.
//
// Every level load first stores the level's name under "LoadingLevel": the driving scene reads it
// to decide which level's content comes up, and the mission controller reads it when the level is
// won. The time scale and the listener volume are global: Pause leaves the game frozen until
// Resume, Restart, the continue video or the next scene's LevelLoader sets the time scale back to 1.
#include <memory>
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace platform {
class SceneLoadOperation;
}
class StartPointScript;

namespace menus {
/// One frame of a loading bar: the bar accumulates the load's progress fraction every frame (it
/// does not show it), held within 0..1, and `percent` shows fill x 99 with no decimals, so a full
/// bar reads 99. Returns the new fill.
float advanceBar(platform::Image& bar, platform::Text* percent, float progress);
/// fill x 99 rounded to a whole number, half away from zero: "0".."99".
std::string percentText(float fill);
}  // namespace menus

class LevelLoader : public platform::Component {
public:
    platform::Handle<platform::GameObject> LoadingScreen;  ///< shown when a load starts; the bar advances while it is active
    platform::Handle<platform::Text> percent;              ///< percentage on the loading screen
    platform::Handle<platform::Image> loadingBar;          ///< fill 0..1
    std::shared_ptr<platform::SceneLoadOperation> sceneLoadingOperation;  ///< the load started last

private:
    /// 0..1, the volume Resume and the continue video restore: the volume in force when the
    /// component starts, then set by Pause, Mute, Unmute, Restart.
    float firstVolume = 0.f;

public:
    platform::Handle<StartPointScript> Sps;  ///< the scene's mission controller, found by ResumeGameVideo

    void start() override;
    void update() override;

    /// Stores `level` under "LoadingLevel", starts loading its driving scene with activation held
    /// back until the bar is full, and shows the loading screen.
    void OpenLevel(std::string level);
    void Restart();
    /// Opens the level after the stored one in the level table when that one is open.
    void NextLevel();
    void GoToMainMenu();
    std::string GetMainMenuScene() const;
    void Pause();
    void Resume();
    void Mute();
    void Unmute();
    void SetQuality(int index);
    void ShowYuanSheng();
    void KeFu();
    void YinSi();
    /// Continue after losing: a rewarded video; once the host reports it watched, the game runs
    /// again with the lives refilled (and, where the time has run out, 30 s more) and `go` (the
    /// lose screen) hidden.
    void ResumeGameVideo(platform::GameObject* go);

    static void reflect(platform::Reflect<LevelLoader>& r);

private:
    /// "MEGA UPDATE" for a level whose name contains "FunMap" (case-sensitive), else "1-ASIL BOLUM".
    static std::string GetScene(std::string_view level);
    bool CheckAds() const { return true; }
    void ShowAds() {}
    void startLoad(std::string_view scene);
};
