/*
 * Converts between JSON and typed component fields, and calls component operations by name. Type
 * descriptions sit in one mutex-guarded registry; readField, writeField and callOperation get the
 * component's description, find the member by name and call its stored function. The codecs throw
 * FieldError on a value they refuse, and a LoadContext turns object paths into objects. Actions
 * keep their operation as text, which is checked when the list is loaded and looked up again when
 * it runs.
 */
#include "platform/reflect.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "platform/engine.h"
#include "platform/json.h"
#include "platform/log.h"

namespace platform {

// ---- Arg ----

namespace {
/// The whole of `text` as a number of type N; anything else ("", "abc", "12abc", " 1") is refused.
template <class N>
N parseNumber(const std::string& text) {
    N out{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // from_chars stops at the first character it cannot use, so "3.5" read as an int ends at the
    // dot, short of the end, and is refused.
    if (ec != std::errc() || ptr != end || text.empty())
        throw FieldError(std::string("expected ") + (std::is_integral_v<N> ? "an integer" : "a number") + ", got \"" +
                         text.substr(0, 40) + "\"");
    return out;
}
}  // namespace

// A float is cut toward zero, so 2.9 gives 2 and -2.9 gives -2. Text must be a whole integer or
// FieldError is thrown, while an object handle gives 0.
int Arg::asInt() const {
    if (auto* v = std::get_if<int>(&value)) return *v;
    if (auto* v = std::get_if<float>(&value)) {
        // Beyond the int range a float has no int value: converting it would be undefined.
        if (!(*v >= -2147483648.f && *v < 2147483648.f)) {
            char digits[32];
            // to_chars writes no terminating zero, so the text is bounded by the returned end
            // pointer.
            const auto end = std::to_chars(digits, digits + sizeof digits, *v).ptr;
            throw FieldError("expected a 32-bit integer, got " + std::string(digits, end));
        }
        return static_cast<int>(*v);
    }
    if (auto* v = std::get_if<bool>(&value)) return *v ? 1 : 0;
    if (auto* v = std::get_if<std::string>(&value)) return parseNumber<int>(*v);
    return 0;
}

float Arg::asFloat() const {
    if (auto* v = std::get_if<float>(&value)) return *v;
    if (auto* v = std::get_if<int>(&value)) return static_cast<float>(*v);
    if (auto* v = std::get_if<bool>(&value)) return *v ? 1.f : 0.f;
    if (auto* v = std::get_if<std::string>(&value)) return parseNumber<float>(*v);
    return 0.f;
}

bool Arg::asBool() const {
    if (auto* v = std::get_if<bool>(&value)) return *v;
    if (auto* v = std::get_if<int>(&value)) return *v != 0;
    if (auto* v = std::get_if<float>(&value)) return *v != 0.f;
    // Unlike the number conversions this refuses nothing: "yes" or "TRUE" is simply false.
    if (auto* v = std::get_if<std::string>(&value)) return *v == "true" || *v == "1";
    return false;
}

std::string Arg::asString() const {
    if (auto* v = std::get_if<std::string>(&value)) return *v;
    if (auto* v = std::get_if<int>(&value)) return std::to_string(*v);
    if (auto* v = std::get_if<float>(&value)) return Json(*v).dump();
    if (auto* v = std::get_if<bool>(&value)) return *v ? "true" : "false";
    if (auto* v = std::get_if<Handle<GameObject>>(&value)) return *v ? (*v)->name() : std::string();
    return {};
}

GameObject* Arg::asObject() const {
    if (auto* v = std::get_if<Handle<GameObject>>(&value)) return v->get();
    // Text is looked up as a path at the time of the call, so the result can change between calls;
    // without a current engine it is null.
    if (auto* v = std::get_if<std::string>(&value)) {
        if (Engine* e = Engine::currentOrNull()) return e->findPath(*v);
    }
    return nullptr;
}

// ---- codecs ----

namespace detail {

// Always throws. The callers rely on that and read the value right after the call, with no return
// of their own.
void expected(const char* what, const Json& got) {
    throw FieldError(std::string("expected ") + what + ", got " + jsonExcerpt(got));
}

Json vec(std::initializer_list<float> v) {
    Json a = Json::array();
    for (float x : v) a.push_back(x);
    return a;
}

float number(const Json& v) {
    if (!v.is_number()) expected("a number", v);
    // A double beyond the float range has no float value: converting it is undefined behaviour.
    const double d = v.get<double>();
    // Written as a negated <= because a comparison with NaN is false: NaN is refused here too,
    // along with infinity and 1e39.
    if (!(std::fabs(d) <= FLT_MAX)) expected("a number within the float range (+-3.4e38)", v);
    return static_cast<float>(d);
}

int integer(const Json& v) {
    // Unsigned values must be handled first, since is_number_integer is true for them as well.
    // Read as a signed 64-bit number, 18446744073709551615 would turn into -1 and pass the range
    // check.
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX)) expected("a 32-bit integer", v);
        return static_cast<int>(v.get<std::uint64_t>());
    }
    if (v.is_number_integer()) {
        const std::int64_t x = v.get<std::int64_t>();
        if (x < INT32_MIN || x > INT32_MAX) expected("a 32-bit integer", v);
        return static_cast<int>(x);
    }
    // trunc(2.5) is 2, so 2.5 is refused. NaN differs from itself and fails here too, while
    // infinity equals its own trunc and is left to the range check.
    if (!v.is_number_float() || std::trunc(v.get<double>()) != v.get<double>()) expected("an integer", v);
    // 2.0 is an integer; 3e9 or 1e300 is none that fits (and converting it would be undefined).
    const double d = v.get<double>();
    if (!(d >= INT32_MIN && d <= INT32_MAX)) expected("a 32-bit integer", v);
    return static_cast<int>(d);
}

