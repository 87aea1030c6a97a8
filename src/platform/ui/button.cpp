/*
 * Gates a button's click actions on its interactable state and exposes its fields by name.
 */
#include "platform/ui.h"

namespace platform {

bool Button::click() {
    if (!isInteractable()) return false;
    onClick.invoke();
    return true;
}

void Button::reflect(Reflect<Button>& r) { r.field("interactable", &Button::interactable).field("onClick", &Button::onClick); }

}  // namespace platform
