#pragma once
// The right answer of a question: a tap tints it green and, 0.3 s of game time later, lets the
// quiz go on.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"
#include "platform/ui.h"

class TestSystem;

class TestSystemTrueAnswer : public platform::Component {
public:
    platform::Handle<TestSystem> ts;           ///< the quiz, found in the scene at start
    platform::Handle<platform::Button> btn;    ///< the button on this object
    platform::Handle<platform::Image> img;     ///< the image on this object; its colour is the tint

    void start() override;

    static void reflect(platform::Reflect<TestSystemTrueAnswer>& r);

private:
    void onTap();
};
