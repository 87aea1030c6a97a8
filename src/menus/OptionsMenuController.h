#pragma once
// The options panel: two pairs of tab pages (graphics / languages, general / driving), the quality
// choice, pause and resume where the panel is opened in a level, and the sound button. The
// language buttons call SetLang of the scene's Dil directly.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"

class OptionsMenuController : public platform::Component {
public:
    platform::Handle<platform::GameObject> graphics;   ///< page of the first pair
    platform::Handle<platform::GameObject> languages;  ///< page of the first pair
    platform::Handle<platform::GameObject> general;    ///< page of the second pair
    platform::Handle<platform::GameObject> driving;    ///< page of the second pair
    platform::Handle<platform::GameObject> ses;        ///< the sound button; child "open" = sound on

    void OpenGraphics();
    void OpenLanguages();
    void OpenGeneral();
    void OpenDriving();
    void SetQuality(int index);
    /// Freezes game time; the volume stays.
    void Pause();
    void Resume();
    void ToogleMute();

    static void reflect(platform::Reflect<OptionsMenuController>& r);
};
