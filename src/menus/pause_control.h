#pragma once
// Pause in a driving level, by the HUD's pause button or by Esc / P (a gamepad's Start sends
// Esc): shows the pause panel and pauses through the scene's LevelLoader; the same keys again
// resume. While a result panel shows, pause is not offered: the pause button is hidden, the keys
// do nothing, and a pause panel still open is closed, so that it never draws over a result.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"

class LevelLoader;

namespace menus {

class PauseControl : public platform::Component {
public:
    platform::Handle<LevelLoader> loader;                 ///< the scene's LevelLoader (its Pause and Resume)
    platform::Handle<platform::GameObject> pauseButton;   ///< the HUD's pause button
    platform::Handle<platform::GameObject> pausePanel;    ///< the pause panel
    platform::Handle<platform::GameObject> results;       ///< the result canvas of the level

    void update() override;

    /// Pauses and shows the panel; refused (false) while a result shows or already paused.
    bool OpenPause();
    /// Resumes and hides the panel; false when it was not open.
    bool ClosePause();
    bool resultShown() const;

    static void reflect(platform::Reflect<PauseControl>& r);
};

}  // namespace menus
