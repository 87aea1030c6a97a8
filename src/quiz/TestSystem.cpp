/*
 * Runs a quiz from shuffle to payout. StartTest gathers the child objects, shuffles them, keeps
 * the first QuestionCount and calls NextQuestion. A tapped answer sets waiting and schedules
 * TrueAnswer or FalseAnswer on this object. TrueAnswer moves currentIndex on and shows trueMenu
 * or, after the last question, calls Win, which writes the new balances to the Database.
 * TrueAnswer does not call NextQuestion: that is a separate call, which relies on currentIndex
 * having moved already.
 */
#include "quiz/TestSystem.h"

#include <climits>
#include <cstdint>

#include "data/Database.h"
#include "garage/Marketing.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "quiz/TestSystemFalseAnswer.h"
#include "quiz/TestSystemTrueAnswer.h"

namespace {

constexpr const char* kTag = "Quiz";

void setShown(const platform::Handle<platform::GameObject>& object, bool shown) {
    if (auto* o = object.get()) o->setActive(shown);
}

void tint(platform::Component& answer, const platform::Color& color) {
    if (auto* image = answer.getComponent<platform::Image>()) image->color = color;
}

/// balance + amount × rate, held at the ends of the int range instead of wrapping.
int paid(int balance, int amount, int rate) {
    // The sum is built in 64 bits, where two int factors and an int cannot overflow. A balance of
    // 2,000,000,000 plus 100,000,000 at rate 2 is 2,200,000,000, so INT_MAX is returned.
    const int64_t total = int64_t{balance} + int64_t{amount} * int64_t{rate};
    if (total > INT_MAX) return INT_MAX;
    if (total < INT_MIN) return INT_MIN;
    return static_cast<int>(total);
}

}  // namespace

void TestSystem::onEnable() {
    // started_ is false until start has run, so the first showing begins one run instead of one
    // here and another in start.
    if (started_) StartTest();
}

void TestSystem::start() {
    started_ = true;
    StartTest();
}

void TestSystem::onDisable() {
    // Dropping the pending outcome also drops the call that would have cleared waiting. It must be
    // cleared here, or the next run would ignore its taps.
    cancelInvoke();
    waiting = false;
}

void TestSystem::StartTest() {
    _questions.clear();
    for (const auto& child : gameObject().children()) _questions.emplace_back(child);

    setShown(falseMenu, false);
    setShown(trueMenu, false);
    setShown(winMenu, false);
    hideLabel();
    HideAll();
    currentIndex = 0;

    const int available = static_cast<int>(_questions.size());
    // With 12 children a count of 10 passes, while 0 and 13 are refused. The check keeps the range
    // copied below inside the list, and the emptied questions make a later NextQuestion return
    // early.
    if (QuestionCount < 1 || QuestionCount > available) {
        questions.clear();
        platform::logError(kTag, gameObject().path() + ": TestSystem.QuestionCount " + std::to_string(QuestionCount) +
                                     " is outside 1 to " + std::to_string(available) +
                                     " (the questions under it); the test does not start");
        return;
    }

    Shuffle(_questions);
    questions.assign(_questions.begin(), _questions.begin() + QuestionCount);
    NextQuestion();
}

void TestSystem::NextQuestion() {
    setShown(trueMenu, false);
    // After a win currentIndex equals the size of questions, so a further call shows nothing.
    if (currentIndex < 0 || currentIndex >= static_cast<int>(questions.size())) return;
    platform::GameObject* question = questions[currentIndex].get();
    if (!question) return;
    question->setActive(true);
    // The question has to be active by now, because ResetButtons does not ask its search to
    // include inactive objects.
    ResetButtons();
    if (auto* label = QuestionLabel.get()) {
        label->text = std::to_string(currentIndex + 1) + " / " + std::to_string(QuestionCount);
        label->gameObject().setActive(true);
    }
}

void TestSystem::TrueAnswer() {
    HideAll();
    ++currentIndex;
    // In a run of 10 the last right answer moves currentIndex from 9 to 10, which equals the size
    // and wins.
    if (currentIndex == static_cast<int>(questions.size()))
        Win();
    else
        setShown(trueMenu, true);
    waiting = false;
    hideLabel();
}

void TestSystem::FalseAnswer() {
    HideAll();
    setShown(falseMenu, true);
    waiting = false;
    hideLabel();
}

void TestSystem::ResetButtons() {
    const platform::Color neutral = neutralTint();
    for (auto* answer : gameObject().getComponentsInChildren<TestSystemTrueAnswer>()) tint(*answer, neutral);
    for (auto* answer : gameObject().getComponentsInChildren<TestSystemFalseAnswer>()) tint(*answer, neutral);
}

void TestSystem::HideAll() {
    for (const auto& child : gameObject().children()) child->setActive(false);
}

void TestSystem::Win() {
    setShown(winMenu, true);
    Database& db = Database::Instance();
    // The rate multiplies what is paid but not what the panel shows: Gold 500 at rate 2 adds 1000
    // while the text reads 500.
    db.Gold(paid(db.Gold(), Gold, db.GoldRate()));
    db.Pearl(paid(db.Pearl(), Pearl, db.PearlRate()));
    if (auto* text = gain.get()) text->text = std::to_string(Gold);
    if (auto* text = gain2.get()) text->text = std::to_string(Pearl);
    // Comes after both balances are written, so the garage does not refresh from the old ones.
    if (auto* garage = market.get()) garage->UpdateGoldText();
}

void TestSystem::hideLabel() {
    if (auto* label = QuestionLabel.get()) label->gameObject().setActive(false);
}

void TestSystem::reflect(platform::Reflect<TestSystem>& r) {
    r.field("Gold", &TestSystem::Gold)
        .field("Pearl", &TestSystem::Pearl)
        .field("QuestionCount", &TestSystem::QuestionCount)
        .field("trueMenu", &TestSystem::trueMenu)
        .field("falseMenu", &TestSystem::falseMenu)
        .field("winMenu", &TestSystem::winMenu)
        .field("market", &TestSystem::market)
        .field("gain", &TestSystem::gain)
        .field("gain2", &TestSystem::gain2)
        .field("opacity", &TestSystem::opacity)
        .field("questions", &TestSystem::questions)
        .field("_questions", &TestSystem::_questions)
        .field("currentIndex", &TestSystem::currentIndex)
        .field("waiting", &TestSystem::waiting)
        .field("QuestionLabel", &TestSystem::QuestionLabel)
        .op("StartTest", &TestSystem::StartTest)
        .op("NextQuestion", &TestSystem::NextQuestion)
        .op("TrueAnswer", &TestSystem::TrueAnswer)
        .op("FalseAnswer", &TestSystem::FalseAnswer)
        .op("ResetButtons", &TestSystem::ResetButtons)
        .op("HideAll", &TestSystem::HideAll)
        .op("Win", &TestSystem::Win);
}
