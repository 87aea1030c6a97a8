/*
 * Holds the binding and tap gate common to both answer kinds; the quiz's waiting flag makes all
 * its answers share one pending outcome.
 */
#include "quiz/answer_button.h"

#include <memory>
#include <utility>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "quiz/TestSystem.h"

namespace quiz {

AnswerParts bindAnswer(platform::Component& answer, std::function<void()> onTap) {
    AnswerParts parts;
    parts.ts = platform::Engine::current().findObjectOfType<TestSystem>();
    parts.btn = answer.getComponent<platform::Button>();
    parts.img = answer.getComponent<platform::Image>();
    if (auto* button = parts.btn.get()) {
        // A weak reference keeps the listener from prolonging the answer's life; isDestroyed
        // covers an answer destroyed while something still holds it.
        std::weak_ptr<platform::Component> self = answer.sharedFromThis();
        button->onClick.addListener([self, tap = std::move(onTap)] {
            if (auto alive = self.lock(); alive && !alive->isDestroyed()) tap();
        });
    }
    return parts;
}

bool takeAnswerTap(TestSystem* ts, void (TestSystem::*outcome)(), float delaySeconds) {
    if (!ts || ts->waiting) return false;
    // Stays set until the outcome runs or the quiz is disabled.
    ts->waiting = true;
    ts->invoke([ts, outcome] { (ts->*outcome)(); }, delaySeconds);
    return true;
}

}  // namespace quiz
