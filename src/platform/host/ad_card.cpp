#include "platform/host/ad_card.h"

#include "platform/object.h"
#include "platform/ui.h"

namespace platform {

namespace {

constexpr int kSortOrder = 1000;  ///< above every canvas of the game

/// The card, the unscaled time at which it goes and the scene it covers; hides it when that time
/// has come or when that scene is left (what it stands for belonged to the level being left: a
/// scripted tap or a key may change the scene under it, which a phone's advertisement never lets
/// happen).
struct AdCardService : EngineService {
    Handle<GameObject> card;
    double until = -1;
    const Scene* over = nullptr;  ///< identity only, never dereferenced

    void hide() {
        until = -1;
        over = nullptr;
        if (GameObject* c = card.get()) c->setActive(false);
    }
    void beginFrame(Engine& engine) override {
        if (until >= 0 && engine.clock().unscaledTime >= until) hide();
    }
    void sceneUnloading(Engine&, Scene& scene) override {
        if (until >= 0 && &scene == over) hide();
    }
};

GameObject& makeText(Engine& engine, GameObject& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, int size) {
    GameObject& o = engine.createObject(name, &parent);
    auto* rt = o.addComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->offsetMin = rt->offsetMax = {0, 0};
    auto* t = o.addComponent<Text>();
    t->fontSize = size;
    t->color = Color::white();
    t->alignment = TextAlignment::MiddleCenter;
    return o;
}

}  // namespace

void showAdCard(Engine& engine, const std::string& title, const std::string& detail, double seconds) {
    AdCardService& service = engine.ensureService<AdCardService>();
    GameObject* card = service.card.get();
    if (!card) {
        card = &engine.createObject(kAdCardObject);
        engine.dontDestroyOnLoad(*card);
        card->addComponent<Canvas>()->sortOrder = kSortOrder;
        GameObject& back = engine.createObject("Back", card);
        auto* rt = back.addComponent<RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->offsetMin = rt->offsetMax = {0, 0};
        back.addComponent<Image>()->color = {0.08f, 0.1f, 0.14f, 0.96f};  // takes the pointer: nothing below is tapped
        makeText(engine, back, "Title", {0, 0.5f}, {1, 0.7f}, 48);
        makeText(engine, back, "Detail", {0, 0.3f}, {1, 0.5f}, 26);
        service.card = card->handle();
    }
    card->setActive(true);
    card->findChild("Back/Title")->getComponent<Text>()->text = title;
    card->findChild("Back/Detail")->getComponent<Text>()->text = detail;
    service.until = engine.clock().unscaledTime + seconds;
    service.over = engine.activeScene();
}

}  // namespace platform
