// Pointer dispatch: hit testing over the open scenes and delivery to the element's components.
#include <algorithm>

#include "platform/audio.h"
#include "platform/ui.h"

namespace platform {
namespace {

constexpr float kClickVolume = 0.6f;  ///< of the listener volume

/// Every tap that reached a button clicks, where the game has sound and a "click" in its list.
void clickSound() {
    AudioService* sound = Engine::current().service<AudioService>();
    if (sound && sound->library().find("click")) sound->playOnce("click", kClickVolume);
}

// A Button counts even when not interactable, so that it still covers what lies below;
// acceptsPointer does the refusing later. Components that are switched off or destroyed do not
// count.
bool isTarget(const GameObject& o) {
    if (!o.getComponent<RectTransform>()) return false;
    for (const auto& c : o.components()) {
        if (c->isDestroyed() || !c->isOn()) continue;
        if (auto* img = dynamic_cast<const Image*>(c.get()); img && img->raycastTarget) return true;
        if (auto* txt = dynamic_cast<const Text*>(c.get()); txt && txt->raycastTarget) return true;
        if (dynamic_cast<const Button*>(c.get())) return true;
    }
    return false;
}

// Depth-first search that visits parents before children and siblings in order, keeping the best
// hit so far. With hits of sort 0, 5 and 0 in that order, the second one stays.
struct HitSearch {
    Vec2 point;
    long order = 0;
    GameObject* best = nullptr;
    int bestSort = 0;

