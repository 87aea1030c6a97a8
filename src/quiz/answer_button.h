#pragma once
// What the right and the wrong answer buttons share: at start they find the quiz and the button
// and image of their own object, and listen to the button's taps.
#include <functional>

#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class Button;
class Image;
}
class TestSystem;

namespace quiz {

struct AnswerParts {
    platform::Handle<TestSystem> ts;
    platform::Handle<platform::Button> btn;
    platform::Handle<platform::Image> img;
};

/// Finds the parts for `answer` and adds `onTap` to the button's tap handlers. `onTap` runs only
/// while `answer` lives.
AnswerParts bindAnswer(platform::Component& answer, std::function<void()> onTap);

/// The tap of an answer: ignored while the quiz waits for an outcome; otherwise the quiz waits and
/// runs `outcome` on itself `delaySeconds` of game time later.
/// Returns whether the tap was taken.
bool takeAnswerTap(TestSystem* ts, void (TestSystem::*outcome)(), float delaySeconds);

}  // namespace quiz
