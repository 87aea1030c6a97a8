// The main menu's costs, each against its floor in the same run:
// - loading "0-MENU" (read, parse, build, first frame) against the first playable menu the game had
//   (bench/menu/first_menu.json: six level buttons and Quit), and against itself without the quiz panel;
// - one headless frame with the level menu up (90 level buttons with their locks);
// - one headless frame with the theory test asking, and its opening up to the first question,
//   against a frame of the bare main menu;
// - the language switch's key search over 500 texts with a table of 300 keys: the one-pass matcher
//   against trying every key with a substring search (the floor the matcher must beat);
// - a whole language switch (SetLang) over every text of the menu scene.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/register_types.h"
#include "localisation/Dil.h"
#include "localisation/key_matcher.h"
#include "menus/MenuController.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::string& menuFile() {
    static const std::string text = readFile(std::string(BUSGAME_ASSETS_DIR) + "/scenes/menu.json");
    return text;
}
const std::string& firstMenuFile() {
    static const std::string text = readFile(std::string(BENCH_MENU_DIR) + "/first_menu.json");
    return text;
}

/// A store that has seen the first run, so the menu comes straight up.
void returningPlayer(platform::Engine& engine) {
    engine.store().setInt("DatabaseCreated", 1);
    engine.store().setInt("Mute", 1);
}

void loadToFirstFrame(benchmark::State& state, const std::string& file) {
    app::registerAllTypes();
    platform::LogCapture quiet;
    for (auto _ : state) {
        platform::Engine engine;
        returningPlayer(engine);
        const platform::Json doc = platform::Json::parse(file);
        if (!engine.loadSceneFromJson(doc, "0-MENU")) state.SkipWithError("scene refused");
        engine.frame(1.f / 60.f);
        benchmark::DoNotOptimize(engine.activeScene());
    }
}

void BM_LoadFirstMenu(benchmark::State& state) { loadToFirstFrame(state, firstMenuFile()); }
/// The share of a load that is reading the JSON text alone.
void BM_ParseMainMenu(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(platform::Json::parse(menuFile()));
}
/// An engine and its first frame with no scene: what every load above also pays.
void BM_EmptyEngineFrame(benchmark::State& state) {
    app::registerAllTypes();
    platform::LogCapture quiet;
    for (auto _ : state) {
        platform::Engine engine;
        returningPlayer(engine);
        engine.frame(1.f / 60.f);
    }
}
void BM_LoadMainMenu(benchmark::State& state) { loadToFirstFrame(state, menuFile()); }
/// The same menu with the theory test's panel (Canvas/Quiz) cut out, and the main menu's button
/// that shows it left without its action: what the quiz adds to a load.
void BM_LoadMainMenuWithoutQuiz(benchmark::State& state) {
    static const std::string text = [] {
        platform::Json doc = platform::Json::parse(menuFile());
        auto named = [](platform::Json& list, const std::string& name) {
            return std::find_if(list.begin(), list.end(), [&](const platform::Json& o) { return o.value("name", "") == name; });
        };
        platform::Json& objects = doc["objects"];
        auto canvas = named(objects, "Canvas");
        if (canvas == objects.end()) return std::string();
        platform::Json& kids = (*canvas)["children"];
        if (auto quiz = named(kids, "Quiz"); quiz != kids.end()) kids.erase(quiz);
        if (auto menu = named(kids, "MainMenu"); menu != kids.end())
            if (auto button = named((*menu)["children"], "Quiz"); button != (*menu)["children"].end())
                for (auto& c : (*button)["components"])
                    if (c.value("type", "") == "Button") c["fields"]["onClick"] = platform::Json::array();
        return doc.dump();
    }();
    loadToFirstFrame(state, text);
}

/// "0-MENU" loaded for a returning player and its first frame run, in `engine`.
void menuUp(platform::Engine& engine, benchmark::State& state) {
    app::registerAllTypes();
    returningPlayer(engine);
    if (!engine.loadSceneFromJson(platform::Json::parse(menuFile()), "0-MENU")) state.SkipWithError("scene refused");
    engine.frame(1.f / 60.f);
}

void BM_LevelMenuFrame(benchmark::State& state) {
    platform::LogCapture quiet;
    platform::Engine engine;
    menuUp(engine, state);
    engine.findObjectOfType<MenuController>()->OpenLevelMenu();
    engine.runSeconds(2.f);
    if (!engine.findPath("Canvas/LevelMenu")->activeInHierarchy()) state.SkipWithError("level menu not shown");
    for (auto _ : state) engine.frame(1.f / 60.f);
}

/// The floor of the quiz's frames: the main menu up, nothing else open.
void BM_MainMenuFrame(benchmark::State& state) {
    platform::LogCapture quiet;
    platform::Engine engine;
    menuUp(engine, state);
    engine.runSeconds(2.f);
    if (!engine.findPath("Canvas/MainMenu")->activeInHierarchy()) state.SkipWithError("main menu not shown");
    for (auto _ : state) engine.frame(1.f / 60.f);
}

