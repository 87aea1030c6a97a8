/*
 * Keeps the pause panel and the LevelLoader in step. The panel's own active flag is the only
 * record here of being paused; OpenPause and ClosePause read it to refuse a repeated call. Each
 * update applies the result canvas first, then reads the keys.
 */
#include "menus/pause_control.h"

#include "menus/LevelLoader.h"
#include "platform/input.h"
#include "platform/object.h"

namespace menus {

bool PauseControl::resultShown() const {
    const platform::GameObject* r = results.get();
    return r && r->activeInHierarchy();
}

bool PauseControl::OpenPause() {
    platform::GameObject* panel = pausePanel.get();
    if (resultShown() || (panel && panel->activeSelf())) return false;
    if (LevelLoader* l = loader.get()) l->Pause();
    if (panel) panel->setActive(true);
    return true;
}

bool PauseControl::ClosePause() {
    platform::GameObject* panel = pausePanel.get();
    if (!panel || !panel->activeSelf()) return false;
    panel->setActive(false);
    if (LevelLoader* l = loader.get()) l->Resume();
    return true;
}

void PauseControl::update() {
    const bool result = resultShown();
    // The button should be up exactly when no result shows, so equal values mean it is wrong:
    // active (true) with a result (true) gets hidden.
    if (platform::GameObject* b = pauseButton.get(); b && b->activeSelf() == result) b->setActive(!result);
    // Hides the panel directly instead of through ClosePause, so Resume is not called under a
    // result.
    if (platform::GameObject* panel = pausePanel.get(); result && panel && panel->activeSelf()) panel->setActive(false);
    const platform::Input& input = platform::Input::get();
    if (result || !(input.getKeyDown(platform::Key::Escape) || input.getKeyDown(platform::Key::P))) return;
    // ClosePause returns false when the panel was not open, so one key press either resumes or
    // pauses, never both.
    if (!ClosePause()) OpenPause();
}

void PauseControl::reflect(platform::Reflect<PauseControl>& r) {
    r.field("loader", &PauseControl::loader)
        .field("pauseButton", &PauseControl::pauseButton)
        .field("pausePanel", &PauseControl::pausePanel)
        .field("results", &PauseControl::results)
        .op("OpenPause", &PauseControl::OpenPause)
        .op("ClosePause", &PauseControl::ClosePause);
}

}  // namespace menus
