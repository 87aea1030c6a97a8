#pragma once
// User-interface elements as components whose whole state lives here, so that menus and panels
// work and can be tested without a window: rectangle layout, canvases, texts, images, buttons,
// animator booleans, an animated progress bar, and pointer dispatch (UiInput). A renderer only
// draws this state.
//
// Screen space: pixels, origin at the lower-left corner of the screen, y up (the input layer flips
// window coordinates). Layout is authored in canvas units against the root canvas's reference
// resolution and scaled to the screen.
//
// An *element* is an object with a RectTransform and a pointer target: an Image or Text whose
// `raycastTarget` is set, or a Button. It is *shown* when its object is active in the hierarchy and
// every Canvas on it and above it is shown. Pointer events reach the components of the element
// they hit; nothing bubbles to parents (put the Image on the button's own object).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace platform {

// ---------------------------------------------------------------------------------------------
// A float held within [0, 1] (fill amounts, progress). Assigning clamps; NaN reads as 0.

struct Fraction {
    Fraction() = default;
    Fraction(float v) : value_(clampFraction(v)) {}
    Fraction& operator=(float v) {
        value_ = clampFraction(v);
        return *this;
    }
    operator float() const { return value_; }
    static float clampFraction(float v) { return v != v ? 0.f : clamp01(v); }

private:
    float value_ = 0;
};

template <>
struct FieldCodec<Fraction> {
    static constexpr const char* kind = "fraction";
    /// A number; values outside [0, 1] are held at the nearer end.
    static void load(Fraction& f, const Json& v, LoadContext&) { f = detail::number(v); }
    static Json save(const Fraction& f) { return static_cast<float>(f); }
    static void copy(Fraction& d, const Fraction& s, const CopyContext&) { d = s; }
};

// ---------------------------------------------------------------------------------------------
// Layout

struct Rect {
    Vec2 min;  ///< lower-left corner
    Vec2 max;  ///< upper-right corner
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    Vec2 size() const { return {width(), height()}; }
    Vec2 center() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
    /// Lower and left edges inside, upper and right edges outside, so that neighbours never share a
    /// point. An empty or inverted rectangle contains nothing.
    bool contains(Vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
    bool operator==(const Rect&) const = default;
};

/// Anchors are fractions of the parent rectangle; offsets are canvas units from the anchored
/// corners: lower-left = parent point at anchorMin + offsetMin, upper-right = parent point at
/// anchorMax + offsetMax. The parent rectangle is that of the nearest ancestor with a
/// RectTransform, or the whole canvas. A root canvas's own object always fills the screen.
/// The object's Transform plays no part in UI layout.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};  ///< fraction of the parent rectangle (0,0 lower-left)
    Vec2 anchorMax{0.5f, 0.5f};  ///< fraction of the parent rectangle (1,1 upper-right)
    Vec2 offsetMin{-50, -50};    ///< canvas units from the anchorMin point to the lower-left corner
    Vec2 offsetMax{50, 50};      ///< canvas units from the anchorMax point to the upper-right corner
    Vec2 pivot{0.5f, 0.5f};      ///< fraction of the own rectangle that anchoredPosition places

    /// Own rectangle in canvas units (lower-left of the canvas at 0,0).
    Rect rect() const;
    /// Own rectangle in screen pixels.
    Rect screenRect() const;
    bool containsScreenPoint(Vec2 screenPoint) const { return screenRect().contains(screenPoint); }

    /// offsetMax - offsetMin: the size beyond what the anchors span.
    Vec2 sizeDelta() const { return offsetMax - offsetMin; }
    /// Keeps the pivot where it is.
    void setSizeDelta(Vec2 d);
    /// The pivot's position relative to the anchors' reference point.
    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);

    /// From its first activation until it is destroyed it is in the engine's
    /// LiveSet<RectTransform>: the UI is drawn from the roots that hold one.
    void awake() override;
    void onDestroy() override;

    static void reflect(Reflect<RectTransform>& r);
};