/// "0-MENU" with the theory test open at its first question (its answers started).
platform::GameObject* quizUp(platform::Engine& engine, benchmark::State& state) {
    menuUp(engine, state);
    engine.runSeconds(2.f);
    platform::GameObject* quiz = engine.findPath("Canvas/Quiz");
    if (!quiz || !engine.findPath("Canvas/MainMenu/Quiz")->getComponent<platform::Button>()->click()) {
        state.SkipWithError("no quiz button");
        return nullptr;
    }
    engine.frame(1.f / 60.f);
    engine.frame(1.f / 60.f);
    if (!engine.findPath("Canvas/Quiz/Progress")->activeInHierarchy()) state.SkipWithError("no question shown");
    return quiz;
}

/// One headless frame while a question is asked.
void BM_QuizFrame(benchmark::State& state) {
    platform::LogCapture quiet;
    platform::Engine engine;
    if (!quizUp(engine, state)) return;
    for (auto _ : state) engine.frame(1.f / 60.f);
}

/// What the tap on the quiz button costs before the first question is up: the panel shown again
/// (a new shuffled run of all questions, the first one shown, its answers tinted) and that frame.
void BM_QuizOpenToFirstQuestion(benchmark::State& state) {
    platform::LogCapture quiet;
    platform::Engine engine;
    platform::GameObject* quiz = quizUp(engine, state);
    if (!quiz) return;
    for (auto _ : state) {
        quiz->setActive(false);
        quiz->setActive(true);
        engine.frame(1.f / 60.f);
    }
}

// ---- key search ----

struct Corpus {
    std::vector<std::string> keys;   ///< longest first, as a table is sorted
    std::vector<std::string> texts;
};

/// 300 keys of 3-24 letters and 500 texts of 8-40 characters, about half of them holding a key.
const Corpus& corpus() {
    static const Corpus c = [] {
        Corpus out;
        std::mt19937 gen(5);
        auto letters = [&](int n) {
            std::string s;
            for (int i = 0; i < n; ++i) s += static_cast<char>('a' + std::uniform_int_distribution<int>(0, 25)(gen));
            return s;
        };
        for (int k = 0; k < 300; ++k) out.keys.push_back(letters(std::uniform_int_distribution<int>(3, 24)(gen)));
        std::sort(out.keys.begin(), out.keys.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
        for (int t = 0; t < 500; ++t) {
            std::string text = letters(std::uniform_int_distribution<int>(4, 16)(gen));
            if (t % 2 == 0) text += " " + out.keys[std::uniform_int_distribution<size_t>(0, out.keys.size() - 1)(gen)];
            text += " " + letters(std::uniform_int_distribution<int>(2, 12)(gen));
            out.texts.push_back(text);
        }
        return out;
    }();
    return c;
}

void BM_KeySearchEveryKey(benchmark::State& state) {
    const Corpus& c = corpus();
    for (auto _ : state) {
        int sum = 0;
        for (const std::string& t : c.texts) {
            for (size_t k = 0; k < c.keys.size(); ++k)
                if (t.find(c.keys[k]) != std::string::npos) {
                    sum += static_cast<int>(k);
                    break;
                }
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_KeySearchMatcher(benchmark::State& state) {
    const Corpus& c = corpus();
    const localisation::KeyMatcher m(std::vector<std::string_view>(c.keys.begin(), c.keys.end()));
    for (auto _ : state) {
        int sum = 0;
        for (const std::string& t : c.texts) sum += m.firstKey(t);
        benchmark::DoNotOptimize(sum);
    }
}

void BM_KeyMatcherBuild(benchmark::State& state) {
    const Corpus& c = corpus();
    const std::vector<std::string_view> keys(c.keys.begin(), c.keys.end());
    for (auto _ : state) benchmark::DoNotOptimize(localisation::KeyMatcher(keys));
}

/// One language switch of the whole menu scene (every text put back, then translated).
void BM_MenuLanguageSwitch(benchmark::State& state) {
    platform::LogCapture quiet;
    platform::Engine engine;
    menuUp(engine, state);
    Dil* dil = engine.findObjectOfType<Dil>(true);
    state.counters["texts"] = static_cast<double>(platform::Text::all().size());
    state.counters["rows"] = static_cast<double>(dil->diction.size());
    int lang = 1;
    for (auto _ : state) {
        dil->SetLang(lang);
        lang = lang % 6 + 1;
    }
}

}  // namespace

BENCHMARK(BM_LoadFirstMenu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMainMenu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMainMenuWithoutQuiz)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseMainMenu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyEngineFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelMenuFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuizFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuizOpenToFirstQuestion)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeySearchEveryKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeySearchMatcher)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyMatcherBuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuLanguageSwitch)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
