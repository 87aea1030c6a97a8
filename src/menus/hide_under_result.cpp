/*
 * Polls the result canvas and deactivates its own object, which nothing here reactivates.
 */
#include "menus/hide_under_result.h"

#include "platform/object.h"

namespace menus {

void HideUnderResult::update() {
    if (const platform::GameObject* r = results.get(); r && r->activeInHierarchy()) gameObject().setActive(false);
}

}  // namespace menus
