// The theory test on a small quiz: three questions of a right and a wrong answer each, the three
// panels, the progress label and a garage whose balances a win refreshes.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/Database.h"
#include "data/data_types.h"
#include "garage/garage_types.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/ui.h"
#include "quiz/TestSystem.h"
#include "quiz/quiz_types.h"
#include "support/scene_json.h"

namespace {

using platform::Color;
using platform::Json;
using testing_support::comp;
using testing_support::node;

// The Image carries the tint that the tests read and the Button takes their taps; the type passed
// in decides whether the answer is right or wrong.
Json answer(const std::string& name, const std::string& type) {
    return node(name, Json::array({comp("Image"), comp("Button"), comp(type)}));
}

// The question itself has no components, only its two answers. Their fixed names let a test build
// paths such as "Quiz/Q0/Right" whichever question is showing.
Json question(int i) {
    return node("Q" + std::to_string(i), Json::array(),
                Json::array({answer("Wrong", "TestSystemFalseAnswer"), answer("Right", "TestSystemTrueAnswer")}));
}

void expectTint(const Color& actual, const Color& expected, const std::string& what) {
    EXPECT_FLOAT_EQ(actual.r, expected.r) << what;
    EXPECT_FLOAT_EQ(actual.g, expected.g) << what;
    EXPECT_FLOAT_EQ(actual.b, expected.b) << what;
    EXPECT_FLOAT_EQ(actual.a, expected.a) << what;
}

// The three tints share an alpha of 0.4 and differ only in red and green, so a check also catches
// a tint that changes the transparency.
const Color kNeutral{0, 0, 0, 0.4f}, kGreen{0, 1, 0, 0.4f}, kRed{1, 0, 0, 0.4f};

class TestSystemTest : public ::testing::Test {
protected:
    // The component names in the scene JSON have to be registered before play() loads it. The
    // constructor runs before each test body, so a test can call play() straight away.
    TestSystemTest() {
        platform::registerUiTypes();
        playerdata::registerDataTypes();
        garage::registerGarageTypes();
        quiz::registerQuizTypes();
    }

    /// Loads the quiz with `questionCount` of `questionTotal` questions and runs its first frame.
    void play(int questionCount, int questionTotal = 3) {
        // questionTotal sets how many questions exist under the quiz and questionCount how many a
        // run should ask. Keeping them apart allows a run shorter than the list as well as a count
        // the list cannot meet.
        Json quizQuestions = Json::array();
        for (int i = 0; i < questionTotal; ++i) quizQuestions.push_back(question(i));
        // The panel buttons reach the quiz through onClick entries, as a player would, so tapping
        // them also tests that the named methods can be called from scene data.
        Json next = comp("Button", {{"onClick", Json::array({{{"target", "Quiz"}, {"component", "TestSystem"}, {"method", "NextQuestion"}}})}});
        Json again = comp("Button", {{"onClick", Json::array({{{"target", "Quiz"}, {"component", "TestSystem"}, {"method", "StartTest"}}})}});
        Json objects = Json::array(
            {node("Quiz",
                  Json::array({comp("TestSystem", {{"Gold", 100}, {"Pearl", 5}, {"QuestionCount", questionCount},
                                                   {"trueMenu", "Panels/True"}, {"falseMenu", "Panels/False"}, {"winMenu", "Panels/Win"},
                                                   {"market", "Garage"}, {"gain", "Panels/Win/Gold"}, {"gain2", "Panels/Win/Pearl"},
                                                   {"QuestionLabel", "Label"}})}),
                  quizQuestions),
             node("Panels", Json::array(),
                  Json::array({node("True", Json::array(), Json::array({node("Next", Json::array({next}))})),
                               node("False", Json::array(), Json::array({node("TryAgain", Json::array({again}))})),
                               node("Win", Json::array(), Json::array({node("Gold", Json::array({comp("Text")})),
                                                                       node("Pearl", Json::array({comp("Text")}))}))})),
             node("Label", Json::array({comp("Text")})),
             node("Garage", Json::array({comp("Marketing", {{"GoldText", "Garage/Gold"}, {"TGoldText", "Garage/Pearl"}})}),
                  Json::array({node("Gold", Json::array({comp("Text")})), node("Pearl", Json::array({comp("Text")}))}))});
        // A fatal assertion in this helper leaves play() but not the calling test, which goes on
        // with whatever was loaded. The frame afterwards gives the loaded components their first
        // update before anything is tapped.
        ASSERT_TRUE(engine.loadSceneFromJson({{"objects", objects}}, "Quiz"));
        engine.frame(1.f / 60.f);
    }

