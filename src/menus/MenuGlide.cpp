/*
 * Moves an element by exponential easing: onEnable() may put it at its entry pose, then each
 * lateUpdate() picks a goal from the animator's state and closes part of the remaining gap in
 * position and opacity. No progress is stored apart from the rectangle and the Image, so a goal
 * that changes midway is approached from wherever the element is.
 */
#include "menus/MenuGlide.h"

#include <cmath>

#include "platform/time.h"

void MenuGlide::onEnable() {
    if (!enter) return;
    if (auto* rect = getComponent<platform::RectTransform>()) rect->setAnchoredPosition(enterFrom);
    setAlpha(enterAlpha);
}

const GlidePose* MenuGlide::target() const {
    const platform::Animator* a = animator.get();
    if (!a) return nullptr;
    for (const GlidePose& p : poses)
        if (p.state == a->state()) return &p;
    return nullptr;
}

void MenuGlide::lateUpdate() {
    auto* rect = getComponent<platform::RectTransform>();
    if (!rect) return;
    // Entering without a pose of its own glides to where the scene put it.
    const GlidePose* pose = target();
    // With neither a pose nor `enter`, the goal is the present position: the element stays put
    // while its opacity still eases to 1.
    const platform::Vec2 goal = pose ? pose->position : (enter ? platform::Vec2{0, 0} : rect->anchoredPosition());
    const float goalAlpha = pose ? pose->alpha : 1.f;
    // Eased: each frame covers the same share of what is left, 95 % of the way within `seconds`.
    const float dt = platform::Time::unscaledDeltaTime();
    // The share of the gap that remains after this frame. With 0.4 s and a 0.1 s frame it is
    // exp(-0.75), about 0.47; four such frames leave exp(-3), about 0.05. Zero or negative
    // `seconds` jumps straight to the goal.
    const float keep = seconds > 0.f ? std::exp(-3.f * dt / seconds) : 0.f;
    const platform::Vec2 now = rect->anchoredPosition();
    rect->setAnchoredPosition(goal + (now - goal) * keep);
    setAlpha(goalAlpha + (alpha() - goalAlpha) * keep);
}

void MenuGlide::setAlpha(float a) {
    if (auto* image = getComponent<platform::Image>()) image->color.a = a;
}

float MenuGlide::alpha() const {
    const auto* image = getComponent<platform::Image>();
    return image ? image->color.a : 1.f;
}

void MenuGlide::reflect(platform::Reflect<MenuGlide>& r) {
    r.field("animator", &MenuGlide::animator)
        .field("poses", &MenuGlide::poses)
        .field("enter", &MenuGlide::enter)
        .field("enterFrom", &MenuGlide::enterFrom)
        .field("enterAlpha", &MenuGlide::enterAlpha)
        .field("seconds", &MenuGlide::seconds);
}
