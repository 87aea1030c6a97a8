#pragma once
// The theory test: every direct child of this object is a question (a panel with its answer
// buttons, one of them right). A run shuffles all questions, asks the first `QuestionCount` one
// after another and pays `Gold` and `Pearl` (times the player's rates) when every answer was right.
// The panels and the label must sit elsewhere in the scene, or they would count as questions.
#include <string>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/random.h"
#include "platform/reflect.h"

namespace platform {
class Text;
}
class Marketing;

class TestSystem : public platform::Component {
public:
    using ObjectList = std::vector<platform::Handle<platform::GameObject>>;

    int Gold = 0;            ///< gold of a won run, before the player's gold rate
    int Pearl = 0;           ///< pearls of a won run, before the player's pearl rate
    int QuestionCount = 10;  ///< questions in one run; 1 to the number of questions
    platform::Handle<platform::GameObject> trueMenu;   ///< the correct-answer panel
    platform::Handle<platform::GameObject> falseMenu;  ///< the wrong-answer panel
    platform::Handle<platform::GameObject> winMenu;    ///< shown when the run is won
    platform::Handle<Marketing> market;                ///< garage whose balances a win refreshes (optional)
    platform::Handle<platform::Text> gain;             ///< win panel: the configured gold
    platform::Handle<platform::Text> gain2;            ///< win panel: the configured pearls
    float opacity = 0.6f;    ///< taken off the alpha (1) of every answer tint
    ObjectList questions;    ///< the questions of the current run, in asking order
    ObjectList _questions;   ///< every question, shuffled
    int currentIndex = 0;    ///< position in `questions` of the question being asked
    bool waiting = false;    ///< an answer was tapped and its outcome has not run yet
    platform::Handle<platform::Text> QuestionLabel;    ///< progress, "3 / 10"

    /// The first start begins a run; so does every later showing of the quiz (a panel opened
    /// again), so that a player coming back finds a fresh run.
    void onEnable() override;
    void start() override;
    /// A quiz hidden while an answer's outcome is pending drops that outcome: it would otherwise
    /// land in the next run.
    void onDisable() override;

    /// Begins a new shuffled run. Refuses, with one log line and nothing shown, when
    /// `QuestionCount` is below 1 or above the number of questions.
    void StartTest();
    /// Shows the question at `currentIndex`; nothing when the run has no such question.
    void NextQuestion();
    /// Outcome of a right answer: the correct-answer panel, or the win after the last question.
    void TrueAnswer();
    /// Outcome of a wrong answer: the run ends on the wrong-answer panel.
    void FalseAnswer();
    /// Gives every answer of the shown question the neutral tint.
    void ResetButtons();
    /// Hides every question.
    void HideAll();
    /// Pays the reward and shows the win panel.
    void Win();

    /// Fisher-Yates from the back on the engine's shared generator: a list of n elements draws
    /// n - 1 numbers, a list of 0 or 1 element none.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            const int k = platform::rng().range(0, n);
            T item = std::move(list[k]);
            --n;
            list[k] = std::move(list[n]);
            list[n] = std::move(item);
        }
    }

    /// Answer tints: black, green and red, each with alpha 1 - `opacity`.
    platform::Color neutralTint() const { return {0, 0, 0, 1.f - opacity}; }
    platform::Color rightTint() const { return {0, 1, 0, 1.f - opacity}; }
    platform::Color wrongTint() const { return {1, 0, 0, 1.f - opacity}; }

    static void reflect(platform::Reflect<TestSystem>& r);

private:
    void hideLabel();

    bool started_ = false;  ///< start() has run: later enables begin a new run themselves
};
