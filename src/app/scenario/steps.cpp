/*
 * Pairs a check and a run function for each scenario verb and joins them in one table. The check
 * rejects steps whose JSON has the wrong shape or range; the run function then works on the
 * engine, input, host bridge or store through StepContext. verbOfStep picks the table row for a
 * step. The row's check must accept a step before its run is called, because the run functions
 * convert values without testing them again. Problems met while running go to failStep or are
 * thrown as std::runtime_error.
 */
#include "app/scenario/steps.h"

#include <algorithm>
#include <stdexcept>

#include "app/scenario/checks.h"
#include "app/scenario/model.h"
#include "app/scenario/store_values.h"
#include "app/scenario/trace.h"
#include "app/screenshot.h"
#include "mission/mission_autopilot.h"
#include "platform/engine.h"
#include "platform/host.h"
#include "platform/input.h"
#include "platform/localtime.h"
#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace app::scenario {

platform::GameObject& StepContext::object(const std::string& path) {
    platform::GameObject* o = engine().findPath(path);
    if (!o) throw std::runtime_error("no object at \"" + path + "\"");
    return *o;
}

platform::Component& StepContext::component(const std::string& path, const std::string& type) {
    platform::GameObject& o = object(path);
    platform::Component* c = o.getComponent(type);
    if (!c) throw std::runtime_error("no " + type + " on \"" + path + "\"");
    return *c;
}

namespace {

// Gives writeField a way to look up objects by path. A path that finds nothing comes back as null
// and does not throw, unlike StepContext::object.
class EngineContext final : public platform::LoadContext {
public:
    explicit EngineContext(platform::Engine& e) : engine_(e) {}
    platform::GameObject* resolve(std::string_view path) override { return engine_.findPath(path); }

private:
    platform::Engine& engine_;
};

// The JSON type picks the Arg type: 1 becomes an int, 1.0 a float, true a bool. Null, a list or an
// object gives a default Arg, the same as a call without args.
platform::Arg argFromJson(const Json& v) {
    if (v.is_boolean()) return platform::Arg(v.get<bool>());
    // Must come before is_number, which is true for integers too and would make 1 a float.
    if (v.is_number_integer()) return platform::Arg(v.get<int>());
    if (v.is_number()) return platform::Arg(v.get<float>());
    if (v.is_string()) return platform::Arg(v.get<std::string>());
    return {};
}

// Appends paths depth first, each parent before its children. An inactive object ends the walk
// there, so nothing below it is listed.
void collectActive(platform::GameObject& o, Json& out) {
    if (!o.activeInHierarchy()) return;
    out.push_back(o.path());
    for (auto& c : o.children()) collectActive(*c, out);
}

// ---- checks ----

void checkScene(const Json& s, const std::string& at) {
    const Json& v = s["scene"];
    if (!v.is_string() && !v.is_number_integer()) fail(at, "\"scene\" is a scene name or a position");
    // fitsInt is asked first so that get<int> never has to narrow: 3000000000 is refused there, -1
    // by the sign test.
    if (v.is_number_integer() && (!fitsInt(v) || v.get<int>() < 0)) fail(at, "a scene position is an integer from 0 to 2147483647");
}

void checkFrames(const Json& s, const std::string& at) {
    const Json& v = s["frames"];
    // Integers above the long long range are held as unsigned, and get<long long> would make them
    // negative. Testing for unsigned first leaves them to the upper limit below, which gives the
    // fitting message.
    if (!v.is_number_integer() || (!v.is_number_unsigned() && v.get<long long>() < 0))
        fail(at, "\"frames\" must be a non-negative integer");
    // The factor 60 turns a limit in seconds into frames of 1/60 s.
    if (v.get<double>() > kMaxStepSeconds * 60) fail(at, "\"frames\" must be at most 60000000");
}

void checkSeconds(const Json& s, const std::string& at) { needSeconds(s, "seconds", at); }

void checkUntil(const Json& s, const std::string& at) {
    checkCondition(s["until"], at);
    if (s.contains("timeout")) needSeconds(s, "timeout", at);
}

// Absent and empty args both mean a call without an argument. The range of a number is tested here
// because argFromJson converts it with get<int> or get<float> and tests nothing.
void checkCall(const Json& s, const std::string& at) {
    needString(s, "call", at);
    needString(s, "component", at);
    needString(s, "method", at);
    if (s.contains("args") && (!s["args"].is_array() || s["args"].size() > 1)) fail(at, "\"args\" is a list of at most one argument");
    if (s.contains("args") && !s["args"].empty()) {
        const Json& a = s["args"][0];
        if (a.is_number_integer() && !fitsInt(a)) fail(at, "an integer argument must fit in 32 bits");
        if (a.is_number_float() && !fitsFloat(a)) fail(at, "a number argument is beyond the range of a float");
    }
}

void checkSet(const Json& s, const std::string& at) {
    needString(s, "set", at);
    needString(s, "component", at);
    needString(s, "field", at);
    // Only presence is tested, so null counts as a value; whether it suits the field is left to
    // writeField.
    if (!s.contains("value")) fail(at, "\"value\" is missing");
}

// Serves verbs whose table row allows no other keys, so begin() is the verb itself. A row with
// extra keys could not use it: JSON objects iterate in key order, and another key might come
// first.
void checkPath(const Json& s, const std::string& at) { needString(s, s.begin().key().c_str(), at); }

void checkKey(const Json& s, const std::string& at) { needString(s, "key", at); }

void checkHold(const Json& s, const std::string& at) {
    needString(s, "hold", at);
    needSeconds(s, "seconds", at);
}

void checkDrive(const Json& s, const std::string& at) {
    const Json& v = s["drive"];
    if (!v.is_object()) fail(at, "\"drive\" is an object of controls");
    // Verb::keys covers the step's own keys only, so those of the nested object are checked here.
    allowOnly(v, {"throttle", "brake", "steer", "handbrake", "seconds"}, at);
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (!it.value().is_number()) fail(at, "\"" + it.key() + "\" must be a number");
        if (!fitsFloat(it.value())) fail(at, "\"" + it.key() + "\" is beyond the range of a float");
    }
    // The four controls may be left out and count as 0 in runDrive, but seconds is read there
    // without a default.
    needSeconds(v, "seconds", at);
}

