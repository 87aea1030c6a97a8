#pragma once
// A wrong answer of a question: a tap tints it red and the right answer green and, 3 s of game
// time later, ends the run.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"
#include "platform/ui.h"

class TestSystem;

class TestSystemFalseAnswer : public platform::Component {
public:
    platform::Handle<TestSystem> ts;             ///< the quiz, found in the scene at start
    platform::Handle<platform::Button> btn;      ///< the button on this object
    platform::Handle<platform::Image> img;       ///< the image on this object; its colour is the tint
    platform::Handle<platform::Image> imgTrue;   ///< the image of the same question's right answer

    void start() override;

    static void reflect(platform::Reflect<TestSystemFalseAnswer>& r);

private:
    void onTap();
};