    void visit(GameObject& o, int sort) {
        if (!o.activeInHierarchy()) return;
        for (Canvas* c : o.getComponents<Canvas>()) {
            // Returning here drops the whole subtree, as a hidden canvas hides everything below
            // it.
            if (!c->isShown()) return;
            // `sort` is passed by value, so a nested canvas's order applies to its own subtree and
            // not to its siblings.
            sort = c->sortOrder;
        }
        // Later in hierarchy order draws above, so ties on the sort order go to the later element.
        if (isTarget(o) && o.getComponent<RectTransform>()->containsScreenPoint(point) && (!best || sort >= bestSort)) {
            best = &o;
            bestSort = sort;
        }
        // Children are visited even when the point misses the parent, since a child's rectangle
        // may reach outside it.
        for (const auto& child : o.children()) visit(*child, sort);
    }
};

template <class Hook>
void deliver(GameObject& element, const char* hookName, Hook hook) {
    auto components = element.components();  // a handler may add or remove components
    for (const auto& c : components) {
        // Checked just before each call, because an earlier handler may have destroyed or switched
        // off a later component.
        if (c->isDestroyed() || !c->isActiveAndOn()) continue;
        Engine::guarded(c.get(), hookName, [&] { hook(*c); });
    }
}

Vec2 centerOf(const GameObject& element) {
    auto* rt = element.getComponent<RectTransform>();
    return rt ? rt->screenRect().center() : Vec2{};
}

}  // namespace

bool UiInput::isShown(const GameObject& element) {
    if (!element.activeInHierarchy()) return false;
    for (const GameObject* p = &element; p; p = p->parent())
        for (Canvas* c : p->getComponents<Canvas>())
            if (!c->isShown()) return false;
    return true;
}

// One non-interactable button that is switched on refuses the pointer for the whole element, even
// if another button there is interactable. Elements without a Button need only be shown.
bool UiInput::acceptsPointer(const GameObject& element) {
    if (!isShown(element)) return false;
    for (Button* b : element.getComponents<Button>())
        if (b->isOn() && !b->interactable) return false;
    return true;
}

GameObject* UiInput::hitTest(Vec2 screenPoint) const {
    HitSearch search{screenPoint};
    for (GameObject* root : Engine::current().allRoots()) search.visit(*root, 0);
    return search.best;
}

GameObject* UiInput::pressed(int pointerId) const {
    for (const Press& p : pressed_)
        if (p.pointerId == pointerId) return p.element.get();
    return nullptr;
}

void UiInput::pointerMove(Vec2 screenPoint, int pointerId) {
    for (Press& p : pressed_)
        if (p.pointerId == pointerId) p.at = screenPoint;
}

std::optional<Vec2> UiInput::pointerPosition(int pointerId) const {
    for (const Press& p : pressed_)
        if (p.pointerId == pointerId) return p.at;
    return std::nullopt;
}

bool UiInput::drag(const GameObject& element, Vec2 screenPoint) {
    for (Press& p : pressed_)
        if (p.element.get() == &element) {
            p.at = screenPoint;
            return true;
        }
    return false;
}

// The press is recorded before the handlers run, so a handler can already query pointerPosition
// and pressed for this pointer.
void UiInput::deliverDown(GameObject& element, Vec2 at, int pointerId) {
    pressed_.push_back({pointerId, element.handle(), at});
    PointerEvent ev{at, pointerId};
    deliver(element, "onPointerDown", [&](Component& c) { c.onPointerDown(ev); });
}

// Returns whether the pointer was down, not whether anything was tapped. A null `over` cancels the
// press: handlers get the release, but no tap follows.
bool UiInput::finishPress(int pointerId, Vec2 at, const GameObject* over) {
    auto it = std::find_if(pressed_.begin(), pressed_.end(), [&](const Press& p) { return p.pointerId == pointerId; });
    if (it == pressed_.end()) return false;
    GameObject* target = it->element.get();
    // Erased before any handler runs: a handler that starts or ends a press changes `pressed_`,
    // which could invalidate `it`, and must not find this press again.
    pressed_.erase(it);
    // An element that is gone or inactive gets no event, but the press has still ended. Button
    // clears its pressed flag in onDisable.
    if (!target || !target->activeInHierarchy()) return true;
    auto keep = target->sharedFromThis();  // an up handler may destroy the element
    PointerEvent ev{at, pointerId};
    deliver(*target, "onPointerUp", [&](Component& c) { c.onPointerUp(ev); });
    // Asked again after the up handlers, as they may have hidden the element or made its button
    // non-interactable.
    if (over == target && acceptsPointer(*target)) {
        bool clicked = false;
        // click() stands left of || so that every button runs; the other way round, the first
        // success would skip the rest. Several clicks make one sound.
        for (Button* b : target->getComponents<Button>()) clicked = b->click() || clicked;
        if (clicked) clickSound();
    }
    return true;
}

void UiInput::pointerDown(Vec2 screenPoint, int pointerId) {
    finishPress(pointerId, screenPoint, nullptr);  // a down without its up: cancel, no tap
    GameObject* hit = hitTest(screenPoint);
    // When the topmost element refuses, nothing beneath it is tried, which is how a
    // non-interactable button blocks.
    if (hit && acceptsPointer(*hit)) deliverDown(*hit, screenPoint, pointerId);
}

// The hit test runs before the up handlers, so it sees the layout as it was at release. Letting go
// over another element, or under one that now covers the pressed one, gives no tap.
void UiInput::pointerUp(Vec2 screenPoint, int pointerId) { finishPress(pointerId, screenPoint, hitTest(screenPoint)); }

bool UiInput::press(GameObject& element) {
    if (!acceptsPointer(element)) return false;
    // Taken before finishPress, whose up handlers may move the element.
    Vec2 at = centerOf(element);
    finishPress(0, at, nullptr);
    deliverDown(element, at, 0);
    return true;
}

// If `element` is hidden, null is passed, so the held element can still get its release but no
// tap.
bool UiInput::release(GameObject& element) { return finishPress(0, centerOf(element), isShown(element) ? &element : nullptr); }

bool UiInput::tap(GameObject& element) {
    if (!press(element)) return false;
    release(element);
    return true;
}

UiInput& uiInput() { return Engine::current().ensureService<UiInput>(); }
bool tap(GameObject& element) { return uiInput().tap(element); }
bool press(GameObject& element) { return uiInput().press(element); }
bool release(GameObject& element) { return uiInput().release(element); }

}  // namespace platform
