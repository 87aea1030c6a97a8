#pragma once
// The steps a scenario may take, as one table: each verb's name, the other keys its step may have,
// how the parser checks it, what the runner does, and its row of the guide (docs/scenarios.md,
// whose table of steps a test compares with this one).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {
class Component;
class Engine;
class GameObject;
}  // namespace platform

namespace app::scenario {

using Json = nlohmann::json;
class Trace;

/// What a running step may use of the runner.
class StepContext {
public:
    virtual ~StepContext() = default;
    virtual platform::Engine& engine() = 0;
    virtual Trace& trace() = 0;
    /// One frame of 1/60 s of unscaled time at the scenario's pace.
    virtual void frame() = 0;
    /// Frames for `seconds` of unscaled time (or until the game quits).
    virtual void runFramesFor(double seconds) = 0;
    /// The step failed with `why`: traced, the exit status becomes 1, the run goes on.
    virtual void failStep(size_t index, const std::string& why) = 0;
    /// Evaluates a condition; `detail` says what did not hold (or "ok"). `expect` consumes the host
    /// calls seen so far when it names host_calls.
    virtual bool evaluate(const Json& condition, std::string& detail, bool isExpect) = 0;
    /// Records the result of an expect step.
    virtual void expectHeld(size_t index, bool held, const std::string& detail) = 0;
    /// A key pressed for the next frame only.
    virtual void tapKey(const std::string& key) = 0;

    /// The object at PATH; throws naming the path when there is none.
    platform::GameObject& object(const std::string& path);
    /// The component TYPE on the object at PATH; throws naming both when there is none.
    platform::Component& component(const std::string& path, const std::string& type);
};

struct Verb {
    std::string_view name;
    std::vector<std::string_view> keys;  ///< keys the step may have besides the verb
    std::string_view form;               ///< the step as the guide writes it
    std::string_view effect;             ///< what it does, as the guide says it
    /// Checks the step's values (the keys are checked against `keys` before); throws ScenarioError
    /// with `at` ("step 3 (\"tap\")") in the message.
    void (*check)(const Json& step, const std::string& at);
    /// Runs the step; false when the run must stop (an until that timed out).
    bool (*run)(StepContext& ctx, size_t index, const Json& step);
};

/// Every verb, in the guide's order.
const std::vector<Verb>& verbs();
/// The verb named `name`, or null.
const Verb* findVerb(std::string_view name);
/// The verb of a step: the one key that names a verb, or, where a verb's other keys are verbs too
/// (`{"hold": "UP", "seconds": 2}`), the one verb that allows every other key of the step. Throws
/// ScenarioError naming `where` for a step with no verb or with two.
const Verb& verbOfStep(const Json& step, const std::string& where);
/// The guide's table of steps (markdown, one row per verb).
std::string stepsTable();

}  // namespace app::scenario
