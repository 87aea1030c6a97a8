/*
 * Connects the right answer to the quiz: start binds the button and onTap schedules
 * TestSystem::TrueAnswer.
 */
#include "quiz/TestSystemTrueAnswer.h"

#include "quiz/TestSystem.h"
#include "quiz/answer_button.h"

namespace {
constexpr float kRightAnswerDelay = 0.3f;  // s of game time
}

void TestSystemTrueAnswer::start() {
    quiz::AnswerParts parts = quiz::bindAnswer(*this, [this] { onTap(); });
    ts = parts.ts;
    btn = parts.btn;
    img = parts.img;
}

void TestSystemTrueAnswer::onTap() {
    TestSystem* quiz = ts.get();
    // Claiming the quiz comes before tinting, so a tap during another answer's delay changes no
    // colour here.
    if (!quiz::takeAnswerTap(quiz, &TestSystem::TrueAnswer, kRightAnswerDelay)) return;
    if (img) img->color = quiz->rightTint();
}

void TestSystemTrueAnswer::reflect(platform::Reflect<TestSystemTrueAnswer>& r) {
    r.field("ts", &TestSystemTrueAnswer::ts).field("btn", &TestSystemTrueAnswer::btn).field("img", &TestSystemTrueAnswer::img);
}
