/*
 * The flag is read once, at start, so a later payment leaves the object showing.
 */
#include "rewards/HideWhenGiftPaid.h"

#include "data/Database.h"
#include "platform/object.h"

void HideWhenGiftPaid::start() {
    if (Database::Instance().fg_vote()) gameObject().setActive(false);
}