void checkAutopilot(const Json& s, const std::string& at) {
    if (!s["autopilot"].is_boolean()) fail(at, "\"autopilot\" is true or false");
}

void checkHost(const Json& s, const std::string& at) {
    needString(s, "host", at);
    if (s.contains("arg") && !s["arg"].is_string()) fail(at, "\"arg\" must be a string");
}

void checkWrite(const Json& s, const std::string& at) { checkStoreValues(s["write"], at); }

void checkExpect(const Json& s, const std::string& at) { checkCondition(s["expect"], at); }

void checkRead(const Json& s, const std::string& at) {
    const Json& v = s["read"];
    if (!v.is_object()) fail(at, "\"read\" is {\"path\", \"component\", \"field\"}");
    allowOnly(v, {"path", "component", "field"}, at);
    needString(v, "path", at);
    needString(v, "component", at);
    needString(v, "field", at);
}

void checkNothing(const Json&, const std::string&) {}

// The parsed date is dropped; the step keeps its text and runClock parses it again.
void checkClock(const Json& s, const std::string& at) {
    platform::DateTime d;
    if (!s["clock"].is_string() || !platform::parseIsoDateTime(s["clock"].get<std::string>().c_str(), d))
        fail(at, "\"clock\" is a local date and time like \"2026-12-23T09:30:00\"");
}

constexpr int kFingers = 10;  ///< fingers a scenario may hold down at once (ids 0 .. 9)

