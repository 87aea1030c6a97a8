/*
 * Runs a parsed scenario against the game's engine and writes a trace of what happens.
 * runScenarioFile reads the file, builds the engine, applies the clock, seed, version, settings
 * and store, and hands over to Runner. Runner hooks listeners into the log, store, scenes and
 * host, then carries out the steps in order; the verbs reach back through StepContext to run
 * frames and report results. evaluate judges conditions against the engine's state and the logs
 * and host calls gathered so far. Failed checks end up in ok_, which decides the exit code.
 */
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>
#include <thread>

#include "app/game.h"
#include "app/scenario/model.h"
#include "app/scenario/scenario.h"
#include "app/scenario/steps.h"
#include "app/scenario/store_values.h"
#include "app/scenario/trace.h"
#include "platform/audio.h"
#include "platform/host.h"
#include "platform/host/desktop_host.h"
#include "platform/input.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/settings.h"
#include "publisher/AdManager.h"

namespace app {

namespace scenario {

namespace {

constexpr float kFrame = 1.f / 60.f;

/// Up again after a key step's one frame.
void releaseTappedKey(const std::string& name) {
    if (auto key = platform::keyFromName(name)) platform::Input::get().releaseKey(*key);
}

bool jsonMatches(const Json& got, const Json& want) {
    if (want.is_number() && got.is_number()) {
        double a = got.get<double>(), b = want.get<double>();
        // The margin is absolute up to 1 and relative above it: a wanted 0.4 allows 0.0001 either
        // way, a wanted 2000 allows 0.2. Without it a float 0.4f, which widens to about
        // 0.400000006, would not equal 0.4.
        return std::fabs(a - b) <= 1e-4 * std::max(1.0, std::fabs(b));
    }
    // Vectors and colours hold floats: [0, 1, 0, 0.4] matches a tint of alpha 0.4f.
    if (want.is_array() && got.is_array()) {
        if (want.size() != got.size()) return false;
        for (size_t i = 0; i < want.size(); ++i)
            if (!jsonMatches(got[i], want[i])) return false;
        return true;
    }
    // Objects land here too and are compared exactly, even for numbers inside them.
    return got == want;
}

// Holds references to the scenario and the engine, so both must outlive it. One object serves one
// run: the gathered logs, the host calls and ok_ are not reset.
class Runner final : public StepContext {
public:
    Runner(const Scenario& s, platform::Engine& e, std::ostream& out) : s_(s), engine_(e), trace_(out, e) {}

    int run() {
        hookUp();
        bool timedOut = false;
        for (size_t i = 0; i < s_.steps.size() && !timedOut; ++i) {
            const Step& step = s_.steps[i];
            trace_.emit("step", {{"index", i}, {"verb", step.verb}});
            try {
                // If a step throws, this assignment does not happen: timedOut stays false, the
                // step is reported as failed and the next one still runs.
                timedOut = !runStep(i, step);
            } catch (const std::exception& ex) {
                failStep(i, ex.what());
            }
            // A quit ends the run without marking the steps left over as failures.
            if (engine_.app().quitRequested()) break;
        }
        engine_.store().flush();
        trace_.emit("end", {{"ok", ok_}, {"store", storeJson(engine_.store())}});
        // Both callbacks capture this, and the engine with its store lives on after the Runner is
        // gone, so they must not stay installed.
        platform::setLogListener(nullptr);
        engine_.store().setWriteObserver(nullptr);
        return ok_ ? 0 : 1;
    }

private:
    void hookUp() {
        // Installed when the run starts, so lines logged while the engine was being built appear
        // neither in the trace nor in logs_.
        platform::setLogListener([this](const platform::LogLine& line) {
            logs_.push_back(line.text);
            trace_.emit("log", {{"text", line.text}});
        });
        engine_.store().setWriteObserver([this](const std::string& key, const platform::StoreValue& v) {
            trace_.emit("store", {{"key", key}, {"value", storeValueJson(v)}});
        });
        engine_.setSceneLoadedListener([this](platform::Scene& scene) { trace_.emit("scene", {{"name", scene.name()}}); });
        platform::DesktopHostConfig config;
        config.videoSeconds = s_.videoSeconds;
        config.failing = s_.failingHostMethods;
        auto& host = platform::installHost(engine_, std::make_unique<platform::DesktopHost>(config));
        // The listeners go on before the AdManager is created, so that a host call it makes at
        // that point is recorded as well.
        host.setCallListener([this](const std::string& method, bool failed) {
            hostCalls_.push_back(method);
            trace_.emit("host", {{"method", method}, {"failed", failed}});
        });
        host.setMessageListener([this](const platform::HostMessage& m) {
            trace_.emit("message", {{"object", m.object}, {"method", m.operation}, {"arg", m.argument}});
        });
        // As in the game, where the first scene wakes the bridge, it exists from the start.
        AdManager::instance();
    }

