/*
 * Connects a wrong answer to the quiz. start binds the button through bindAnswer and looks up the
 * right answer's image; onTap first claims the quiz through takeAnswerTap and then paints both
 * images.
 */
#include "quiz/TestSystemFalseAnswer.h"

#include "platform/object.h"
#include "quiz/TestSystem.h"
#include "quiz/TestSystemTrueAnswer.h"
#include "quiz/answer_button.h"

namespace {
constexpr float kWrongAnswerDelay = 3.f;  // s of game time
}

void TestSystemFalseAnswer::start() {
    quiz::AnswerParts parts = quiz::bindAnswer(*this, [this] { onTap(); });
    ts = parts.ts;
    btn = parts.btn;
    img = parts.img;
    // The right answer of the same question: the parent itself first, then its active descendants.
    imgTrue = nullptr;
    // Without a parent or a right answer imgTrue stays empty, and a tap then tints this image
    // alone.
    if (platform::GameObject* question = gameObject().parent())
        if (auto* right = question->getComponentInChildren<TestSystemTrueAnswer>())
            imgTrue = right->getComponent<platform::Image>();
}

void TestSystemFalseAnswer::onTap() {
    TestSystem* quiz = ts.get();
    // A missing or waiting quiz returns here, so the pointer used below is not null.
    if (!quiz::takeAnswerTap(quiz, &TestSystem::FalseAnswer, kWrongAnswerDelay)) return;
    if (img) img->color = quiz->wrongTint();
    if (imgTrue) imgTrue->color = quiz->rightTint();
}

void TestSystemFalseAnswer::reflect(platform::Reflect<TestSystemFalseAnswer>& r) {
    r.field("ts", &TestSystemFalseAnswer::ts)
        .field("btn", &TestSystemFalseAnswer::btn)
        .field("img", &TestSystemFalseAnswer::img)
        .field("imgTrue", &TestSystemFalseAnswer::imgTrue);
}