std::string objectPath(const GameObject* o) { return o ? o->path() : std::string(); }

// Null is a valid empty reference, but a path that leads to no object is an error.
GameObject* referencedObject(const Json& v, LoadContext& ctx) {
    if (v.is_null()) return nullptr;
    if (!v.is_string()) expected("an object path or null", v);
    GameObject* o = ctx.resolve(v.get<std::string>());
    if (!o) throw FieldError("no object at path \"" + v.get<std::string>() + "\"");
    return o;
}

}  // namespace detail

void FieldCodec<int>::load(int& f, const Json& v, LoadContext&) { f = detail::integer(v); }

void FieldCodec<Vec2>::load(Vec2& f, const Json& v, LoadContext&) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) detail::expected("a list of 2 numbers", v);
    // Both numbers are converted before f is assigned, so one beyond the float range throws and
    // leaves f as it was.
    f = {detail::number(v[0]), detail::number(v[1])};
}

void FieldCodec<Vec3>::load(Vec3& f, const Json& v, LoadContext&) {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        detail::expected("a list of 3 numbers", v);
    f = {detail::number(v[0]), detail::number(v[1]), detail::number(v[2])};
}

void FieldCodec<Color>::load(Color& f, const Json& v, LoadContext&) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (s.size() == 7 || s.size() == 9) {
            if (s[0] == '#') {
                // Alpha starts at 255, fully opaque, for text with only three pairs: "#ff8000"
                // gives 255, 128, 0, 255, which is about 1, 0.5, 0, 1.
                unsigned parts[4] = {0, 0, 0, 255};
                bool ok = true;
                // Pair i starts at character 1 + 2 * i; the count is 3 for 7 characters and 4 for
                // 9.
                for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
                    auto r = std::from_chars(s.data() + 1 + 2 * i, s.data() + 3 + 2 * i, parts[i], 16);
                    // In a pair such as "1g" the parse succeeds on the first digit and stops
                    // early, so the end position has to be checked as well.
                    ok = ok && r.ec == std::errc() && r.ptr == s.data() + 3 + 2 * i;
                }
                if (ok) {
                    f = {parts[0] / 255.f, parts[1] / 255.f, parts[2] / 255.f, parts[3] / 255.f};
                    return;
                }
            }
        }
        detail::expected("a colour \"#rrggbb\" or [r, g, b, a]", v);
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) detail::expected("a colour [r, g, b] or [r, g, b, a]", v);
    for (const auto& x : v)
        if (!x.is_number()) detail::expected("a colour of numbers", v);
    // A list is taken as it is, without the division by 255 or any limit to 0..1; a missing fourth
    // number means alpha 1.
    f = {detail::number(v[0]), detail::number(v[1]), detail::number(v[2]), v.size() == 4 ? detail::number(v[3]) : 1.f};
}

void FieldCodec<Handle<GameObject>>::load(Handle<GameObject>& f, const Json& v, LoadContext& ctx) {
    f = Handle<GameObject>(detail::referencedObject(v, ctx));
}

Json FieldCodec<Handle<GameObject>>::save(const Handle<GameObject>& f) {
    if (!f) return nullptr;
    return f->path();
}

