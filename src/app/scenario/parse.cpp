/*
 * Turns a scenario's JSON document into a Scenario and throws ScenarioError at the first thing
 * that does not fit. parseScenario goes through the top-level keys and copies each checked value;
 * the entries of "steps" pass through checkStep, which finds the verb's row and lets that row
 * check the body. checkCondition is the counterpart of the runner's evaluate, which reads
 * conditions without testing their types again, so the two have to change together.
 */
#include <algorithm>

#include "app/scenario/checks.h"
#include "app/scenario/model.h"
#include "app/scenario/steps.h"
#include "app/scenario/store_values.h"
#include "platform/localtime.h"

namespace app::scenario {
namespace {

/// Checks a step against its verb's row of the table; returns the verb's name.
std::string checkStep(const Json& s, const std::string& where) {
    // The name returned below comes from this table row, not from the file, so the runner can look
    // the verb up again by it.
    const Verb& verb = verbOfStep(s, where);
    const std::string at = where + " (\"" + std::string(verb.name) + "\")";
    // The verb is itself a key of the step object, next to the extra keys its row allows. A
    // misspelt key is thus refused before the run rather than ignored.
    for (auto it = s.begin(); it != s.end(); ++it)
        if (it.key() != verb.name && std::find(verb.keys.begin(), verb.keys.end(), it.key()) == verb.keys.end())
            fail(at, "unknown key \"" + it.key() + "\"");
    verb.check(s, at);
    return std::string(verb.name);
}

}  // namespace

void checkCondition(const Json& c, const std::string& where) {
    // An empty condition would hold at once, as the runner would find no mismatch in it.
    if (!c.is_object() || c.empty()) fail(where, "a condition is a non-empty object");
    for (auto it = c.begin(); it != c.end(); ++it) {
        const std::string& k = it.key();
        const Json& v = it.value();
        std::string at = where + ", condition \"" + k + "\"";
        if (k == "scene") {
            if (!v.is_string()) fail(at, "expected a scene name");
        } else if (k == "store") {
            checkStoreValues(v, at);
        } else if (k == "active") {
            if (!v.is_object()) fail(at, "expected {PATH: true|false}");
            for (auto a = v.begin(); a != v.end(); ++a)
                if (!a.value().is_boolean()) fail(at, "\"" + a.key() + "\" must be true or false");
        } else if (k == "text") {
            if (!v.is_object()) fail(at, "expected {PATH: TEXT}");
            for (auto a = v.begin(); a != v.end(); ++a)
                if (!a.value().is_string()) fail(at, "\"" + a.key() + "\" must be a text");
        } else if (k == "field") {
            if (!v.is_object()) fail(at, "expected {\"path\", \"component\", \"field\", \"equals\"}");
            allowOnly(v, {"path", "component", "field", "equals"}, at);
            needString(v, "path", at);
            needString(v, "component", at);
            needString(v, "field", at);
            if (!v.contains("equals")) fail(at, "\"equals\" is missing");
        } else if (k == "log") {
            if (!v.is_string()) fail(at, "expected a text");
        } else if (k == "host_calls") {
            if (!v.is_array()) fail(at, "expected a list of host method names");
            for (const auto& m : v)
                if (!m.is_string()) fail(at, "host method names are texts");
        } else if (k == "time_scale" || k == "volume") {
            if (!v.is_number()) fail(at, "expected a number");
            // 1e39 is a valid JSON number but lies beyond FLT_MAX, about 3.4e38, and the runner
            // reads this value as a float.
            if (!fitsFloat(v)) fail(at, "the number is beyond the range of a float");
        } else {
            // The runner's evaluate passes over names it does not know, so a misspelt condition
            // that got through here would count as held.
            fail(where, "unknown condition \"" + k + "\"");
        }
    }
}

Scenario parseScenario(const Json& doc) {
    if (!doc.is_object()) throw ScenarioError("the scenario is a JSON object");
    Scenario s;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& k = it.key();
        const Json& v = it.value();
        if (k == "pace") {
            if (v != "fast" && v != "real") fail("\"pace\"", "expected \"fast\" or \"real\"");
            s.realPace = v == "real";
        } else if (k == "clock") {
            // d only serves the check; the text is kept and parsed again when the engine's clock
            // is set.
            platform::DateTime d;
            if (!v.is_string() || !platform::parseIsoDateTime(v.get<std::string>().c_str(), d))
                fail("\"clock\"", "expected a local date and time like \"2026-12-22T09:30:00\"");
            s.clock = v.get<std::string>();
        } else if (k == "seed") {
            // The JSON parser stores a whole number without a minus sign as unsigned, so -1 and
            // 1.5 both fail this test.
            if (!v.is_number_unsigned()) fail("\"seed\"", "expected a non-negative integer");
            s.seed = v.get<uint64_t>();
        } else if (k == "version") {
            if (!v.is_string()) fail("\"version\"", "expected a string");
            s.version = v.get<std::string>();
        } else if (k == "settings") {
            if (!v.is_object()) fail("\"settings\"", "expected an object");
            s.settings = v;
        } else if (k == "host") {
            if (!v.is_object()) fail("\"host\"", "expected an object");
            allowOnly(v, {"video_seconds", "fail"}, "\"host\"");
            if (v.contains("video_seconds")) {
                if (!v["video_seconds"].is_number()) fail("\"host\"", "\"video_seconds\" must be a number");
                // Only the upper end is limited, because a negative value is allowed and means
                // that the video never reports.
                if (v["video_seconds"].get<double>() > kMaxStepSeconds)
                    fail("\"host\"", "\"video_seconds\" must be at most 1000000 seconds");
                s.videoSeconds = v["video_seconds"].get<double>();
            }
            if (v.contains("fail")) {
                if (!v["fail"].is_array()) fail("\"host\"", "\"fail\" is a list of host method names");
                for (const auto& m : v["fail"]) {
                    if (!m.is_string()) fail("\"host\"", "\"fail\" is a list of host method names");
                    s.failingHostMethods.push_back(m.get<std::string>());
                }
            }
        } else if (k == "store") {
            checkStoreValues(v, "\"store\"");
            s.store = v;
        } else if (k == "steps") {
            if (!v.is_array()) fail("\"steps\"", "expected a list of steps");
            // Steps count from 0 in messages, the same index that the runner's trace prints.
            for (size_t i = 0; i < v.size(); ++i) s.steps.push_back({checkStep(v[i], "step " + std::to_string(i)), v[i]});
        } else if (k == "comment") {
        } else {
            throw ScenarioError("unknown key \"" + k + "\"");
        }
    }
    // An empty list is accepted; only a missing key is refused.
    if (!doc.contains("steps")) throw ScenarioError("\"steps\" is missing");
    return s;
}

}  // namespace app::scenario