    // A reference must refer to something, so a wrong path records a failure and returns a newly
    // made placeholder object instead of null.
    platform::GameObject& at(const std::string& path) {
        platform::GameObject* o = engine.findPath(path);
        if (!o) ADD_FAILURE() << "no object " << path;
        return o ? *o : engine.createObject("missing " + path);
    }
    // Asks about the whole hierarchy: an object that is itself active but sits under a hidden
    // parent counts as not shown.
    bool shown(const std::string& path) { return at(path).activeInHierarchy(); }
    TestSystem& quiz() { return *at("Quiz").getComponent<TestSystem>(); }
    /// Names of the questions shown now.
    std::vector<std::string> shownQuestions() {
        std::vector<std::string> out;
        for (const auto& q : at("Quiz").children())
            if (q->activeInHierarchy()) out.push_back(q->name());
        return out;
    }
    /// The one question shown; fails the test when there is not exactly one.
    std::string current() {
        // Returns the full path, such as "Quiz/Q1", so that callers can append "/Right" or
        // "/Wrong". It is empty when nothing is shown.
        auto qs = shownQuestions();
        EXPECT_EQ(qs.size(), 1u);
        return qs.empty() ? "" : "Quiz/" + qs.front();
    }
    bool tap(const std::string& path) { return at(path).getComponent<platform::Button>()->click(); }
    Color tint(const std::string& path) { return at(path).getComponent<platform::Image>()->color; }
    std::string text(const std::string& path) { return at(path).getComponent<platform::Text>()->text; }