void FieldCodec<Handle<GameObject>>::copy(Handle<GameObject>& d, const Handle<GameObject>& s, const CopyContext& ctx) {
    GameObject* src = s.get();
    // ctx.map chooses which object the copy refers to; a source that holds no object gives an
    // empty handle.
    d = src ? Handle<GameObject>(ctx.map(src)) : Handle<GameObject>();
}

namespace {
Arg argFromJson(const Json& v) {
    if (v.is_null()) return {};
    if (v.is_boolean()) return Arg(v.get<bool>());
    // 3 becomes an int and 3.0 a float, so the way a number is written in the file decides the
    // kind of the Arg. An integer outside 32 bits is refused, not turned into a float.
    if (v.is_number_integer()) return Arg(detail::integer(v));
    if (v.is_number()) return Arg(detail::number(v));
    if (v.is_string()) return Arg(v.get<std::string>());
    detail::expected("an argument (number, boolean, string)", v);
}
Json argToJson(const Arg& a) {
    if (auto* v = std::get_if<int>(&a.value)) return *v;
    if (auto* v = std::get_if<float>(&a.value)) return *v;
    if (auto* v = std::get_if<bool>(&a.value)) return *v;
    if (auto* v = std::get_if<std::string>(&a.value)) return *v;
    // A handle is written as its path, which argFromJson reads back as text; asObject can then
    // look it up.
    if (auto* v = std::get_if<Handle<GameObject>>(&a.value)) return *v ? Json((*v)->path()) : Json();
    return nullptr;
}
}  // namespace

void FieldCodec<ActionList>::load(ActionList& f, const Json& v, LoadContext& ctx) {
    if (!v.is_array()) detail::expected("a list of actions", v);
    // The list is built aside and moved into f at the end, so one bad action leaves f unchanged.
    // Only the actions are replaced; the listeners of f stay.
    ActionList out;
    for (size_t i = 0; i < v.size(); ++i) {
        const Json& a = v[i];
        std::string at = "action " + std::to_string(i) + ": ";
        if (!a.is_object() || !a.contains("target") || !a["target"].is_string())
            throw FieldError(at + "expected {\"target\": PATH, ...}, got " + jsonExcerpt(a));
        Action act;
        std::string path = a["target"].get<std::string>();
        GameObject* o = ctx.resolve(path);
        if (!o) throw FieldError(at + "no object at path \"" + path + "\"");
        act.target = Handle<GameObject>(o);
        if (a.contains("activate")) {
            if (!a["activate"].is_boolean()) throw FieldError(at + "\"activate\" must be a boolean");
            // run and save take a value of 0 or more as a switch and a negative one as an
            // operation call. With "activate" present, "component", "method" and "arg" are not
            // read.
            act.activate = a["activate"].get<bool>() ? 1 : 0;
        } else {
            if (!a.contains("component") || !a["component"].is_string() || !a.contains("method") || !a["method"].is_string())
                throw FieldError(at + "expected \"component\" and \"method\" names, or \"activate\"");
            act.component = a["component"].get<std::string>();
            act.operation = a["method"].get<std::string>();
            // Checks the names against the registry only. Whether the target really has such a
            // component is found out in run.
            const TypeInfo* t = findType(act.component);
            if (!t) throw FieldError(at + "unknown component type \"" + act.component + "\"");
            if (!t->op(act.operation))
                throw FieldError(at + "component \"" + act.component + "\" has no operation \"" + act.operation + "\"");
            if (a.contains("arg")) {
                try {
                    act.arg = argFromJson(a["arg"]);
                    // A text where the operation takes a number must be one, not a 0 at the tap.
                    const ArgKind kind = t->op(act.operation)->arg;
                    // Called only for the exception it may throw. The result is dropped, and an
                    // argument such as "5" stays stored as text.
                    if (kind == ArgKind::Int) (void)act.arg.asInt();
                    else if (kind == ArgKind::Float) (void)act.arg.asFloat();
                } catch (const FieldError& e) {
                    throw FieldError(at + e.what());
                }
            }
        }
        out.actions.push_back(std::move(act));
    }
    f.actions = std::move(out.actions);
}

Json FieldCodec<ActionList>::save(const ActionList& f) {
    Json a = Json::array();
    for (const auto& act : f.actions) {
        Json j;
        j["target"] = act.target ? Json(act.target->path()) : Json();
        // Mirrors load: an action is written either as a switch or as a component call, never as
        // both.
        if (act.activate >= 0) {
            j["activate"] = act.activate == 1;
        } else {
            j["component"] = act.component;
            j["method"] = act.operation;
            if (!act.arg.empty()) j["arg"] = argToJson(act.arg);
        }
        a.push_back(j);
    }
    return a;
}