    platform::Engine& engine() override { return engine_; }
    Trace& trace() override { return trace_; }

    void frame() override {
        // At the fast pace a frame takes no real time; a scene file being read in the background
        // is waited for, so that a load takes the same number of frames on every machine.
        if (!s_.realPace) engine_.waitForBackgroundLoads();
        engine_.frame(kFrame);
        // a key step presses for exactly one frame
        for (auto& k : tappedKeys_) releaseTappedKey(k);
        tappedKeys_.clear();
        if (s_.realPace) {
            if (!paceStarted_) {
                paceNext_ = std::chrono::steady_clock::now();
                paceStarted_ = true;
            }
            // Each deadline is counted from the last one, not from now, so oversleeping does not
            // add up. After a slow frame sleep_until returns at once until the run has caught up.
            paceNext_ += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(paceNext_);
        }
    }

    void runFramesFor(double seconds) override {
        // Rounds up, so a duration is never cut short by a part of a frame: 0.02 s is 1.2 frames
        // and runs 2, 0.5 s runs 30, and 0 runs none. The 1e-6 keeps a rounding error just above a
        // whole number from costing an extra frame.
        long n = static_cast<long>(std::ceil(seconds / kFrame - 1e-6));
        for (long i = 0; i < n && !engine_.app().quitRequested(); ++i) frame();
    }

    void failStep(size_t i, const std::string& why) override {
        // ok_ goes false here and in expectHeld and nothing sets it back, so one failure fails the
        // run.
        ok_ = false;
        trace_.emit("expect", {{"index", i}, {"ok", false}, {"detail", why}});
    }

    void expectHeld(size_t i, bool held, const std::string& detail) override {
        if (!held) ok_ = false;
        trace_.emit("expect", {{"index", i}, {"ok", held}, {"detail", detail}});
    }

    void tapKey(const std::string& key) override { tappedKeys_.push_back(key); }

    /// Returns false when the run must stop (an until timed out).
    bool runStep(size_t i, const Step& step) { return findVerb(step.verb)->run(*this, i, step.body); }

    /// An expect that names host_calls consumes the calls seen so far.
    bool evaluate(const Json& c, std::string& detail, bool consumeHostCalls) override {
        std::vector<std::string> misses;
        for (auto it = c.begin(); it != c.end(); ++it) {
            const std::string& k = it.key();
            const Json& want = it.value();
            if (k == "scene") {
                std::string now = engine_.activeScene() ? engine_.activeScene()->name() : "";
                if (now != want.get<std::string>()) misses.push_back("scene is \"" + now + "\"");
            } else if (k == "store") {
                for (auto s = want.begin(); s != want.end(); ++s) {
                    platform::StoreValue got = engine_.store().get(s.key());
                    if (!storeMatches(got, s.value()))
                        misses.push_back("store " + s.key() + " is " + storeValueJson(got).dump());
                }
            } else if (k == "active") {
                for (auto a = want.begin(); a != want.end(); ++a) {
                    platform::GameObject* o = engine_.findPath(a.key());
                    // A missing object counts as inactive, so a wanted false also holds for a path
                    // that does not exist.
                    bool active = o && o->activeInHierarchy();
                    if (active != a.value().get<bool>())
                        misses.push_back("\"" + a.key() + "\" is " + (o ? (active ? "active" : "inactive") : "missing"));
                }
            } else if (k == "text") {
                for (auto a = want.begin(); a != want.end(); ++a) {
                    platform::GameObject* o = engine_.findPath(a.key());
                    platform::Component* t = o ? o->getComponent("Text") : nullptr;
                    Json got = t ? platform::readField(*t, "text") : Json();
                    if (got != a.value()) misses.push_back("text of \"" + a.key() + "\" is " + got.dump());
                }
            } else if (k == "field") {
                // want is const, and indexing a const Json by an absent key is undefined, so this
                // relies on the four keys that checkCondition demands.
                platform::GameObject* o = engine_.findPath(want["path"].get<std::string>());
                platform::Component* comp = o ? o->getComponent(want["component"].get<std::string>()) : nullptr;
                Json got = comp ? platform::readField(*comp, want["field"].get<std::string>()) : Json();
                if (!comp) misses.push_back("no " + want["component"].get<std::string>() + " at \"" + want["path"].get<std::string>() + "\"");
                else if (!jsonMatches(got, want["equals"])) misses.push_back(want["field"].get<std::string>() + " is " + got.dump());
            } else if (k == "log") {
                std::string part = want.get<std::string>();
                bool found = false;
                // Looks through all lines since the run began; unlike host calls, log lines are
                // never used up.
                for (const auto& l : logs_)
                    if (l.find(part) != std::string::npos) found = true;
                if (!found) misses.push_back("no log line contains \"" + part + "\"");
            } else if (k == "host_calls") {
                // these calls, in this order, since the last expect that named host_calls
                size_t pos = hostCallsSeen_;
                // Other calls may lie in between: after A, B, C a wanted [A, C] is found, while
                // [C, A] is not, since the search for A starts behind C.
                for (const auto& m : want) {
                    while (pos < hostCalls_.size() && hostCalls_[pos] != m.get<std::string>()) ++pos;
                    if (pos >= hostCalls_.size()) {
                        misses.push_back("host call \"" + m.get<std::string>() + "\" not made (in order)");
                        break;
                    }
                    ++pos;
                }
                // The mark moves to the end even when a call was missing; with the flag false the
                // same calls can be matched again.
                if (consumeHostCalls) hostCallsSeen_ = hostCalls_.size();
            } else if (k == "time_scale") {
                if (std::fabs(engine_.clock().timeScale - want.get<float>()) > 1e-6f)
                    misses.push_back("time scale is " + Json(engine_.clock().timeScale).dump());
            } else if (k == "volume") {
                if (std::fabs(platform::AudioListener::volume() - want.get<float>()) > 1e-6f)
                    misses.push_back("volume is " + Json(platform::AudioListener::volume()).dump());
            }
        }
        if (misses.empty()) {
            detail = "ok";
            return true;
        }
        detail.clear();
        for (const auto& m : misses) detail += (detail.empty() ? "" : "; ") + m;
        return false;
    }