void checkFinger(const Json& s, const std::string& at) {
    const Json& f = s["finger"];
    if (!f.is_number_integer() || f.get<long long>() < 0 || f.get<long long>() >= kFingers)
        fail(at, "\"finger\" is a finger number, 0 to " + std::to_string(kFingers - 1));
    // Down with at counts 1 and passes; down with up counts 2 and a bare finger 0, and both are
    // refused. runFinger relies on this, since it takes a step with neither up nor down as a move.
    const int moves = static_cast<int>(s.contains("down")) + static_cast<int>(s.contains("move")) + static_cast<int>(s.contains("up"));
    if (moves != 1) fail(at, "a finger step has one of \"down\", \"move\" and \"up\"");
    if (s.contains("up")) {
        // False is refused because runFinger looks only at whether the key is there and would lift
        // the finger anyway.
        if (!s["up"].is_boolean() || !s["up"].get<bool>()) fail(at, "\"up\" is true");
        if (s.contains("at")) fail(at, "\"at\" goes with \"down\" or \"move\"");
        return;
    }
    needString(s, s.contains("down") ? "down" : "move", at);
    if (s.contains("at")) {
        const Json& p = s["at"];
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
            fail(at, "\"at\" is [X, Y], the point as fractions of the element's rectangle");
    }
}

void checkScreenshot(const Json& s, const std::string& at) {
    const Json& v = s["screenshot"];
    if (!v.is_string() || v.get<std::string>().empty()) fail(at, "\"screenshot\" is the path of a PNG file");
}

// ---- runs ----

bool runScene(StepContext& ctx, size_t i, const Json& b) {
    platform::Engine& e = ctx.engine();
    const bool loaded = b["scene"].is_string() ? e.loadScene(b["scene"].get<std::string>()) : e.loadScene(b["scene"].get<int>());
    if (!loaded) ctx.failStep(i, "scene " + b["scene"].dump() + " could not be loaded");
    return true;
}

bool runFrames(StepContext& ctx, size_t, const Json& b) {
    for (long n = b["frames"].get<long>(); n > 0; --n) ctx.frame();
    return true;
}

bool runSeconds(StepContext& ctx, size_t, const Json& b) {
    ctx.runFramesFor(b["seconds"].get<double>());
    return true;
}

// The condition is tested before the first frame, so one that already holds costs no frames and a
// timeout of 0 still gets one test. The timeout counts unscaled time from the start of this step.
bool runUntil(StepContext& ctx, size_t i, const Json& b) {
    const double timeout = b.value("timeout", 60.0);
    const double start = ctx.engine().clock().unscaledTime;
    std::string detail;
    while (!ctx.evaluate(b["until"], detail, false)) {
        // The tolerance absorbs rounding in summed frame times. With a timeout of 1 and frames of
        // 1/60 s, 60 frames may add up to a hair under 1; that counts as reached, and no 61st
        // frame is run.
        if (ctx.engine().clock().unscaledTime - start >= timeout - 1e-9) {
            ctx.failStep(i, "timed out after " + Json(timeout).dump() + " s: " + detail);
            return false;
        }
        ctx.frame();
    }
    return true;
}

bool runCall(StepContext& ctx, size_t i, const Json& b) {
    platform::Component& c = ctx.component(b["call"], b["component"]);
    platform::Arg arg;
    if (b.contains("args") && !b["args"].empty()) arg = argFromJson(b["args"][0]);
    // A false result is reported as an unknown operation; a missing object or component has
    // already thrown from ctx.component.
    if (!platform::callOperation(c, b["method"].get<std::string>(), arg))
        ctx.failStep(i, b["component"].get<std::string>() + " has no operation \"" + b["method"].get<std::string>() + "\"");
    return true;
}

bool runSet(StepContext& ctx, size_t, const Json& b) {
    platform::Component& c = ctx.component(b["set"], b["component"]);
    EngineContext resolver(ctx.engine());
    platform::writeField(c, b["field"].get<std::string>(), b["value"], resolver);
    return true;
}

/// A pointer step: the step's one key is its verb, its value the element's path.
template <bool (*Pointer)(platform::GameObject&)>
bool runPointer(StepContext& ctx, size_t, const Json& b) {
    // The result is not looked at, so a tap that has no effect does not fail the step, while a
    // path without an object still throws. Pointer is a template argument so that each instance
    // keeps the signature Verb::run needs.
    Pointer(ctx.object(b.begin().value().get<std::string>()));
    return true;
}