void FieldCodec<ActionList>::copy(ActionList& d, const ActionList& s, const CopyContext& ctx) {
    // The listeners are not copied, so d keeps its own. The targets still point at the source's
    // objects until the loop below maps them.
    d.actions = s.actions;
    for (auto& a : d.actions)
        if (GameObject* t = a.target.get()) a.target = Handle<GameObject>(ctx.map(t));
}

// Target and component are looked up on each run, so changes since loading count. A missing one is
// logged and the action skipped, so the rest of the list still runs.
void Action::run() const {
    GameObject* t = target.get();
    if (!t) {
        logWarning("Engine", "action target was destroyed (" + component + "." + operation + ")");
        return;
    }
    if (activate >= 0) {
        t->setActive(activate == 1);
        return;
    }
    Component* c = t->getComponent(component);
    if (!c) {
        logWarning("Engine", "action: no " + component + " on \"" + t->path() + "\"");
        return;
    }
    callOperation(*c, operation, arg);
}

void ActionList::invoke() const {
    auto acts = actions;  // an action may change the list's owner
    // Copied before the first action runs, so a listener added by an action is first called on the
    // next invoke.
    auto fns = listeners;
    for (const auto& a : acts) a.run();
    for (const auto& fn : fns) Engine::guarded(nullptr, "tap listener", fn);
}

// ---- registry ----

namespace {
// types owns the descriptions and both maps point at them. Nothing is ever removed, so a pointer
// returned by a lookup stays valid after the lock is released.
struct Registry {
    std::mutex mutex;
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::unordered_map<std::string, const TypeInfo*> byName;
    std::unordered_map<std::type_index, const TypeInfo*> byType;
};
Registry& registry() {
    // Built on first use, so types can be registered from static initialisers in other files,
    // whatever order those run in.
    static Registry r;
    return r;
}
}  // namespace

void registerType(std::unique_ptr<TypeInfo> info) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // The first registration of a name wins; a later one is dropped and its description freed.
    if (r.byName.count(info->name)) return;
    // Taken before the move below, which leaves info empty.
    const TypeInfo* t = info.get();
    r.byName[t->name] = t;
    // A description without a C++ type can be found by name only.
    if (t->type) r.byType[std::type_index(*t->type)] = t;
    r.types.push_back(std::move(info));
}

const TypeInfo* findType(std::string_view name) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.byName.find(std::string(name));
    return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* typeInfoFor(const std::type_info& type) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.byType.find(std::type_index(type));
    return it == r.byType.end() ? nullptr : it->second;
}

// Gives the types in the order they were registered, as a copy that can be walked without holding
// the lock.
std::vector<const TypeInfo*> allTypes() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    std::vector<const TypeInfo*> out;
    for (auto& t : r.types) out.push_back(t.get());
    return out;
}

const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::op(std::string_view n) const {
    for (const auto& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}

// False means the component has no description or no such operation. True means the call was
// handed to guarded and says nothing of how it went.
bool callOperation(Component& c, std::string_view operation, const Arg& arg) {
    const TypeInfo* t = c.typeInfo();
    if (!t) return false;
    const OpInfo* op = t->op(operation);
    if (!op) return false;
    // The stored functions take a void pointer, which must come from the type's own self: a
    // Component base need not share the address of the whole object.
    void* self = t->self(&c);
    Engine::guarded(&c, operation, [&] { op->call(self, arg); });
    return true;
}

// Null stands for a missing field, but also for one whose value saves as null, such as an empty
// object handle.
Json readField(const Component& c, std::string_view field) {
    const TypeInfo* t = c.typeInfo();
    if (!t) return nullptr;
    const FieldInfo* f = t->field(field);
    if (!f) return nullptr;
    // self takes a non-const pointer, hence the cast; the save functions must only read.
    return f->save(t->self(const_cast<Component*>(&c)));
}

// Unlike readField, this treats an unknown field as an error. The codec's own FieldError also
// reaches the caller.
void writeField(Component& c, std::string_view field, const Json& value, LoadContext& ctx) {
    const TypeInfo* t = c.typeInfo();
    const FieldInfo* f = t ? t->field(field) : nullptr;
    if (!f) throw FieldError("component \"" + std::string(c.typeName()) + "\" has no field \"" + std::string(field) + "\"");
    f->load(t->self(&c), value, ctx);
}

}  // namespace platform
