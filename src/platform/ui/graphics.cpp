// Texts and images: plain state for the renderer and the game.
#include "platform/ui.h"

namespace platform {

// Names stand in enumerator order: MiddleCenter has the value 4 and is entry 4 here. A new
// alignment needs its name at the same position.
std::vector<std::string_view> enumNames(TextAlignment) {
    return {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
}

// The `true` argument includes texts on inactive objects, which a language switch must reach
// before their panels are shown.
std::vector<Text*> Text::all() { return Engine::current().findObjectsOfType<Text>(true); }

void Text::reflect(Reflect<Text>& r) {
    r.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("alignment", &Text::alignment)
        .field("raycastTarget", &Text::raycastTarget);
}

void Image::reflect(Reflect<Image>& r) {
    r.field("color", &Image::color)
        .field("fillAmount", &Image::fillAmount)
        .field("sprite", &Image::sprite)
        .field("raycastTarget", &Image::raycastTarget);
}

}  // namespace platform