/// The root of a UI tree. A hidden canvas hides everything below it, and none of that takes the
/// pointer.
class Canvas : public Component {
public:
    bool enabled = true;                      ///< shown; the game switches menus on and off with it
    int sortOrder = 0;                        ///< higher draws above and takes the pointer first
    Vec2 referenceResolution{1280.f, 720.f};  ///< canvas units of a root canvas; scaled to fit the screen

    /// Component on, `enabled`, and its object active in the hierarchy.
    bool isShown() const { return enabled && isActiveAndOn(); }
    /// Screen pixels per canvas unit: the largest scale at which the reference fits the screen.
    float scaleFactor() const;
    /// The outermost canvas on this object or above it.
    Canvas& rootCanvas();

    static void reflect(Reflect<Canvas>& r);
};

// ---------------------------------------------------------------------------------------------
// Graphics

enum class TextAlignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
std::vector<std::string_view> enumNames(TextAlignment);

class Text final : public Component {
public:
    std::string text;                                 ///< UTF-8
    int fontSize = 14;                                ///< canvas units (points at the reference resolution)
    Color color = Color::black();                     ///< RGBA 0..1
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool raycastTarget = false;                       ///< labels let the pointer through to what is below

    /// Every Text in the open scenes, on active and inactive objects alike, switched on or not,
    /// in hierarchy order (the language switch rewrites them all). Valid within the current call.
    static std::vector<Text*> all();

    static void reflect(Reflect<Text>& r);
};

class Image : public Component {
public:
    Color color = Color::white();  ///< RGBA 0..1, tints the sprite
    Fraction fillAmount = 1.f;     ///< 0..1, part of the image drawn (left to right)
    std::string sprite;            ///< sprite name; empty draws a plain rectangle of `color`
    bool raycastTarget = true;     ///< takes the pointer

    static void reflect(Reflect<Image>& r);
};

// ---------------------------------------------------------------------------------------------
// Controls

/// Taps when a pointer goes down and up on its element. A button that is not interactable (or
/// switched off) takes no pointer events at all, but still covers what is below it.
class Button : public Component {
public:
    bool interactable = true;  ///< false: taps do nothing
    ActionList onClick;        ///< scene actions, then listeners added by code, on each tap

    bool isInteractable() const { return interactable && isActiveAndOn(); }
    /// Held down by a pointer right now (for drawing).
    bool isPressed() const { return pressed_; }
    /// Runs onClick if interactable; returns whether it did. UiInput calls this on a tap.
    bool click();

    void onPointerDown(const PointerEvent&) override { pressed_ = true; }
    void onPointerUp(const PointerEvent&) override { pressed_ = false; }
    void onDisable() override { pressed_ = false; }

    static void reflect(Reflect<Button>& r);

private:
    bool pressed_ = false;
};

struct AnimatorParameter {
    std::string name;    ///< as the game code names it ("IsGarajOpen")
    bool value = false;  ///< starting value, then the current one

    static void reflect(Reflect<AnimatorParameter>& r) { r.field("name", &AnimatorParameter::name).field("value", &AnimatorParameter::value); }
};

/// A state shown while its parameter is true.
struct AnimatorState {
    std::string name;   ///< state name the renderer plays ("Opening")
    std::string param;  ///< boolean parameter that selects it

    static void reflect(Reflect<AnimatorState>& r) { r.field("name", &AnimatorState::name).field("param", &AnimatorState::param); }
};

/// An animation controller reduced to what the game drives: named boolean parameters, and the
/// state they select (the first state whose parameter is true, else `defaultState`).
/// Parameters must be declared in `parameters` (or with addParameter): an unknown name is a typo in
/// game code or data, logged and ignored, and reads false.
class Animator : public Component {
public:
    std::string controller;                   ///< animation set the renderer plays
    std::vector<AnimatorParameter> parameters;///< declared booleans with their starting values
    std::vector<AnimatorState> states;        ///< in priority order
    std::string defaultState;                 ///< shown while no state's parameter is true

    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    bool hasParameter(std::string_view name) const;
    void addParameter(std::string name, bool value = false);
    /// The state the parameters select now.
    const std::string& state() const;
    /// Seconds of game time since setBool last changed the state.
    float stateTime() const;

