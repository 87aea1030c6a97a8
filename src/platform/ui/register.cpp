/*
 * Offers one call that registers the UI component types, each under a string equal to its class
 * name.
 */
#include "platform/ui.h"

namespace platform {

void registerUiTypes() {
    registerComponent<RectTransform>("RectTransform");
    registerComponent<Canvas>("Canvas");
    registerComponent<Text>("Text");
    registerComponent<Image>("Image");
    registerComponent<Button>("Button");
    registerComponent<Animator>("Animator");
    registerComponent<ProgressBar>("ProgressBar");
}

}  // namespace platform
