/*
 * Hides its own object first, then enables the main canvas, or logs an error when that handle is
 * empty.
 */
#include "menus/FirstScreenController.h"

#include "platform/log.h"
#include "platform/object.h"

void FirstScreenController::Close() {
    gameObject().setActive(false);
    if (platform::Canvas* canvas = mainCanvas.get()) canvas->enabled = true;
    else platform::logError("FirstScreenController", gameObject().path() + ": mainCanvas is empty");
}