/// A finger on the screen: down or moved to a point of an element, where a player's finger would
/// touch it (whatever is topmost there takes it), or lifted where it stands.
bool runFinger(StepContext& ctx, size_t i, const Json& b) {
    platform::UiInput& ui = platform::uiInput();
    const int finger = b["finger"].get<int>();
    if (b.contains("up")) {
        // An up step names no element, so the finger is lifted at its current position; having
        // none means it is not down.
        const auto at = ui.pointerPosition(finger);
        if (!at) ctx.failStep(i, "finger " + std::to_string(finger) + " is not down");
        else ui.pointerUp(*at, finger);
        return true;
    }
    const bool down = b.contains("down");
    platform::GameObject& element = ctx.object(b[down ? "down" : "move"].get<std::string>());
    auto* rt = element.getComponent<platform::RectTransform>();
    if (!rt) throw std::runtime_error("\"" + element.path() + "\" is not a UI element");
    const platform::Rect r = rt->screenRect();
    const float fx = b.contains("at") ? b["at"][0].get<float>() : 0.5f, fy = b.contains("at") ? b["at"][1].get<float>() : 0.5f;
    // With r.min.x 100, a width of 200 and an X fraction of 0.25, x is 100 + 200 * 0.25 = 150.
    // Without at, both fractions are 0.5, the centre.
    const platform::Vec2 point{r.min.x + r.width() * fx, r.min.y + r.height() * fy};
    if (down) {
        ui.pointerDown(point, finger);
    } else if (!ui.pointerPosition(finger)) {
        ctx.failStep(i, "finger " + std::to_string(finger) + " is not down");
    } else {
        ui.pointerMove(point, finger);
    }
    return true;
}

/// Down from the next frame on; a name that is not a key ("Q", "UP", "SPACE") fails the step.
void pressKey(const std::string& name) {
    auto key = platform::keyFromName(name);
    if (!key) throw std::runtime_error("unknown key \"" + name + "\"");
    platform::Input::get().pressKey(*key);
}

// An unknown name is ignored here; runHold has already passed it through pressKey, which throws on
// one.
void releaseKey(const std::string& name) {
    if (auto key = platform::keyFromName(name)) platform::Input::get().releaseKey(*key);
}

bool runKey(StepContext& ctx, size_t, const Json& b) {
    const std::string k = b["key"];
    // Comes first because it throws on an unknown name, so tapKey is given only names that are
    // keys. tapKey then limits the press to the next frame.
    pressKey(k);
    ctx.tapKey(k);
    return true;
}

bool runHold(StepContext& ctx, size_t, const Json& b) {
    const std::string k = b["hold"];
    pressKey(k);
    ctx.runFramesFor(b["seconds"].get<double>());
    releaseKey(k);
    return true;
}

bool runDrive(StepContext& ctx, size_t, const Json& b) {
    const Json& d = b["drive"];
    // Controls left out are set to 0, so a drive step replaces the whole set: one with only brake
    // and seconds also lets go of the throttle.
    platform::Input::get().setVehicleControls(
        {d.value("throttle", 0.f), d.value("brake", 0.f), d.value("steer", 0.f), d.value("handbrake", 0.f)});
    ctx.runFramesFor(d["seconds"].get<double>());
    // Zeroed so that the input ends with the step and does not carry over into later ones.
    platform::Input::get().setVehicleControls({0, 0, 0, 0});
    return true;
}

bool runAutopilot(StepContext& ctx, size_t i, const Json& b) {
    if (!mission::setMissionAutopilot(b["autopilot"].get<bool>())) ctx.failStep(i, "no player's bus for the autopilot");
    return true;
}

bool runHost(StepContext&, size_t, const Json& b) {
    platform::hostBridge().post({"AndroidObj", b["host"].get<std::string>(), b.value("arg", std::string())});
    return true;
}

bool runWrite(StepContext& ctx, size_t, const Json& b) {
    writeStoreValues(ctx.engine().store(), b["write"]);
    return true;
}

bool runExpect(StepContext& ctx, size_t i, const Json& b) {
    std::string detail;
    // True marks an expect, which consumes the host calls seen so far when the condition names
    // host_calls. runUntil passes false, so its repeated tests do not count as expects.
    const bool held = ctx.evaluate(b["expect"], detail, true);
    ctx.expectHeld(i, held, detail);
    return true;
}

