/*
 * Exercises the loading of scenes and resources, from malformed JSON to builds made ahead on a
 * worker thread. The parameterised cases hand a parsed document straight to the engine and compare
 * the whole error text. The AssetScenes tests instead write a scene list, scenes and a resource to
 * a temporary folder and load them by name or position. Between them they cover when a load takes
 * effect, which thread builds the objects, when a file is read again and what a refused load
 * leaves behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "platform/log.h"
#include "platform/parsed_file_cache.h"
#include "recorder.h"

using namespace platform;
using coretest::journal;
using coretest::Recorder;

namespace {

// One row of the refusal table. The strings are borrowed, so whatever they point into has to live
// until the tests have run.
struct BrokenCase {
    const char* name;
    const char* json;
    const char* error;  ///< exact error text
};

class BrokenScene : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenScene, IsRefusedWholeWithAnErrorNamingFileObjectComponentAndField) {
    // Without the registration, the rows that use Recorder would stop at "unknown component type"
    // and never reach the field checks they are meant for.
    coretest::registerTestTypes();
    Engine engine;
    engine.createObject("Before");
    LogCapture logs;
    const auto& c = GetParam();
    Json doc;
    // Parsing is kept apart from loading, so a typo in a fixture fails under its own message
    // instead of passing for a refusal by the engine.
    try {
        doc = Json::parse(c.json);
    } catch (...) {
        FAIL() << "fixture is not JSON";
    }
    // No file is read here: the path is passed along only to appear in the error text.
    EXPECT_FALSE(engine.loadSceneFromJson(doc, "Broken", "scenes/broken.json"));
    // Fatal on purpose, because the next line indexes the first entry. Exactly one line also means
    // the loader stops at the first problem or reports it once.
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_EQ(logs.lines()[0].text, c.error);
    EXPECT_NE(engine.find("Before"), nullptr) << "the old scene stays";
    EXPECT_EQ(engine.find("Root"), nullptr) << "nothing is half-loaded";
}

// A value nested 100,000 deep where an object description belongs: the error quotes an excerpt.
const std::string kDeepObject = "{\"objects\": [" + std::string(100000, '[') + std::string(100000, ']') + "]}";

// Each row is valid JSON that breaks one rule of the scene format. The numeric rows sit outside
// their types: 4294967296 is 2^32, which a plain narrowing to 32 bits would turn into 0, 3e9 is
// above the largest int, 2147483647, and 1e39 is above the largest float, about 3.4e38. The
// deep_value row borrows its text from kDeepObject, which must stay defined above this table,
// since globals in one file are constructed in order of definition.
const BrokenCase kBroken[] = {
    {"no_objects_key", R"({"objs": []})",
     R"(scene file "scenes/broken.json": unknown top-level key "objs" (a scene has "objects"))"},
    {"missing_name", R"({"objects": [{"tag": "x"}]})", R"(scene file "scenes/broken.json": missing or non-string "name")"},
    {"bad_position", R"({"objects": [{"name": "Root", "position": [1, 2]}]})",
     R"(scene file "scenes/broken.json": object "Root": field "position": expected a list of 3 numbers, got [1,2])"},
    {"unknown_type", R"({"objects": [{"name": "Root", "children": [{"name": "Kid", "components": [{"type": "Nope"}]}]}]})",
     R"(scene file "scenes/broken.json": object "Root/Kid": component "Nope": unknown component type)"},
    {"wrong_field_type", R"({"objects": [{"name": "Root", "components": [{"type": "Recorder", "fields": {"counter": "three"}}]}]})",
     R"(scene file "scenes/broken.json": object "Root": component "Recorder", field "counter": expected an integer, got "three")"},
    {"unknown_field", R"({"objects": [{"name": "Root", "components": [{"type": "Recorder", "fields": {"countr": 1}}]}]})",
     R"(scene file "scenes/broken.json": object "Root": component "Recorder", field "countr": unknown field)"},
    {"dangling_reference", R"({"objects": [{"name": "Root", "components": [{"type": "Recorder", "fields": {"target": "Root/Ghost"}}]}]})",
     R"(scene file "scenes/broken.json": object "Root": component "Recorder", field "target": no object at path "Root/Ghost")"},
    {"bad_list_item", R"({"objects": [{"name": "Root", "components": [{"type": "Recorder", "fields": {"numbers": [1, true]}}]}]})",
     R"(scene file "scenes/broken.json": object "Root": component "Recorder", field "numbers": item 1: expected an integer, got true)"},
    {"action_without_method", R"({"objects": [{"name": "Root", "components": [{"type": "Recorder", "fields": {"onTap": [{"target": "Root", "component": "Recorder", "method": "Nope"}]}}]}]})",
     R"(scene file "scenes/broken.json": object "Root": component "Recorder", field "onTap": action 0: component "Recorder" has no operation "Nope")"},
    {"action_arg_not_a_number", R"({"objects": [{"name": "Root", "components": [{"type": "Recorder", "fields": {"onTap": [{"target": "Root", "component": "Recorder", "method": "Add", "arg": "three"}]}}]}]})",
     R"(scene file "scenes/broken.json": object "Root": component "Recorder", field "onTap": action 0: expected an integer, got "three")"},
    {"action_arg_beyond_int_range", R"({"objects": [{"name": "Root", "components": [{"type": "Recorder", "fields": {"onTap": [{"target": "Root", "component": "Recorder", "method": "Add", "arg": -1e30}]}}]}]})",
     R"(scene file "scenes/broken.json": object "Root": component "Recorder", field "onTap": action 0: expected a 32-bit integer, got -1e+30)"},
    {"int_out_of_range", R"({"objects": [{"name": "Root", "components": [{"type": "Recorder", "fields": {"counter": 4294967296}}]}]})",
     R"(scene file "scenes/broken.json": object "Root": component "Recorder", field "counter": expected a 32-bit integer, got 4294967296)"},
    {"int_as_float_out_of_range", R"({"objects": [{"name": "Root", "components": [{"type": "Recorder", "fields": {"counter": 3e9}}]}]})",
     R"(scene file "scenes/broken.json": object "Root": component "Recorder", field "counter": expected a 32-bit integer, got 3000000000.0)"},
    {"int_far_out_of_range", R"({"objects": [{"name": "Root", "components": [{"type": "Recorder", "fields": {"numbers": [1, -1e300]}}]}]})",
     R"(scene file "scenes/broken.json": object "Root": component "Recorder", field "numbers": item 1: expected a 32-bit integer, got -1e+300)"},
    {"position_out_of_float_range", R"({"objects": [{"name": "Root", "position": [0, 1e39, 0]}]})",
     R"(scene file "scenes/broken.json": object "Root": field "position": expected a number within the float range (+-3.4e38), got 1e+39)"},
    {"deep_value", kDeepObject.c_str(),
     R"(scene file "scenes/broken.json": expected an object description, got [[[[[[[[[...]]]]]]]]])"},
};

// The row's name becomes the end of the test's name, so it has to be unique and made of letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Files, BrokenScene, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

// A scene list and resources in a temporary assets folder.
class AssetScenes : public ::testing::Test {
protected:
    void SetUp() override {
        coretest::registerTestTypes();
        // The process id keeps test processes that run at the same time out of each other's
        // folder. The subfolders have to exist before the first write, because an ofstream does
        // not create directories.
        dir = std::filesystem::temp_directory_path() / ("bg_core_assets_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "resources");
        // Tests also load by position, so the order matters: 0 is First, 1 is Second, 2 is Broken
        // and 3 is Escape, whose path climbs out of the scenes folder.
        write("scenes/index.json", R"({"scenes": [{"name": "First", "file": "first.json"}, {"name": "Second", "file": "second.json"},
                                       {"name": "Broken", "file": "broken.json"}, {"name": "Escape", "file": "../../etc/passwd"}]})");
        write("scenes/first.json", R"({"objects": [{"name": "One"}]})");
        write("scenes/second.json", R"({"objects": [{"name": "Two", "components": [{"type": "Counter"}]}]})");
        // Cut off in the middle of the list, so it fails as JSON before any scene rule is looked
        // at.
        write("scenes/broken.json", R"({"objects": [)");
        write("resources/index.json", R"({"resources": {"bus": "bus.json"}})");
        write("resources/bus.json", R"({"object": {"name": "bus", "tag": "Player", "components": [{"type": "Counter"}]}})");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Replaces the whole file. The temporary stream is closed at the end of the statement, so a
    // load on the next line reads the complete text.
    void write(const char* rel, const char* text) { std::ofstream(dir / rel) << text; }
    std::filesystem::path dir;
};

TEST_F(AssetScenes, LoadsByNameAndPositionAndRefusesUnknownBrokenOrEscapingEntries) {
    Engine engine(EngineConfig{dir});
    EXPECT_TRUE(engine.loadScene(0));
    EXPECT_EQ(engine.activeScene()->name(), "First");
    EXPECT_TRUE(engine.loadScene("Second"));
    EXPECT_NE(engine.find("Two"), nullptr);
    // Capturing starts after the two good loads, so the four lines counted below belong to the
    // four refusals, one each. Position 9 lies past the end of the list of four.
    LogCapture logs;
    EXPECT_FALSE(engine.loadScene("Nowhere"));
    EXPECT_FALSE(engine.loadScene(9));
    EXPECT_FALSE(engine.loadScene("Broken"));
    EXPECT_FALSE(engine.loadScene("Escape"));
    // A refused load leaves the scene that was active before it in place.
    EXPECT_EQ(engine.activeScene()->name(), "Second");
    EXPECT_EQ(logs.lines().size(), 4u);
    EXPECT_TRUE(logs.contains("scene file \"scenes/broken.json\": not valid JSON"));
}

// Both limits belong to reading a file, and both have to be reported as an ordinary refusal. At
// 300,000 levels, a parser that recurses once per level could exhaust the stack instead of
// returning an error.
TEST_F(AssetScenes, DeepOrOversizedFilesAreRefusedByName) {
    write("scenes/index.json", R"({"scenes": [{"name": "Deep", "file": "deep.json"}, {"name": "Huge", "file": "huge.json"}]})");
    const std::string deep = std::string(300000, '[') + std::string(300000, ']');
    write("scenes/deep.json", deep.c_str());
    write("scenes/huge.json", "{}");
    // Growing the file sets its size without writing the content from here. 64 << 20 is 67,108,864
    // bytes, so this is the smallest size over the limit.
    std::filesystem::resize_file(dir / "scenes/huge.json", (64u << 20) + 1);
    Engine engine(EngineConfig{dir});
    LogCapture logs;
    EXPECT_FALSE(engine.loadScene("Deep"));
    EXPECT_FALSE(engine.loadScene("Huge"));
    EXPECT_EQ(logs.texts(), (std::vector<std::string>{
                                "scene file \"scenes/deep.json\": not valid JSON (nests deeper than 200 levels)",
                                "scene file \"scenes/huge.json\": is larger than 64 MiB, the most a file of its kind may hold"}));
}

// A load asked for inside update is only staged: it returns true at once, and the swap waits for
// the end of the frame, so components still running in that frame keep their scene.
TEST_F(AssetScenes, LoadDuringAFrameHappensAtItsEnd) {
    Engine engine(EngineConfig{dir});
    ASSERT_TRUE(engine.loadScene("First"));
    struct Loader : Component {
        bool sawOld = false;
        // Points at a local of the test, so the result can be read after the frame without
        // touching the component, whose scene has been replaced by then.
        bool* staged = nullptr;
        void update() override {
            *staged = Engine::current().loadScene("Second");
            sawOld = Engine::current().find("One") != nullptr;
        }
    };
    bool staged = false;
    engine.createObject("L").addComponent<Loader>()->staged = &staged;
    engine.frame(1 / 60.f);
    EXPECT_TRUE(staged);
    EXPECT_EQ(engine.activeScene()->name(), "Second");
}

// With the gate closed, progress stops at 0.9 and the old scene stays active however many frames
// pass. Opening it lets the next frame finish the load.
TEST_F(AssetScenes, AsyncLoadWaitsForTheActivationGate) {
    Engine engine(EngineConfig{dir});
    ASSERT_TRUE(engine.loadScene("First"));
    auto op = engine.loadSceneAsync("Second");
    op->allowSceneActivation = false;
    // The work happens on another thread, so frames are run with short sleeps until it is ready.
    // The bound of 200 turns a load that never gets there into a failed expectation rather than a
    // hang.
    for (int i = 0; i < 200 && op->progress() < 0.9f; ++i) {
        engine.frame(1 / 60.f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(engine.activeScene()->name(), "First");
    op->allowSceneActivation = true;
    engine.frame(1 / 60.f);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_EQ(engine.activeScene()->name(), "Second");
}

// The cache outlives both engines and its counter runs on across them. The first engine parses
// second.json and bus.json, giving 2; the lists that name them are not counted. The second engine
// adds only first.json, giving 3, and the rewritten second.json makes it 4.
TEST_F(AssetScenes, EnginesSharingParsedFilesParseEachOnceAndReadAChangedFileAgain) {
    auto cache = std::make_shared<ParsedFileCache>();
    {
        Engine engine(EngineConfig{dir});
        engine.shareParsedFiles(cache);
        ASSERT_TRUE(engine.loadScene("Second"));
        ASSERT_NE(engine.loadResource("bus"), nullptr);
    }
    EXPECT_EQ(cache->parses(), 2);
    {
        Engine engine(EngineConfig{dir});
        engine.shareParsedFiles(cache);
        ASSERT_TRUE(engine.loadScene("First"));
        auto op = engine.loadSceneAsync("Second");
        // Waiting only finishes the background work; the frame after it is what makes the scene
        // active.
        engine.waitForBackgroundLoads();
        engine.frame(1 / 60.f);
        ASSERT_TRUE(op->isDone());
        EXPECT_NE(engine.find("Two"), nullptr);
        ASSERT_NE(engine.loadResource("bus"), nullptr);
        EXPECT_EQ(cache->parses(), 3) << "only the first scene was new";

        // Nothing tells the cache about the change: the next load has to notice by itself that the
        // stored parse no longer matches the file.
        write("scenes/second.json", R"({"objects": [{"name": "Changed"}]})");
        ASSERT_TRUE(engine.loadScene("Second"));
        EXPECT_NE(engine.find("Changed"), nullptr);
        EXPECT_EQ(cache->parses(), 4);

        LogCapture logs;
        EXPECT_FALSE(engine.loadScene("Broken"));
        EXPECT_FALSE(engine.loadScene("Broken"));
        EXPECT_EQ(logs.lines().size(), 2u) << "a broken file is not kept: each load reports it";
        write("scenes/broken.json", R"({"objects": [{"name": "Mended"}]})");
        ASSERT_TRUE(engine.loadScene("Broken"));
        EXPECT_NE(engine.find("Mended"), nullptr);
    }
}

// The game reads the menu's file while its window opens: the load finds it read, and a bad file
// is still refused by that load, not earlier.
TEST_F(AssetScenes, APrefetchedSceneIsReadAheadAndLoadedOnceAsUsual) {
    Engine engine(EngineConfig{dir});
    LogCapture logs;
    // A prefetch reports nothing, even for the broken file, the escaping path or a position that
    // does not exist. The errors are left to the load that follows.
    engine.prefetchScene(1);
    engine.prefetchScene(2);
    engine.prefetchScene(3);  // escapes the folder: never read
    engine.prefetchScene(9);  // no such position
    EXPECT_TRUE(logs.lines().empty());

    ASSERT_TRUE(engine.loadScene(1));
    EXPECT_NE(engine.find("Two"), nullptr);
    // Position 1 has already been loaded once, which used up what was read ahead, so the load at
    // the end has to see this new text.
    write("scenes/second.json", R"({"objects": [{"name": "Changed"}]})");
    EXPECT_FALSE(engine.loadScene(2));
    EXPECT_TRUE(logs.contains("scene file \"scenes/broken.json\": not valid JSON"));
    EXPECT_FALSE(engine.loadScene(3));
    ASSERT_TRUE(engine.loadScene(1));
    EXPECT_NE(engine.find("Changed"), nullptr) << "a later load reads the file again";
}

// The game registers its component types on a worker while its window opens: a load, a prefetch,
// an asynchronous load and a resource all wait for them, so none finds a type unknown.
struct RegisteredLate : Component {
    static void reflect(Reflect<RegisteredLate>&) {}
};

TEST_F(AssetScenes, BuildsWaitForTypesRegisteredOnAnotherThread) {
    write("scenes/index.json", R"({"scenes": [{"name": "First", "file": "first.json"}, {"name": "Second", "file": "second.json"},
                                   {"name": "Third", "file": "third.json"}]})");
    // All three scenes hold an object of the same name and type, so one check serves whichever
    // scene is active.
    for (const char* file : {"scenes/first.json", "scenes/second.json", "scenes/third.json"})
        write(file, R"({"objects": [{"name": "Late", "components": [{"type": "RegisteredLate"}]}]})");
    write("resources/bus.json", R"({"object": {"name": "bus", "components": [{"type": "RegisteredLate"}]}})");
    Engine engine(EngineConfig{dir});
    LogCapture logs;
    std::promise<void> registered;
    // Has to come before the prefetch and the loads, which would otherwise look up the type while
    // it is still unregistered.
    engine.awaitTypes(registered.get_future().share());
    engine.prefetchScene(1);
    auto async = engine.loadSceneAsync("Third");
    // The delay makes it likely that the prefetch and the loads are already under way when the
    // type appears. Until the join, the test uses only non-fatal expectations: an early return
    // would destroy a joinable thread, which ends the process.
    std::thread registrar([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        registerComponent<RegisteredLate>("RegisteredLate");
        // Set only after the registration, because this is what releases everyone waiting for the
        // types.
        registered.set_value();
    });
    const auto hasIt = [&](const char* what) {
        GameObject* late = engine.find("Late");
        EXPECT_TRUE(late && late->getComponent<RegisteredLate>()) << what;
    };
    EXPECT_TRUE(engine.loadScene(0));
    hasIt("a load");
    EXPECT_TRUE(engine.loadScene(1));
    hasIt("a prefetch");
    // "Third" was requested first but becomes active last: the two direct loads take effect at
    // once, while an asynchronous one needs a frame to be swapped in.
    engine.waitForBackgroundLoads();
    engine.frame(1 / 60.f);
    EXPECT_TRUE(async->isDone());
    hasIt("an asynchronous load");
    const GameObject* bus = engine.loadResource("bus");
    EXPECT_TRUE(bus && bus->getComponent<RegisteredLate>()) << "a resource";
    EXPECT_FALSE(logs.contains("unknown component type"));
    registrar.join();
}

// Where each component was made, and whether the engine was there to be asked.
struct Made : Component {
    // The initialiser runs during construction, so it records the thread that built the component
    // and not the one that later wakes it.
    std::thread::id thread = std::this_thread::get_id();
    bool sawEngine = false;
    static void reflect(Reflect<Made>&) {}
};
struct MadeWithEngine : Made {
    // Asks in the constructor, the one moment when a component built on a worker has no current
    // engine to find.
    MadeWithEngine() { sawEngine = Engine::currentOrNull() != nullptr; }
    static void reflect(Reflect<MadeWithEngine>&) {}
};

// The menu is built on a worker while the window opens, and a level on its loading worker while
// the loading screen shows: what the load then stages must wake, start and be found exactly as a
// scene built by the load itself.
TEST_F(AssetScenes, ASceneBuiltAheadWakesStartsAndIsFoundAsOneBuiltInPlace) {
    registerComponent<Made>("Made");
    registerComponent<MadeWithEngine>("MadeWithEngine");
    write("scenes/index.json", R"({"scenes": [{"name": "First", "file": "first.json"}, {"name": "Menu", "file": "menu.json"},
                                   {"name": "Asking", "file": "asking.json"}]})");
    // Root and Kid refer to objects listed after them, so references can only be resolved once all
    // objects exist. Hidden is inactive, which tests that a reference can still reach it. The
    // asking scene adds one object that writes nothing to the journal, so both scenes should give
    // equal journals.
    const std::string objects = R"(
        {"name": "Root", "components": [{"type": "Recorder", "fields": {"label": "root", "peer": "Root/Kid"}}, {"type": "Made"}],
         "children": [{"name": "Kid", "components": [{"type": "Recorder", "fields": {"label": "kid", "target": "Hidden"}}]}]},
        {"name": "Hidden", "active": false, "components": [{"type": "Recorder", "fields": {"label": "hidden"}}]})";
    write("scenes/menu.json", ("{\"objects\": [" + objects + "]}").c_str());
    write("scenes/asking.json", ("{\"objects\": [" + objects + R"(, {"name": "Asks", "components": [{"type": "MadeWithEngine"}]}]})").c_str());
    struct Run {
        std::vector<std::string> journal;
        std::thread::id madeOn;
        bool sawEngine = false;
    };
    enum class How { InPlace, Prefetched, Async };
    // Loads the scene at the given position in one of three ways, runs it for one frame and
    // returns what can be compared. Each call has its own engine, so nothing built ahead carries
    // over to the next.
    const auto run = [&](int scene, How how) {
        Engine engine(EngineConfig{dir});
        EXPECT_TRUE(engine.loadScene(0));
        if (how == How::Prefetched) engine.prefetchScene(scene);
        // Cleared after the prefetch has been started but before the load: a hook that ran too
        // early on the worker would be wiped or out of place, and the journals would differ.
        journal().clear();
        if (how == How::Async) {
            auto op = engine.loadSceneAsync(scene == 1 ? "Menu" : "Asking");
            engine.waitForBackgroundLoads();
            engine.frame(1 / 60.f);  // swapped in at its end
            EXPECT_TRUE(op->isDone());
            EXPECT_FALSE(op->failed());
        } else {
            EXPECT_TRUE(engine.loadScene(scene));
        }
        // In the asynchronous case the swap came at the end of the frame before, so in each of the
        // three ways the new scene has had exactly one frame of its own here.
        engine.frame(1 / 60.f);
        Run out;
        // Copied while the engine is still alive, so nothing recorded during its teardown can get
        // in.
        out.journal = journal();
        GameObject* root = engine.find("Root");
        GameObject* kid = engine.find("Kid");
        if (!root || !kid) {
            // The ASSERT and FAIL macros return without a value and so cannot be used in a lambda
            // that returns a Run.
            ADD_FAILURE() << "not found";
            return out;
        }
        EXPECT_EQ(engine.find("Hidden"), nullptr) << "inactive";
        EXPECT_EQ(root->getComponent<Recorder>()->peer.get(), kid->getComponent<Recorder>());
        // find passes over inactive objects, but findPath reaches them, so the expected target is
        // looked up by path.
        EXPECT_EQ(kid->getComponent<Recorder>()->target.get(), engine.findPath("Hidden"));
        out.madeOn = root->getComponent<Made>()->thread;
        if (GameObject* asks = engine.find("Asks")) out.sawEngine = asks->getComponent<MadeWithEngine>()->sawEngine;
        return out;
    };
    const Run inPlace = run(1, How::InPlace);
    EXPECT_EQ(inPlace.madeOn, std::this_thread::get_id());
    for (How how : {How::Prefetched, How::Async}) {
        SCOPED_TRACE(how == How::Async ? "async" : "prefetched");
        const Run ahead = run(1, how);
        EXPECT_NE(ahead.madeOn, std::this_thread::get_id()) << "built on the worker";
        EXPECT_EQ(ahead.journal, inPlace.journal);
        // Fatal, since front() on an empty vector is undefined, and two empty journals would also
        // have compared equal.
        ASSERT_FALSE(ahead.journal.empty());
        EXPECT_EQ(ahead.journal.front(), "root.awake") << "no hook ran while the objects were dormant";

        // A component that looks for the engine as it is made sends its scene to be built again by
        // the load, on the main thread, where it finds the engine.
        const Run asking = run(2, how);
        EXPECT_EQ(asking.journal, inPlace.journal);
        EXPECT_TRUE(asking.sawEngine);
        EXPECT_EQ(asking.madeOn, std::this_thread::get_id());
    }
}

// A resource is built once and handed out as a constant template that stays outside the scenes.
// Only the instantiated copy takes part in frames, which its single update after one frame shows.
TEST_F(AssetScenes, ResourcesByNameAreDormantTemplates) {
    Engine engine(EngineConfig{dir});
    const GameObject* bus = engine.loadResource("bus");
    ASSERT_NE(bus, nullptr);
    EXPECT_EQ(bus, engine.loadResource("bus")) << "loaded once";
    EXPECT_EQ(engine.findObjectOfType<coretest::Counter>(true), nullptr) << "templates are not in any scene";
    GameObject& copy = engine.instantiate(*bus);
    EXPECT_EQ(copy.tag(), "Player");
    engine.frame(1 / 60.f);
    EXPECT_EQ(copy.getComponent<coretest::Counter>()->updates, 1);
    LogCapture logs;
    // Names are looked up in the resource list and not treated as paths, so one that points at an
    // existing scene is merely unknown.
    EXPECT_EQ(engine.loadResource("../scenes/first"), nullptr);
    EXPECT_TRUE(logs.contains("unknown resource"));
}

}  // namespace