    platform::LogCapture logs;
    platform::Engine engine;
};

TEST_F(TestSystemTest, ARunWonAsksEveryQuestionOnceAndPaysWithTheRatesButShowsTheConfiguredAmounts) {
    Database& db = Database::Instance();
    // Balances and rates are set here rather than assumed, because the sums at the end depend on
    // them. Rates of 2 and 3 differ from 1 and from each other, so a rate left out or swapped
    // changes the result.
    db.Gold(10);
    db.Pearl(1);
    db.GoldRate(2);
    db.PearlRate(3);
    play(3);

    // A set drops repeats and ignores order, so three entries after three rounds prove that no
    // question came twice, in whatever order they were asked.
    std::set<std::string> asked;
    for (int i = 1; i <= 3; ++i) {
        const std::string q = current();
        asked.insert(q);
        EXPECT_EQ(text("Label"), std::to_string(i) + " / 3");
        EXPECT_TRUE(shown("Label"));
        expectTint(tint(q + "/Right"), kNeutral, "right answer before the tap");
        expectTint(tint(q + "/Wrong"), kNeutral, "wrong answer before the tap");

        ASSERT_TRUE(tap(q + "/Right"));
        // The result of this tap is deliberately not checked; what counts is that it adds no
        // second advance, which currentIndex shows below.
        tap(q + "/Right");  // a second tap within the delay is dropped
        expectTint(tint(q + "/Right"), kGreen, "tapped right answer");
        // The two waits bracket the 0.3 s delay: at 0.25 s the question must still be there, at
        // 0.35 s it must be gone.
        engine.runSeconds(0.25f);
        EXPECT_EQ(current(), q) << "the outcome waits 0.3 s";
        EXPECT_FALSE(shown("Panels/True"));
        engine.runSeconds(0.1f);
        EXPECT_TRUE(shownQuestions().empty());
        EXPECT_FALSE(shown("Label"));
        // Had the dropped second tap counted, the index would be 2 after the first round instead
        // of 1.
        EXPECT_EQ(quiz().currentIndex, i) << "one advance per question";
        EXPECT_FALSE(quiz().waiting);
        if (i < 3) {
            EXPECT_TRUE(shown("Panels/True"));
            EXPECT_EQ(db.Gold(), 10) << "nothing paid before the last answer";
            ASSERT_TRUE(tap("Panels/True/Next"));
            EXPECT_FALSE(shown("Panels/True"));
            engine.frame(1.f / 60.f);  // the next question's answers start
        }
    }
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_FALSE(shown("Panels/True")) << "the win panel takes the correct-answer panel's place";
    EXPECT_TRUE(shown("Panels/Win"));
    // Payment is amount times rate on top of the old balance: 10 + 200 = 210 gold and 1 + 15 = 16
    // pearls. The win panel shows the plain 100 and 5, while the garage labels show the new
    // balances.
    EXPECT_EQ(db.Gold(), 10 + 100 * 2);
    EXPECT_EQ(db.Pearl(), 1 + 5 * 3);
    EXPECT_EQ(text("Panels/Win/Gold"), "100");
    EXPECT_EQ(text("Panels/Win/Pearl"), "5");
    EXPECT_EQ(text("Garage/Gold"), "210");
    EXPECT_EQ(text("Garage/Pearl"), "16");
}

TEST_F(TestSystemTest, AWrongAnswerShowsTheRightOneGreenForThreeSecondsThenEndsTheRun) {
    // The balance is read, not set, since this test only needs to show that a lost run leaves it
    // unchanged.
    const int gold = Database::Instance().Gold();
    play(3);
    const std::string q = current();
    ASSERT_TRUE(tap(q + "/Wrong"));
    expectTint(tint(q + "/Wrong"), kRed, "tapped wrong answer");
    expectTint(tint(q + "/Right"), kGreen, "right answer after a wrong tap");

    // Taps during the delay change neither tint nor outcome.
    tap(q + "/Right");
    tap(q + "/Wrong");
    expectTint(tint(q + "/Wrong"), kRed, "wrong answer tapped again");
    expectTint(tint(q + "/Right"), kGreen, "right answer tapped during the delay");
    // With the later 0.2 s this brackets the three-second delay: nothing may have happened at 2.9
    // s, and the run must have ended at 3.1 s.
    engine.runSeconds(2.9f);
    EXPECT_EQ(current(), q);
    EXPECT_FALSE(shown("Panels/False"));
    EXPECT_FALSE(shown("Panels/True")) << "the right answer tapped in the delay did not count";
    EXPECT_TRUE(quiz().waiting);

    engine.runSeconds(0.2f);
    EXPECT_TRUE(shownQuestions().empty());
    EXPECT_TRUE(shown("Panels/False"));
    EXPECT_FALSE(shown("Panels/True"));
    EXPECT_FALSE(shown("Panels/Win"));
    EXPECT_FALSE(shown("Label"));
    EXPECT_EQ(Database::Instance().Gold(), gold);

    // Try again begins a new run from the first question.
    ASSERT_TRUE(tap("Panels/False/TryAgain"));
    EXPECT_FALSE(shown("Panels/False"));
    // The new run needs a frame before its answers are checked, as after the first load.
    engine.frame(1.f / 60.f);
    const std::string again = current();
    EXPECT_EQ(text("Label"), "1 / 3");
    expectTint(tint(again + "/Right"), kNeutral, "tints reset for the new run");
    expectTint(tint(again + "/Wrong"), kNeutral, "tints reset for the new run");
}

TEST_F(TestSystemTest, AOneQuestionQuizWinsWithoutTheCorrectAnswerPanel) {
    Database& db = Database::Instance();
    db.Gold(0);
    db.Pearl(0);
    // Three questions exist but the run asks for one, so the first right answer is also the last.
    // The label therefore counts to 1, not to 3.
    play(1);
    EXPECT_EQ(text("Label"), "1 / 1");
    ASSERT_TRUE(tap(current() + "/Right"));
    engine.runSeconds(0.35f);
    EXPECT_TRUE(shown("Panels/Win"));
    EXPECT_FALSE(shown("Panels/True"));
    // Starting from zero, exactly 100 and 5 mean that both rates are 1 here, unlike the 2 and 3 of
    // the run won above.
    EXPECT_EQ(db.Gold(), 100);
    EXPECT_EQ(db.Pearl(), 5);
}

TEST_F(TestSystemTest, AQuizHiddenMidAnswerDropsTheOutcomeAndShowsAFreshRunWhenShownAgain) {
    play(3);
    const std::string q = current();
    ASSERT_TRUE(tap(q + "/Wrong"));
    at("Quiz").setActive(false);  // the player leaves during the 3 s
    // Hiding the quiz must clear the waiting flag at once; if it stayed set, the next run would go
    // on ignoring taps.
    EXPECT_FALSE(quiz().waiting);
    // Longer than the three-second delay, so an outcome still pending would have shown its panel
    // by now.
    engine.runSeconds(3.5f);
    EXPECT_FALSE(shown("Panels/False")) << "the dropped outcome never ran";

    at("Quiz").setActive(true);
    // Checked without a frame in between, so showing the quiz again must itself start the run.
    EXPECT_EQ(text("Label"), "1 / 3");
    const std::string again = current();
    expectTint(tint(again + "/Right"), kNeutral, "a fresh run");
    expectTint(tint(again + "/Wrong"), kNeutral, "a fresh run");
    // Waits out the old delay a second time, now with the quiz visible, in case the outcome was
    // merely suspended while it was hidden.
    engine.runSeconds(3.5f);
    EXPECT_EQ(current(), again) << "nothing left over from the run that was left";
    EXPECT_FALSE(shown("Panels/False"));
    ASSERT_TRUE(tap(again + "/Right")) << "taps are taken again";
    engine.runSeconds(0.35f);
    EXPECT_TRUE(shown("Panels/True"));
}

class RefusedCount : public TestSystemTest, public ::testing::WithParamInterface<int> {};

TEST_P(RefusedCount, ShowsNothingPaysNothingAndLogsOneLineNamingTheObject) {
    const int count = GetParam();
    Database& db = Database::Instance();
    // Whatever balances are there serve as the baseline, because a refused run must leave both
    // alone.
    const int gold = db.Gold(), pearls = db.Pearl();
    play(count);
    EXPECT_TRUE(shownQuestions().empty());
    for (const char* panel : {"Label", "Panels/True", "Panels/False", "Panels/Win"}) EXPECT_FALSE(shown(panel)) << panel;
    // The whole line is matched, with the allowed range taken from the three questions play()
    // builds. A count of exactly one also rules out a message repeated on later frames.
    EXPECT_EQ(logs.count("Quiz: TestSystem.QuestionCount " + std::to_string(count) +
                         " is outside 1 to 3 (the questions under it); the test does not start"),
              1u);
    // A control calling for the next question shows nothing either, and nothing is paid.
    quiz().NextQuestion();
    EXPECT_TRUE(shownQuestions().empty());
    EXPECT_EQ(db.Gold(), gold);
    EXPECT_EQ(db.Pearl(), pearls);
}

// 0 and 4 are the nearest values outside the allowed 1 to 3, so a bound that is off by one fails
// here.
INSTANTIATE_TEST_SUITE_P(BelowOneOrAboveTheQuestions, RefusedCount, ::testing::Values(0, 4));

TEST_F(TestSystemTest, TheShuffleSwapsEachDrawWithTheLastUnshuffledElement) {
    // Replays the generator's draws: k from [0, n) before n is decremented, then element k swaps
    // with element n - 1.
    platform::rng().seed(7);
    std::vector<int> shuffled{0, 1, 2, 3, 4};
    TestSystem::Shuffle(shuffled);
    // Drawing once more shows where the generator stands: the number matches the replay below only
    // if both used up the same count of draws.
    const int after = platform::rng().range(0, 1000);

    platform::rng().seed(7);
    std::vector<int> expected{0, 1, 2, 3, 4};
    // n runs 5, 4, 3, 2: the first draw picks from indices 0 to 4 and swaps with element 4, the
    // last picks from 0 to 1 and swaps with element 1. An element left alone needs no draw.
    for (int n = 5; n > 1; --n) std::swap(expected[platform::rng().range(0, n)], expected[n - 1]);
    EXPECT_EQ(shuffled, expected);
    EXPECT_EQ(platform::rng().range(0, 1000), after) << "five elements draw four numbers";

    platform::rng().seed(7);
    // The first number after seeding is the reference. If either short list drew anything, the
    // number read after the two shuffles would be a later one in the sequence.
    const int first = platform::rng().range(0, 1000);
    platform::rng().seed(7);
    std::vector<int> none, one{9};
    TestSystem::Shuffle(none);
    TestSystem::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{9});
    EXPECT_EQ(platform::rng().range(0, 1000), first) << "lists of 0 and 1 element draw nothing";
}

}  // namespace
