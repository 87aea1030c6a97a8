#pragma once
// The first-run screen of the main menu: Close hides it and brings up the main menu's canvas.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"
#include "platform/ui.h"

class FirstScreenController : public platform::Component {
public:
    platform::Handle<platform::Canvas> mainCanvas;  ///< the main menu's canvas, enabled on Close

    void Close();

    static void reflect(platform::Reflect<FirstScreenController>& r) {
        r.field("mainCanvas", &FirstScreenController::mainCanvas).op("Close", &FirstScreenController::Close);
    }
};
