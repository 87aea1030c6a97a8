/*
 * Wraps the animator's booleans so that without an Animator every flag reads false and writes do
 * nothing, which spares callers a check of their own.
 */
#include "menus/Menu.h"

#include "platform/log.h"

void Menu::awake() {
    animator = platform::Handle<platform::Animator>(getComponent<platform::Animator>());
    if (!animator) platform::logWarning("Menu", gameObject().path() + ": no Animator; the screens switch without transitions");
    if (auto* rect = getComponent<platform::RectTransform>()) {
        // Offsets are distances from the anchors, so zeros drop any margin the scene gave the
        // rectangle.
        rect->offsetMin = {0, 0};
        rect->offsetMax = {0, 0};
    }
}

bool Menu::get(std::string_view parameter) const {
    const platform::Animator* a = animator.get();
    return a && a->getBool(parameter);
}

void Menu::set(std::string_view parameter, bool value) {
    if (platform::Animator* a = animator.get()) a->setBool(parameter, value);
}

void Menu::reflect(platform::Reflect<Menu>& r) {
    r.property<bool>("IsMainMenuOpen", &Menu::IsMainMenuOpen, &Menu::IsMainMenuOpen)
        .property<bool>("IsGarajOpen", &Menu::IsGarajOpen, &Menu::IsGarajOpen)
        .property<bool>("IsLevelMenuOpen", &Menu::IsLevelMenuOpen, &Menu::IsLevelMenuOpen);
}
