#pragma once
// A scenario as read from its file, checked whole before anything runs.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app::scenario {

using Json = nlohmann::json;

struct Step {
    std::string verb;  ///< "scene", "frames", "seconds", "until", "call", ...
    Json body;         ///< the step object as written
};

struct Scenario {
    bool realPace = false;
    std::optional<std::string> clock;   ///< "2026-12-22T09:30:00"
    std::optional<uint64_t> seed;
    std::optional<std::string> version;
    Json settings = Json::object();
    double videoSeconds = 1.0;          ///< host: seconds until a rewarded video reports watched (< 0: never)
    std::vector<std::string> failingHostMethods;
    Json store = Json::object();
    std::vector<Step> steps;
};

/// Thrown for a malformed file; the message names the step ("step 3 (\"tap\"): ...") or the key.
struct ScenarioError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Scenario parseScenario(const Json& doc);
/// Reads and checks a scenario file whole. nullopt when it cannot be read or is malformed; `error`
/// then is one bounded line naming the file ("scenario \"FILE\": step 3 (\"tap\"): ...").
std::optional<Scenario> readScenarioFile(const std::string& path, std::string& error);
/// Checks the shape of a condition object; throws ScenarioError with `where` in the message.
void checkCondition(const Json& condition, const std::string& where);

}  // namespace app::scenario
