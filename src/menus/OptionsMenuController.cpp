/*
 * Answers the option panel's buttons, keeping no state besides the page handles. A tab button
 * swaps the two pages of its own pair and leaves the other pair alone. Quality goes through the
 * Database and sound through the toggle the main menu also uses, while pause and resume write the
 * engine's time scale.
 */
#include "menus/OptionsMenuController.h"

#include "data/Database.h"
#include "menus/sound_toggle.h"
#include "platform/time.h"

namespace {
void pair(const platform::Handle<platform::GameObject>& on, const platform::Handle<platform::GameObject>& off) {
    // Hiding comes first so that a switch does not have both pages active at once; an unset handle
    // skips only its own half.
    if (platform::GameObject* o = off.get()) o->setActive(false);
    if (platform::GameObject* o = on.get()) o->setActive(true);
}
}  // namespace

void OptionsMenuController::OpenGraphics() { pair(graphics, languages); }
void OptionsMenuController::OpenLanguages() { pair(languages, graphics); }
void OptionsMenuController::OpenGeneral() { pair(general, driving); }
void OptionsMenuController::OpenDriving() { pair(driving, general); }
void OptionsMenuController::SetQuality(int index) { Database::Instance().QualityLevel(index); }
// Work paced by Time::deltaTime() stands still at scale 0 until the scale is raised again.
void OptionsMenuController::Pause() { platform::Time::setTimeScale(0.f); }
// Sets normal speed outright; a different scale in force before Pause() is not restored.
void OptionsMenuController::Resume() { platform::Time::setTimeScale(1.f); }
void OptionsMenuController::ToogleMute() { menus::toggleMute(ses.get()); }

void OptionsMenuController::reflect(platform::Reflect<OptionsMenuController>& r) {
    r.field("graphics", &OptionsMenuController::graphics)
        .field("languages", &OptionsMenuController::languages)
        .field("general", &OptionsMenuController::general)
        .field("driving", &OptionsMenuController::driving)
        .field("ses", &OptionsMenuController::ses)
        .op("OpenGraphics", &OptionsMenuController::OpenGraphics)
        .op("OpenLanguages", &OptionsMenuController::OpenLanguages)
        .op("OpenGeneral", &OptionsMenuController::OpenGeneral)
        .op("OpenDriving", &OptionsMenuController::OpenDriving)
        .op("SetQuality", &OptionsMenuController::SetQuality)
        .op("Pause", &OptionsMenuController::Pause)
        .op("Resume", &OptionsMenuController::Resume)
        .op("ToogleMute", &OptionsMenuController::ToogleMute);
}