    static void reflect(Reflect<Animator>& r);

private:
    const AnimatorParameter* find(std::string_view name) const;
    AnimatorParameter* find(std::string_view name);
    double stateSince_ = 0;
};

/// A bar whose `value` is the truth the game reads and writes; the drawn value follows it over
/// `animationTime` seconds of unscaled time (so it also settles while the game is paused). Each
/// change of `value` starts a new glide from the value drawn at that moment.
class ProgressBar : public Component {
public:
    Fraction value = 0.f;           ///< 0..1, target
    float animationTime = 0.25f;    ///< s for the drawn value to reach a new target; 0 jumps
    Handle<Image> fill;             ///< optional image whose fillAmount shows the drawn value

    float displayedValue() const { return displayed_; }

    void onEnable() override;
    void update() override;

    static void reflect(Reflect<ProgressBar>& r);

private:
    void show(float v);
    float displayed_ = 0;
    float from_ = 0;
    float target_ = 0;
    float elapsed_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Pointer dispatch

/// Takes pointer presses and releases at screen positions (from the input layer) or on named
/// elements (scenarios, tests) and delivers them like a player's finger:
/// - down: the topmost shown element under the point (highest canvas sort order, then later in
///   hierarchy order) gets onPointerDown on its active components and becomes the pointer's
///   pressed element;
/// - up: the pressed element gets onPointerUp, wherever the pointer is; if the pointer is still
///   over it, its interactable Buttons tap.
/// An element whose Button is not interactable takes nothing (and blocks what is below).
class UiInput : public EngineService {
public:
    void setScreenSize(Vec2 pixels) { screen_ = pixels; }
    Vec2 screenSize() const { return screen_; }

    /// The topmost shown element at `screenPoint`, nullptr when none.
    GameObject* hitTest(Vec2 screenPoint) const;

    void pointerDown(Vec2 screenPoint, int pointerId = 0);
    void pointerUp(Vec2 screenPoint, int pointerId = 0);
    /// A pointer that is down moved (a finger's drag). Elements that follow a drag (a steering
    /// wheel) read pointerPosition every frame; nothing is delivered.
    void pointerMove(Vec2 screenPoint, int pointerId = 0);
    /// Where a pointer that is down stands now (its press point until it moves); nullopt when it is up.
    std::optional<Vec2> pointerPosition(int pointerId = 0) const;
    /// Moves the pointer that holds `element` (scenarios and tests: a drag on a control).
    /// Returns false when no pointer holds it.
    bool drag(const GameObject& element, Vec2 screenPoint);
    /// The element pressed by this pointer, nullptr when none.
    GameObject* pressed(int pointerId = 0) const;

    /// Pointer 0 goes down on `element`, wherever it is on screen (and whatever covers it).
    /// Returns false, and does nothing, when it is not shown or its Button is not interactable.
    bool press(GameObject& element);
    /// Pointer 0 goes up over `element`: the pressed element gets onPointerUp and, if it is
    /// `element` and still shown, taps. Returns false when pointer 0 was not down.
    bool release(GameObject& element);
    /// press then release. Returns whether the press was taken.
    bool tap(GameObject& element);

    /// Shown and (if it has a Button) interactable.
    static bool acceptsPointer(const GameObject& element);
    static bool isShown(const GameObject& element);

private:
    void deliverDown(GameObject& element, Vec2 at, int pointerId);
    /// Delivers the release to the pointer's pressed element; taps it when `over` is that element.
    bool finishPress(int pointerId, Vec2 at, const GameObject* over);

    struct Press {
        int pointerId = 0;
        Handle<GameObject> element;
        Vec2 at;  ///< where the pointer stands now
    };

    Vec2 screen_{1280.f, 720.f};
    std::vector<Press> pressed_;
};

/// The current engine's UiInput (created on first use).
UiInput& uiInput();
/// The scenario runner's "tap PATH", "press PATH", "release PATH" (see UiInput).
bool tap(GameObject& element);
bool press(GameObject& element);
bool release(GameObject& element);

/// Registers RectTransform, Canvas, Text, Image, Button, Animator and ProgressBar.
void registerUiTypes();

}  // namespace platform
