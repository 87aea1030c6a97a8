#include <set>

#include "app/scenario/model.h"
#include "platform/localtime.h"

namespace app::scenario {
namespace {

[[noreturn]] void fail(const std::string& where, const std::string& what) { throw ScenarioError(where + ": " + what); }

void needString(const Json& j, const char* key, const std::string& where) {
    if (!j.contains(key) || !j[key].is_string()) fail(where, std::string("\"") + key + "\" must be a string");
}
void needNumber(const Json& j, const char* key, const std::string& where, bool nonNegative = true) {
    if (!j.contains(key) || !j[key].is_number()) fail(where, std::string("\"") + key + "\" must be a number");
    if (nonNegative && j[key].get<double>() < 0) fail(where, std::string("\"") + key + "\" must not be negative");
}
void allowOnly(const Json& j, std::set<std::string> keys, const std::string& where) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!keys.count(it.key())) fail(where, "unknown key \"" + it.key() + "\"");
}
void checkStoreValues(const Json& j, const std::string& where) {
    if (!j.is_object()) fail(where, "expected an object of store keys");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const Json& v = it.value();
        if (!v.is_number() && !v.is_string())
            fail(where, "key \"" + it.key() + "\": a store value is an integer, a number or a string");
        if (v.is_number_integer() && (v.get<long long>() < INT32_MIN || v.get<long long>() > INT32_MAX))
            fail(where, "key \"" + it.key() + "\": integer out of the 32-bit range");
    }
}

const std::set<std::string> kVerbs = {"scene", "frames", "seconds", "until",   "call",  "set",       "tap",
                                      "press", "release", "key",    "hold",    "drive", "autopilot", "host",
                                      "write", "expect",  "read",   "dump", "screenshot"};

void checkStep(const Json& s, const std::string& where, std::string& verb) {
    if (!s.is_object()) fail(where, "a step is an object with one verb");
    for (auto it = s.begin(); it != s.end(); ++it)
        if (kVerbs.count(it.key())) {
            if (!verb.empty()) fail(where, "two verbs in one step (\"" + verb + "\" and \"" + it.key() + "\")");
            verb = it.key();
        }
    if (verb.empty()) fail(where, "no verb (one of scene, frames, seconds, until, call, set, tap, press, release, key, hold, drive, autopilot, host, write, expect, read, dump, screenshot)");
    std::string at = where + " (\"" + verb + "\")";
    const Json& v = s[verb];
    if (verb == "scene") {
        allowOnly(s, {"scene"}, at);
        if (!v.is_string() && !v.is_number_integer()) fail(at, "\"scene\" is a scene name or a position");
    } else if (verb == "frames") {
        allowOnly(s, {"frames"}, at);
        if (!v.is_number_integer() || v.get<long long>() < 0) fail(at, "\"frames\" must be a non-negative integer");
    } else if (verb == "seconds") {
        allowOnly(s, {"seconds"}, at);
        needNumber(s, "seconds", at);
    } else if (verb == "until") {
        allowOnly(s, {"until", "timeout"}, at);
        checkCondition(v, at);
        if (s.contains("timeout")) needNumber(s, "timeout", at);
    } else if (verb == "call") {
        allowOnly(s, {"call", "component", "method", "args"}, at);
        needString(s, "call", at);
        needString(s, "component", at);
        needString(s, "method", at);
        if (s.contains("args") && (!s["args"].is_array() || s["args"].size() > 1))
            fail(at, "\"args\" is a list of at most one argument");
    } else if (verb == "set") {
        allowOnly(s, {"set", "component", "field", "value"}, at);
        needString(s, "set", at);
        needString(s, "component", at);
        needString(s, "field", at);
        if (!s.contains("value")) fail(at, "\"value\" is missing");
    } else if (verb == "tap" || verb == "press" || verb == "release") {
        allowOnly(s, {verb}, at);
        needString(s, verb.c_str(), at);
    } else if (verb == "key") {
        allowOnly(s, {"key"}, at);
        needString(s, "key", at);
    } else if (verb == "hold") {
        allowOnly(s, {"hold", "seconds"}, at);
        needString(s, "hold", at);
        needNumber(s, "seconds", at);
    } else if (verb == "drive") {
        allowOnly(s, {"drive"}, at);
        if (!v.is_object()) fail(at, "\"drive\" is an object of controls");
        allowOnly(v, {"throttle", "brake", "steer", "handbrake", "seconds"}, at);
        for (auto it = v.begin(); it != v.end(); ++it)
            if (!it.value().is_number()) fail(at, "\"" + it.key() + "\" must be a number");
        needNumber(v, "seconds", at);
    } else if (verb == "autopilot") {
        allowOnly(s, {"autopilot"}, at);
        if (!v.is_boolean()) fail(at, "\"autopilot\" is true or false");
    } else if (verb == "host") {
        allowOnly(s, {"host", "arg"}, at);
        needString(s, "host", at);
        if (s.contains("arg") && !s["arg"].is_string()) fail(at, "\"arg\" must be a string");
    } else if (verb == "write") {
        allowOnly(s, {"write"}, at);
        checkStoreValues(v, at);
    } else if (verb == "expect") {
        allowOnly(s, {"expect"}, at);
        checkCondition(v, at);
    } else if (verb == "read") {
        allowOnly(s, {"read"}, at);
        if (!v.is_object()) fail(at, "\"read\" is {\"path\", \"component\", \"field\"}");
        allowOnly(v, {"path", "component", "field"}, at);
        needString(v, "path", at);
        needString(v, "component", at);
        needString(v, "field", at);
    } else if (verb == "dump") {
        allowOnly(s, {"dump"}, at);
    } else if (verb == "screenshot") {
        allowOnly(s, {"screenshot"}, at);
        if (!v.is_string() || v.get<std::string>().empty()) fail(at, "\"screenshot\" is the path of a PNG file");
    }
}

}  // namespace

void checkCondition(const Json& c, const std::string& where) {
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
        } else {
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
            platform::DateTime d;
            if (!v.is_string() || !platform::parseIsoDateTime(v.get<std::string>().c_str(), d))
                fail("\"clock\"", "expected a local date and time like \"2026-12-22T09:30:00\"");
            s.clock = v.get<std::string>();
        } else if (k == "seed") {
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
            for (size_t i = 0; i < v.size(); ++i) {
                std::string verb;
                checkStep(v[i], "step " + std::to_string(i), verb);
                s.steps.push_back({verb, v[i]});
            }
        } else if (k == "comment") {
        } else {
            throw ScenarioError("unknown key \"" + k + "\"");
        }
    }
    if (!doc.contains("steps")) throw ScenarioError("\"steps\" is missing");
    return s;
}

}  // namespace app::scenario
