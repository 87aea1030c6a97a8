#include "menus/LevelLoader.h"

#include <cmath>

#include "data/Database.h"
#include "data/GameConfigs.h"
#include "data/level_catalog.h"
#include "mission/StartPointScript.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/time.h"
#include "publisher/AdManager.h"

namespace {
constexpr const char* kLevelLoaderTag = "LevelLoader";
}

namespace menus {

float advanceBar(platform::Image& bar, platform::Text* percent, float progress) {
    const float fill = bar.fillAmount;
    if (fill <= 1.f) bar.fillAmount = fill + progress;  // held at 1 by the fill's type
    if (percent) percent->text = percentText(bar.fillAmount);
    return bar.fillAmount;
}

std::string percentText(float fill) { return std::to_string(std::lround(static_cast<double>(fill) * 99.0)); }

}  // namespace menus

void LevelLoader::reflect(platform::Reflect<LevelLoader>& r) {
    r.field("LoadingScreen", &LevelLoader::LoadingScreen)
        .field("percent", &LevelLoader::percent)
        .field("loadingBar", &LevelLoader::loadingBar)
        .op("OpenLevel", &LevelLoader::OpenLevel)
        .op("Restart", &LevelLoader::Restart)
        .op("NextLevel", &LevelLoader::NextLevel)
        .op("GoToMainMenu", &LevelLoader::GoToMainMenu)
        .op("GetMainMenuScene", &LevelLoader::GetMainMenuScene)
        .op("Pause", &LevelLoader::Pause)
        .op("Resume", &LevelLoader::Resume)
        .op("Mute", &LevelLoader::Mute)
        .op("Unmute", &LevelLoader::Unmute)
        .op("SetQuality", &LevelLoader::SetQuality)
        .op("ShowYuanSheng", &LevelLoader::ShowYuanSheng)
        .op("KeFu", &LevelLoader::KeFu)
        .op("YinSi", &LevelLoader::YinSi)
        .op("ResumeGameVideo", &LevelLoader::ResumeGameVideo);
}

void LevelLoader::start() {
    if (platform::Image* bar = loadingBar.get()) bar->fillAmount = 0.f;
    platform::Time::setTimeScale(1.f);
    // What Resume and the continue video give back until a control sets it: the volume the level
    // came in with (a level started muted stays muted).
    firstVolume = platform::AudioListener::volume();
    Database& db = Database::Instance();
    db.QualityLevel(db.QualityLevel());
}

void LevelLoader::update() {
    platform::GameObject* screen = LoadingScreen.get();
    if (!screen || !screen->activeInHierarchy() || !sceneLoadingOperation) return;
    platform::Image* bar = loadingBar.get();
    if (!bar) {
        // Without a bar nothing would ever allow the activation: let the scene come at once.
        sceneLoadingOperation->allowSceneActivation = true;
        return;
    }
    if (menus::advanceBar(*bar, percent.get(), sceneLoadingOperation->progress()) == 1.f)
        sceneLoadingOperation->allowSceneActivation = true;
}

std::string LevelLoader::GetScene(std::string_view level) { return std::string(playerdata::sceneOf(level)); }

void LevelLoader::startLoad(std::string_view scene) {
    sceneLoadingOperation = platform::Engine::current().loadSceneAsync(scene);
    sceneLoadingOperation->allowSceneActivation = false;
    if (platform::GameObject* screen = LoadingScreen.get()) {
        screen->setActive(true);
    } else {
        // Nothing would ever fill the bar: let the scene come as soon as it is read.
        platform::logWarning(kLevelLoaderTag, gameObject().path() + ": no LoadingScreen; the scene comes without one");
        sceneLoadingOperation->allowSceneActivation = true;
    }
}

void LevelLoader::OpenLevel(std::string level) {
    playerdata::setLoadingLevel(level);
    startLoad(GetScene(level));
}

void LevelLoader::Restart() {
    platform::AudioListener::setVolume(1.f);
    firstVolume = 1.f;
    platform::Time::setTimeScale(1.f);
    OpenLevel(playerdata::loadingLevel());
}

void LevelLoader::NextLevel() {
    const std::optional<std::string_view> next = playerdata::levelAfter(playerdata::loadingLevel());
    if (next && playerdata::isLevelOpen(*next)) OpenLevel(std::string(*next));
}

void LevelLoader::GoToMainMenu() { startLoad(GetMainMenuScene()); }

std::string LevelLoader::GetMainMenuScene() const { return std::string(GameConfigs::MainMenuScene); }

void LevelLoader::Pause() {
    platform::Time::setTimeScale(0.f);
    firstVolume = platform::AudioListener::volume();
    platform::AudioListener::setVolume(0.f);
    AdManager::instance().ShowYuanSheng(false);
}

void LevelLoader::Resume() {
    platform::Time::setTimeScale(1.f);
    platform::AudioListener::setVolume(firstVolume);
}

void LevelLoader::Mute() {
    platform::AudioListener::setVolume(0.f);
    firstVolume = 0.f;
}

void LevelLoader::Unmute() {
    platform::AudioListener::setVolume(1.f);
    firstVolume = 1.f;
}

void LevelLoader::SetQuality(int index) { Database::Instance().QualityLevel(index); }

void LevelLoader::ShowYuanSheng() { AdManager::instance().ShowYuanSheng(true); }

void LevelLoader::KeFu() { AdManager::instance().KeFu(); }

void LevelLoader::YinSi() { AdManager::instance().YinSi(); }

void LevelLoader::ResumeGameVideo(platform::GameObject* go) {
    Sps = platform::Engine::current().findObjectOfType<StartPointScript>();
    if (!Sps) platform::logWarning(kLevelLoaderTag, "ResumeGameVideo: no mission controller in the scene");
    // The bridge keeps the callback until the next video replaces it, possibly past this scene:
    // it holds handles only and does nothing once this loader is gone.
    platform::Handle<LevelLoader> self(this);
    platform::Handle<platform::GameObject> hide(go);
    AdManager::instance().ShowVideo([self, hide] {
        LevelLoader* loader = self.get();
        if (!loader) return;
        platform::Time::setTimeScale(1.f);
        platform::AudioListener::setVolume(loader->firstVolume);
        if (StartPointScript* sps = loader->Sps.get()) {
            // Lives alone would leave a level whose time is up without a running limit: there the
            // video gives time back as the other ways to go on do.
            if (sps->timeRanOut()) sps->ResetGame();
            else sps->GameVideoCallBack();
        }
        if (platform::GameObject* g = hide.get()) g->setActive(false);
    });
}