    const Scenario& s_;
    platform::Engine& engine_;
    Trace trace_;
    bool ok_ = true;
    std::vector<std::string> logs_;
    std::vector<std::string> hostCalls_;
    size_t hostCallsSeen_ = 0;
    std::vector<std::string> tappedKeys_;
    bool paceStarted_ = false;
    std::chrono::steady_clock::time_point paceNext_;
};

}  // namespace

std::optional<Scenario> readScenarioFile(const std::string& path, std::string& error) {
    std::string why;
    try {
        // Capped, depth-limited and range-checked: a hostile file is refused before anything walks it.
        if (std::optional<Json> doc = platform::readJsonFile(path, platform::file_cap::kScenario, why))
            return parseScenario(*doc);
    } catch (const ScenarioError& e) {
        why = e.what();
    } catch (const nlohmann::json::exception& e) {
        why = e.what();  // a shape the checks missed: still the file's fault, never a crash
    }
    // Messages quote keys and values of the file: kept to a line.
    error = "scenario \"" + path + "\": " + platform::textExcerpt(why, 300);
    return std::nullopt;
}

}  // namespace scenario

// Returns 0 when the checks held, 1 when one failed or no temporary folder could be made, and 2
// when the file or its settings are refused.
int runScenarioFile(const std::string& path, const Options& options, std::ostream& out, std::ostream& err) {
    using namespace scenario;
    std::string error;
    std::optional<Scenario> read = readScenarioFile(path, error);
    if (!read) {
        err << error << "\n";
        return 2;
    }
    const Scenario& s = *read;

    // A fresh data folder unless one is named, removed at the end.
    Options o = options;
    o.headless = true;
    ScratchDataDir scratch(o, "scenario");
    if (!scratch.ok()) {
        err << "scenario: cannot make a temporary data folder\n";
        return 1;
    }
    int rc = 0;
    {
        // The inner block destroys the engine before scratch, so the data folder is still there
        // while the engine shuts down, on the early return too.
        auto engine = makeGameEngine(o);
        openSoundAndNetwork(*engine, o);
        if (s.clock) {
            platform::DateTime d;
            // The result needs no test, as parseScenario already accepted this text.
            platform::parseIsoDateTime(s.clock->c_str(), d);
            engine->localClock().setFixed(platform::ticksFromDate(d));
        }
        if (s.seed) engine->random().seed(*s.seed);
        if (s.version) engine->app().setVersion(*s.version);
        if (!s.settings.empty()) {
            std::string error = platform::applySettingsOverrides(s.settings);
            if (!error.empty()) {
                err << "scenario \"" << path << "\": \"settings\": " << error << "\n";
                return 2;
            }
        }
        // Written before the Runner installs its observer, so the starting values do not show up
        // as "store" lines in the trace.
        writeStoreValues(engine->store(), s.store);
        rc = Runner(s, *engine, out).run();
    }
    return rc;
}

}  // namespace app