bool runRead(StepContext& ctx, size_t, const Json& b) {
    const Json& r = b["read"];
    platform::Component& c = ctx.component(r["path"], r["component"]);
    const std::string field = r["field"].get<std::string>();
    Json value = platform::readField(c, field);
    // Null alone does not prove an error, so the type information decides: null from a known field
    // is traced as it is, while null without type information or without such a field throws.
    if (value.is_null() && !(c.typeInfo() && c.typeInfo()->field(field)))
        throw std::runtime_error(r["component"].get<std::string>() + " has no field \"" + field + "\"");
    ctx.trace().emit("read", {{"path", r["path"]}, {"component", r["component"]}, {"field", r["field"]}, {"value", value}});
    return true;
}

bool runDump(StepContext& ctx, size_t, const Json&) {
    // Made an array explicitly so that a run with no active object traces an empty list and not
    // null.
    Json active = Json::array();
    for (platform::GameObject* root : ctx.engine().allRoots()) collectActive(*root, active);
    ctx.trace().emit("dump", {{"store", storeJson(ctx.engine().store())}, {"active", active}});
    return true;
}

bool runClock(StepContext& ctx, size_t, const Json& b) {
    platform::DateTime d;
    // The result is not tested because checkClock has accepted the same text.
    platform::parseIsoDateTime(b["clock"].get<std::string>().c_str(), d);
    ctx.engine().localClock().setFixed(platform::ticksFromDate(d));
    return true;
}

bool runScreenshot(StepContext& ctx, size_t i, const Json& b) {
    const std::string file = b["screenshot"].get<std::string>();
    // An empty string means success, so the trace event is written only for a picture that was
    // made.
    const std::string error = takeScreenshot(ctx.engine(), file);
    if (!error.empty()) ctx.failStep(i, error);
    else ctx.trace().emit("screenshot", {{"file", file}});
    return true;
}

}  // namespace

// Built on the first call and never changed, which keeps the pointers and references handed out by
// findVerb and verbOfStep valid. Row order is also the order of the guide's table and of the verb
// list in the error for a step without a verb. A new verb needs its keys, texts, check and run in
// one row.
const std::vector<Verb>& verbs() {
    static const std::vector<Verb> table = {
        {"scene", {}, R"(`{"scene": "NAME"}` or `{"scene": 1}`)", "immediate load by name or by position in the build's scene list",
         checkScene, runScene},
        {"frames", {}, R"(`{"frames": N}`)", "run N frames", checkFrames, runFrames},
        {"seconds", {}, R"(`{"seconds": S}`)", "run frames for S seconds of unscaled time", checkSeconds, runSeconds},
        {"until", {"timeout"}, R"(`{"until": CONDITION, "timeout": S}`)",
         "run frames until the condition holds; fails the run after S seconds (default 60)", checkUntil, runUntil},
        {"call", {"component", "method", "args"}, R"(`{"call": "PATH", "component": "TYPE", "method": "NAME", "args": [ ... ]}`)",
         "call an operation through the components' reflection, as a UI binding would", checkCall, runCall},
        {"set", {"component", "field", "value"}, R"(`{"set": "PATH", "component": "TYPE", "field": "NAME", "value": V}`)",
         "set a field", checkSet, runSet},
        {"tap", {}, R"(`{"tap": "PATH"}`)",
         "a pointer press and release on a UI element, as a player's tap: nothing happens when the element is inactive or not "
         "interactable",
         checkPath, runPointer<platform::tap>},
        {"press", {}, R"(`{"press": "PATH"}`)", "pointer down on a UI element", checkPath, runPointer<platform::press>},
        {"release", {}, R"(`{"release": "PATH"}`)", "pointer up on a UI element", checkPath, runPointer<platform::release>},
        {"finger", {"down", "move", "up", "at"},
         R"(`{"finger": N, "down": "PATH", "at": [X, Y]}`, `{"finger": N, "move": "PATH", "at": [X, Y]}`, `{"finger": N, "up": true}`)",
         "finger N (0 to 9; several may be down at once) touches the screen at a point of the element (fractions of its "
         "rectangle from its lower left, default the centre), moves there, or is lifted where it stands; as a player's finger, "
         "it goes to whatever is topmost at that point",
         checkFinger, runFinger},
        {"key", {}, R"(`{"key": "Q"}`)", "a key pressed in the next frame", checkKey, runKey},
        {"hold", {"seconds"}, R"(`{"hold": "UP", "seconds": S}`)", "a key held for S seconds of unscaled time", checkHold, runHold},
        {"drive", {}, R"(`{"drive": {"throttle": 1, "brake": 0, "steer": -0.5, "handbrake": 0, "seconds": S}}`)",
         "vehicle input for S seconds", checkDrive, runDrive},
        {"autopilot", {}, R"(`{"autopilot": true}` / `false`)", "the autopilot drives the player's bus", checkAutopilot, runAutopilot},
        {"host", {"arg"}, R"(`{"host": "OPERATION", "arg": "TEXT"}`)",
         "a host message to the object \"AndroidObj\" (the publisher bridge exists from the start of every run, as in the game, "
         "where the first scene creates it)",
         checkHost, runHost},
        {"write", {}, R"(`{"write": {"KEY": V, ...}}`)",
         "write store keys now, as a data tool would (same typing as `store`), all keys of one step in one transaction", checkWrite,
         runWrite},
        {"expect", {}, R"(`{"expect": CONDITION}`)", "check now; a failure is traced and makes the exit status 1, the run goes on",
         checkExpect, runExpect},
        {"read", {}, R"(`{"read": {"path": "PATH", "component": "TYPE", "field": "NAME"}}`)",
         "trace the field's current value (event `\"read\"`)", checkRead, runRead},
        {"dump", {}, R"(`{"dump": true}`)", "trace the whole store and the active objects now", checkNothing, runDump},
        {"screenshot", {}, R"(`{"screenshot": "FILE"}`)",
         "draw the current frame and write it as a PNG (a path from the working folder); drawn offscreen where there is no "
         "display; a step that cannot draw or write fails",
         checkScreenshot, runScreenshot},
        {"clock", {}, R"(`{"clock": "2026-12-23T09:30:00"}`)",
         "set the local date and time the game reads from now on (it runs forward with game frames), as a player changing "
         "the phone's clock or coming back another day",
         checkClock, runClock},
    };
    return table;
}

