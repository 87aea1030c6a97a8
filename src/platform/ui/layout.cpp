// Rectangle layout against the parent rectangle and the root canvas's scaled screen.
#include "platform/ui.h"

#include "platform/live_set.h"

namespace platform {
namespace {

// Equals UiInput's initial screen and a canvas's default reference, so the scale is 1 until either
// is changed.
constexpr Vec2 kDefaultScreen{1280.f, 720.f};

// Looks the service up without creating it, so layout also works with no engine or before the
// first use of UiInput.
Vec2 screenSize() {
    Engine* e = Engine::currentOrNull();
    UiInput* ui = e ? e->service<UiInput>() : nullptr;
    return ui ? ui->screenSize() : kDefaultScreen;
}

Vec2 mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

/// The outermost canvas on `o` or above it, nullptr when there is none.
Canvas* outermostCanvas(const GameObject& o) {
    Canvas* found = nullptr;
    // The walk goes on to the top instead of stopping at the first canvas; each later find
    // replaces the nearer one.
    for (const GameObject* p = &o; p; p = p->parent())
        if (Canvas* c = p->getComponent<Canvas>()) found = c;
    return found;
}

/// Screen pixels per canvas unit for `o`, and the canvas area in canvas units.
struct CanvasSpace {
    float scale = 1;
    Vec2 size;
};

CanvasSpace spaceOf(const GameObject& o) {
    Vec2 screen = screenSize();
    Canvas* root = outermostCanvas(o);
    float s = root ? root->scaleFactor() : 1.f;
    // The division needs a positive scale, which scaleFactor guarantees by falling back to 1. The
    // area may exceed the reference: a 1600x720 screen with a 1280x720 reference has scale 1 and
    // an area of 1600x720 units.
    return {s, {screen.x / s, screen.y / s}};
}

bool isRootCanvasObject(const GameObject& o) {
    Canvas* c = o.getComponent<Canvas>();
    return c && outermostCanvas(o) == c;
}

// Ancestors without a RectTransform are skipped. Calling rect() on the one found recurses up the
// chain, so nothing is cached and a change in any ancestor shows at once.
Rect parentRect(const GameObject& o) {
    for (const GameObject* p = o.parent(); p; p = p->parent()) {
        if (auto* rt = p->getComponent<RectTransform>()) return rt->rect();
        if (isRootCanvasObject(*p)) break;
    }
    return Rect{{0, 0}, spaceOf(o).size};
}

}  // namespace

// A nested canvas takes its scale from the root's reference resolution; its own is not used.
float Canvas::scaleFactor() const {
    const Canvas* root = outermostCanvas(gameObject());
    Vec2 ref = (root ? root : this)->referenceResolution;
    // Written as negated comparisons so that NaN is caught along with zero and negative sizes.
    if (!(ref.x > 0) || !(ref.y > 0)) return 1.f;
    Vec2 screen = screenSize();
    // The smaller ratio lets both axes fit: 1920x1080 against 1280x720 gives 1.5, while 1600x720
    // gives min(1.25, 1) = 1.
    float s = std::min(screen.x / ref.x, screen.y / ref.y);
    return s > 0 ? s : 1.f;
}

Canvas& Canvas::rootCanvas() {
    Canvas* root = outermostCanvas(gameObject());
    return root ? *root : *this;
}

void Canvas::reflect(Reflect<Canvas>& r) {
    r.field("enabled", &Canvas::enabled).field("sortOrder", &Canvas::sortOrder).field("referenceResolution", &Canvas::referenceResolution);
}

Rect RectTransform::rect() const {
    if (isRootCanvasObject(gameObject())) return Rect{{0, 0}, spaceOf(gameObject()).size};
    Rect p = parentRect(gameObject());
    Vec2 size = p.size();
    // With the default anchors and offsets in a 1280x720 parent at the origin, both anchor points
    // are (640, 360), giving the corners (590, 310) and (690, 410).
    return Rect{p.min + mul(size, anchorMin) + offsetMin, p.min + mul(size, anchorMax) + offsetMax};
}

Rect RectTransform::screenRect() const {
    Rect r = rect();
    float s = spaceOf(gameObject()).scale;
    return Rect{r.min * s, r.max * s};
}

void RectTransform::awake() { joinLiveSet(*this); }
void RectTransform::onDestroy() { leaveLiveSet(*this); }

Vec2 RectTransform::anchoredPosition() const { return offsetMin + mul(sizeDelta(), pivot); }

// Moves both offsets by the same amount, so the size stays as it was.
void RectTransform::setAnchoredPosition(Vec2 p) {
    Vec2 d = p - anchoredPosition();
    offsetMin = offsetMin + d;
    offsetMax = offsetMax + d;
}

// The pivot position must be read before the offsets change. From the defaults, a size of (200,
// 100) gives offsets (-100, -50) and (100, 50), with the pivot still at (0, 0).
void RectTransform::setSizeDelta(Vec2 d) {
    Vec2 at = anchoredPosition();
    offsetMin = at - mul(d, pivot);
    offsetMax = at + mul(d, Vec2{1 - pivot.x, 1 - pivot.y});
}

void RectTransform::reflect(Reflect<RectTransform>& r) {
    r.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("offsetMin", &RectTransform::offsetMin)
        .field("offsetMax", &RectTransform::offsetMax)
        .field("pivot", &RectTransform::pivot);
}

}  // namespace platform