const Verb* findVerb(std::string_view name) {
    for (const Verb& v : verbs())
        if (v.name == name) return &v;
    return nullptr;
}

// Keys that name no verb are passed over here and not reported. The code after each fail relies on
// it throwing: an empty named has no front.
const Verb& verbOfStep(const Json& step, const std::string& where) {
    if (!step.is_object()) fail(where, "a step is an object with one verb");
    std::vector<const Verb*> named;
    for (auto it = step.begin(); it != step.end(); ++it)
        if (const Verb* v = findVerb(it.key())) named.push_back(v);
    if (named.empty()) {
        std::string list;
        for (const Verb& v : verbs()) list += (list.empty() ? "" : ", ") + std::string(v.name);
        fail(where, "no verb (one of " + list + ")");
    }
    if (named.size() == 1) return *named.front();
    // Several keys name verbs: the step's verb is the one that allows all the others as its keys.
    auto allowsTheRest = [&](const Verb* v) {
        // For {"hold": "UP", "seconds": 2} both keys name verbs. hold lists seconds among its keys
        // and is chosen; seconds lists none and so does not allow hold. With tap and press neither
        // allows the other, and the step fails.
        return std::all_of(named.begin(), named.end(), [&](const Verb* other) {
            return other == v || std::find(v->keys.begin(), v->keys.end(), other->name) != v->keys.end();
        });
    };
    const auto found = std::find_if(named.begin(), named.end(), allowsTheRest);
    if (found == named.end()) {
        // Two entries are certain here, since none and one were handled above. They stand in key
        // order, so the message may name them in another order than the scenario file.
        const Verb* second = named[1];
        fail(where, "two verbs in one step (\"" + std::string(named[0]->name) + "\" and \"" + std::string(second->name) + "\")");
    }
    return **found;
}

// Both texts go into the cells unescaped, so a vertical bar or a line break in one would break its
// row.
std::string stepsTable() {
    std::string out = "| step | effect |\n|---|---|\n";
    for (const Verb& v : verbs()) out += "| " + std::string(v.form) + " | " + std::string(v.effect) + " |\n";
    return out;
}

}  // namespace app::scenario
