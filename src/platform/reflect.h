#pragma once
// Reflection: each component class declares once, in `static void reflect(Reflect<T>&)`, its
// configured fields and the operations that scene data, buttons, host messages and scenarios may
// call. The same declaration serves the scene loader, instantiate (copy with references remapped),
// action lists, sendMessage and the scenario runner.
//
//   struct Horn : Component {
//       float volume = 1.f;  ///< 0..1
//       void Honk();
//       static void reflect(Reflect<Horn>& r) { r.field("volume", &Horn::volume).op("Honk", &Horn::Honk); }
//   };
//   registerComponent<Horn>("Horn");   // once, in the subsystem's register function
//
// Plain records (a struct with a static reflect and no Component base) may be fields and list items.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "platform/math.h"
#include "platform/object.h"

namespace platform {

using Json = nlohmann::json;

// ---------------------------------------------------------------------------------------------
// Operation arguments: none, int, float, bool, string or object.

enum class ArgKind { None, Int, Float, Bool, String, Object };

struct Arg {
    std::variant<std::monostate, int, float, bool, std::string, Handle<GameObject>> value;

    Arg() = default;
    Arg(int v) : value(v) {}
    Arg(float v) : value(v) {}
    Arg(double v) : value(static_cast<float>(v)) {}
    Arg(bool v) : value(v) {}
    Arg(std::string v) : value(std::move(v)) {}
    Arg(const char* v) : value(std::string(v)) {}
    Arg(Handle<GameObject> v) : value(std::move(v)) {}
    Arg(GameObject* v) : value(Handle<GameObject>(v)) {}

    bool empty() const { return std::holds_alternative<std::monostate>(value); }
    /// Conversions used when calling an operation. A string converts to a number only when all of
    /// it is one; otherwise asInt and asFloat throw FieldError (an action list refuses it at load,
    /// a host message or a call is logged as a failed call).
    int asInt() const;
    float asFloat() const;
    bool asBool() const;
    std::string asString() const;
    GameObject* asObject() const;
};

// ---------------------------------------------------------------------------------------------
// Errors and contexts

/// A value in scene data that does not fit its field. `what()` says what was expected.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Resolves object paths while loading or setting fields.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    /// The object at `path` ("Root/Child"), nullptr when absent.
    virtual GameObject* resolve(std::string_view path) = 0;
};

/// Maps originals to copies while instantiating; anything outside the copied tree maps to itself.
class CopyContext {
public:
    virtual ~CopyContext() = default;
    virtual GameObject* map(GameObject* original) const = 0;
    virtual Component* map(Component* original) const = 0;
};

// ---------------------------------------------------------------------------------------------
// Type descriptions

struct FieldInfo {
    std::string name;
    std::string kind;  ///< "bool", "int", "float", "string", "vector3", "object", "list of ...", ...
    std::function<void(void* self, const Json& value, LoadContext& ctx)> load;
    std::function<Json(const void* self)> save;
    std::function<void(void* self, const void* original, const CopyContext& ctx)> copy;
};

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(void* self, const Arg& arg)> call;
};

struct ComponentAccess;

struct TypeInfo {
    std::string name;
    const std::type_info* type = nullptr;
    std::function<std::shared_ptr<Component>()> create;  ///< empty for records
    std::function<void*(Component*)> self;               ///< Component* -> the class's own pointer
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;

    const FieldInfo* field(std::string_view n) const;
    const OpInfo* op(std::string_view n) const;
};

// ---------------------------------------------------------------------------------------------
// Field codecs: how a C++ field type reads from JSON, writes to JSON and copies.

template <class T, class = void>
struct FieldCodec;  // no codec: a compile error names the unsupported field type

template <class T, class = void>
struct HasReflect : std::false_type {};
template <class T>
struct HasReflect<T, std::void_t<decltype(T::reflect)>> : std::true_type {};

/// Optional names for an enum's values: declare `std::vector<std::string_view> enumNames(E)` next to
/// the enum (found by argument-dependent lookup); the scene data may then use the names or the numbers.
template <class E, class = void>
struct HasEnumNames : std::false_type {};
template <class E>
struct HasEnumNames<E, std::void_t<decltype(enumNames(E{}))>> : std::true_type {};

namespace detail {
[[noreturn]] void expected(const char* what, const Json& got);
Json vec(std::initializer_list<float> v);
/// A float field's value; throws FieldError for anything but a number within the float range.
float number(const Json& v);
/// An int field's value; throws FieldError for anything but an integer of the 32-bit range (a
/// float without a fraction, 2.0, counts).
int integer(const Json& v);
std::string objectPath(const GameObject* o);
/// The object a reference names: nullptr for null; throws FieldError for anything but a path to
/// an existing object.
GameObject* referencedObject(const Json& v, LoadContext& ctx);
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static constexpr const char* kind = "bool";
    static void load(bool& f, const Json& v, LoadContext&) {
        if (v.is_boolean()) f = v.get<bool>();
        else if (v.is_number_integer()) f = v.get<long long>() != 0;
        else detail::expected("a boolean", v);
    }
    static Json save(const bool& f) { return f; }
    static void copy(bool& d, const bool& s, const CopyContext&) { d = s; }
};

template <>
struct FieldCodec<int> {
    static constexpr const char* kind = "int";
    static void load(int& f, const Json& v, LoadContext&);
    static Json save(const int& f) { return f; }
    static void copy(int& d, const int& s, const CopyContext&) { d = s; }
};

template <>
struct FieldCodec<float> {
    static constexpr const char* kind = "float";
    static void load(float& f, const Json& v, LoadContext&) { f = detail::number(v); }
    static Json save(const float& f) { return f; }
    static void copy(float& d, const float& s, const CopyContext&) { d = s; }
};

template <>
struct FieldCodec<std::string> {
    static constexpr const char* kind = "string";
    static void load(std::string& f, const Json& v, LoadContext&) {
        if (!v.is_string()) detail::expected("a string", v);
        f = v.get<std::string>();
    }
    static Json save(const std::string& f) { return f; }
    static void copy(std::string& d, const std::string& s, const CopyContext&) { d = s; }
};

template <>
struct FieldCodec<Vec2> {
    static constexpr const char* kind = "vector2";
    static void load(Vec2& f, const Json& v, LoadContext&);
    static Json save(const Vec2& f) { return detail::vec({f.x, f.y}); }
    static void copy(Vec2& d, const Vec2& s, const CopyContext&) { d = s; }
};

template <>
struct FieldCodec<Vec3> {
    static constexpr const char* kind = "vector3";
    static void load(Vec3& f, const Json& v, LoadContext&);
    static Json save(const Vec3& f) { return detail::vec({f.x, f.y, f.z}); }
    static void copy(Vec3& d, const Vec3& s, const CopyContext&) { d = s; }
};

template <>
struct FieldCodec<Color> {
    static constexpr const char* kind = "colour";
    /// [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
    static void load(Color& f, const Json& v, LoadContext&);
    static Json save(const Color& f) { return detail::vec({f.r, f.g, f.b, f.a}); }
    static void copy(Color& d, const Color& s, const CopyContext&) { d = s; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr const char* kind = "enumeration";
    static void load(E& f, const Json& v, LoadContext&) {
        if (v.is_number_integer()) {
            f = static_cast<E>(detail::integer(v));
            return;
        }
        if constexpr (HasEnumNames<E>::value) {
            if (v.is_string()) {
                auto names = enumNames(E{});
                for (size_t i = 0; i < names.size(); ++i)
                    if (names[i] == v.get<std::string>()) {
                        f = static_cast<E>(i);
                        return;
                    }
            }
            std::string list;
            for (auto n : enumNames(E{})) list += (list.empty() ? "" : ", ") + std::string(n);
            detail::expected(("one of " + list).c_str(), v);
        }
        detail::expected("an enumeration number", v);
    }
    static Json save(const E& f) {
        if constexpr (HasEnumNames<E>::value) {
            auto names = enumNames(E{});
            auto i = static_cast<size_t>(f);
            if (i < names.size()) return std::string(names[i]);
        }
        return static_cast<int>(f);
    }
    static void copy(E& d, const E& s, const CopyContext&) { d = s; }
};

/// An object reference: a path string from a root of the same file, or null.
template <>
struct FieldCodec<Handle<GameObject>> {
    static constexpr const char* kind = "object reference";
    static void load(Handle<GameObject>& f, const Json& v, LoadContext& ctx);
    static Json save(const Handle<GameObject>& f);
    static void copy(Handle<GameObject>& d, const Handle<GameObject>& s, const CopyContext& ctx);
};

/// A component reference: the path of its object; the first component of type T there.
template <class T>
struct FieldCodec<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static constexpr const char* kind = "component reference";
    static void load(Handle<T>& f, const Json& v, LoadContext& ctx) {
        GameObject* o = detail::referencedObject(v, ctx);
        if (!o) {
            f = nullptr;
            return;
        }
        T* c = o->getComponent<T>();
        if (!c) throw FieldError("object \"" + v.get<std::string>() + "\" has no component of the expected type");
        f = Handle<T>(c);
    }
    static Json save(const Handle<T>& f) {
        if (!f) return nullptr;
        return detail::objectPath(&f->gameObject());
    }
    static void copy(Handle<T>& d, const Handle<T>& s, const CopyContext& ctx) {
        T* src = s.get();
        d = src ? Handle<T>(static_cast<T*>(ctx.map(src))) : Handle<T>();
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static constexpr const char* kind = "list";
    static void load(std::vector<T>& f, const Json& v, LoadContext& ctx) {
        if (!v.is_array()) detail::expected("a list", v);
        std::vector<T> out(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            try {
                FieldCodec<T>::load(out[i], v[i], ctx);
            } catch (const FieldError& e) {
                throw FieldError("item " + std::to_string(i) + ": " + e.what());
            }
        }
        f = std::move(out);
    }
    static Json save(const std::vector<T>& f) {
        Json a = Json::array();
        for (const auto& x : f) a.push_back(FieldCodec<T>::save(x));
        return a;
    }
    static void copy(std::vector<T>& d, const std::vector<T>& s, const CopyContext& ctx) {
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldCodec<T>::copy(d[i], s[i], ctx);
    }
};

template <class T>
class Reflect;

/// A plain record with its own reflect(): an object of its fields.
template <class T>
struct FieldCodec<T, std::enable_if_t<HasReflect<T>::value && !std::is_base_of_v<Component, T>>> {
    static constexpr const char* kind = "record";
    static const std::vector<FieldInfo>& fields();
    static void load(T& f, const Json& v, LoadContext& ctx) {
        if (!v.is_object()) detail::expected("an object of fields", v);
        for (auto it = v.begin(); it != v.end(); ++it) {
            const FieldInfo* fi = nullptr;
            for (const auto& x : fields())
                if (x.name == it.key()) fi = &x;
            if (!fi) throw FieldError("unknown field \"" + textExcerpt(it.key()) + "\"");
            try {
                fi->load(&f, it.value(), ctx);
            } catch (const FieldError& e) {
                throw FieldError("field \"" + textExcerpt(it.key()) + "\": " + e.what());
            }
        }
    }
    static Json save(const T& f) {
        Json o = Json::object();
        for (const auto& x : fields()) o[x.name] = x.save(&f);
        return o;
    }
    static void copy(T& d, const T& s, const CopyContext& ctx) {
        for (const auto& x : fields()) x.copy(&d, &s, ctx);
    }
};

// ---------------------------------------------------------------------------------------------
// Action lists: what a button tap or a trigger runs.

struct Action {
    Handle<GameObject> target;
    std::string component;  ///< type name; empty with `activate`
    std::string operation;
    Arg arg;
    int activate = -1;      ///< 0 or 1: deactivate / activate the target instead of calling

    /// Runs the action; failures are logged by the engine's boundary, not thrown.
    void run() const;
};

struct ActionList {
    std::vector<Action> actions;
    /// Extra listeners added by code at run time (a button's tap handler).
    std::vector<std::function<void()>> listeners;

    void invoke() const;
    void addListener(std::function<void()> fn) { listeners.push_back(std::move(fn)); }
    void clearListeners() { listeners.clear(); }
    bool empty() const { return actions.empty() && listeners.empty(); }
};

template <>
struct FieldCodec<ActionList> {
    static constexpr const char* kind = "action list";
    /// [{"target": PATH, "component": TYPE, "method": NAME, "arg": V}, {"target": PATH, "activate": true}]
    static void load(ActionList& f, const Json& v, LoadContext& ctx);
    static Json save(const ActionList& f);
    static void copy(ActionList& d, const ActionList& s, const CopyContext& ctx);
};

// ---------------------------------------------------------------------------------------------
// Reflect<T>: the builder a class's reflect() fills in.

namespace detail {
template <class A>
ArgKind argKindOf() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, int>) return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float> || std::is_same_v<D, double>) return ArgKind::Float;
    else if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view> ||
                       std::is_same_v<D, const char*>) return ArgKind::String;
    else if constexpr (std::is_same_v<D, GameObject*> || std::is_same_v<D, Handle<GameObject>>) return ArgKind::Object;
    else static_assert(sizeof(A) == 0, "operation argument must be int, float, bool, string or object");
}
template <class A>
decltype(auto) argAs(const Arg& a) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, int>) return a.asInt();
    else if constexpr (std::is_same_v<D, float>) return a.asFloat();
    else if constexpr (std::is_same_v<D, double>) return static_cast<double>(a.asFloat());
    else if constexpr (std::is_same_v<D, bool>) return a.asBool();
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) return a.asString();
    else if constexpr (std::is_same_v<D, GameObject*>) return a.asObject();
    else if constexpr (std::is_same_v<D, Handle<GameObject>>) return Handle<GameObject>(a.asObject());
}
}  // namespace detail

template <class T>
class Reflect {
public:
    explicit Reflect(TypeInfo& info) : info_(info) {}

    template <class F>
    Reflect& field(const char* name, F T::*member) {
        FieldInfo fi;
        fi.name = name;
        fi.kind = FieldCodec<F>::kind;
        fi.load = [member](void* self, const Json& v, LoadContext& ctx) {
            FieldCodec<F>::load(static_cast<T*>(self)->*member, v, ctx);
        };
        fi.save = [member](const void* self) { return FieldCodec<F>::save(static_cast<const T*>(self)->*member); };
        fi.copy = [member](void* self, const void* original, const CopyContext& ctx) {
            FieldCodec<F>::copy(static_cast<T*>(self)->*member, static_cast<const T*>(original)->*member, ctx);
        };
        add(std::move(fi));
        return *this;
    }

    /// A field whose value from scene data must also pass `check(const F&)`, which throws
    /// FieldError saying what is wrong (a level name the catalogue does not have). The loader then
    /// refuses the file, naming the object, the component and the field.
    template <class F, class Check>
    Reflect& field(const char* name, F T::*member, Check check) {
        field(name, member);
        for (auto& fi : info_.fields)
            if (fi.name == name) {
                auto load = fi.load;
                fi.load = [load, member, check](void* self, const Json& v, LoadContext& ctx) {
                    load(self, v, ctx);
                    check(static_cast<const T*>(self)->*member);
                };
            }
        return *this;
    }

    /// A field read and written through accessors (a property whose value lives elsewhere).
    template <class F>
    Reflect& property(const char* name, F (T::*getter)() const, void (T::*setter)(F)) {
        FieldInfo fi;
        fi.name = name;
        fi.kind = FieldCodec<F>::kind;
        fi.load = [setter](void* self, const Json& v, LoadContext& ctx) {
            F value{};
            FieldCodec<F>::load(value, v, ctx);
            (static_cast<T*>(self)->*setter)(value);
        };
        fi.save = [getter](const void* self) { return FieldCodec<F>::save((static_cast<const T*>(self)->*getter)()); };
        fi.copy = [](void*, const void*, const CopyContext&) {};
        add(std::move(fi));
        return *this;
    }

    template <class R>
    Reflect& op(const char* name, R (T::*fn)()) {
        addOp(name, ArgKind::None, [fn](void* self, const Arg&) { (static_cast<T*>(self)->*fn)(); });
        return *this;
    }
    template <class R>
    Reflect& op(const char* name, R (T::*fn)() const) {
        addOp(name, ArgKind::None, [fn](void* self, const Arg&) { (static_cast<T*>(self)->*fn)(); });
        return *this;
    }
    template <class R, class A>
    Reflect& op(const char* name, R (T::*fn)(A)) {
        addOp(name, detail::argKindOf<A>(),
              [fn](void* self, const Arg& a) { (static_cast<T*>(self)->*fn)(detail::argAs<A>(a)); });
        return *this;
    }
    /// An operation written as a lambda or free function taking (T&) or (T&, A).
    template <class Fn>
    Reflect& opFn(const char* name, ArgKind kind, Fn fn) {
        addOp(name, kind, [fn](void* self, const Arg& a) {
            if constexpr (std::is_invocable_v<Fn, T&, const Arg&>) fn(*static_cast<T*>(self), a);
            else fn(*static_cast<T*>(self));
        });
        return *this;
    }

    /// Includes the fields and operations a base class declares in its own reflect().
    template <class B>
    Reflect& base() {
        static_assert(std::is_base_of_v<B, T>);
        TypeInfo tmp;
        Reflect<B> rb(tmp);
        B::reflect(rb);
        for (auto& f : tmp.fields) {
            FieldInfo w = f;
            auto load = f.load;
            auto save = f.save;
            auto copy = f.copy;
            w.load = [load](void* s, const Json& v, LoadContext& c) { load(up<B>(s), v, c); };
            w.save = [save](const void* s) { return save(upc<B>(s)); };
            w.copy = [copy](void* s, const void* o, const CopyContext& c) { copy(up<B>(s), upc<B>(o), c); };
            add(std::move(w));
        }
        for (auto& o : tmp.ops) {
            auto call = o.call;
            addOp(o.name.c_str(), o.arg, [call](void* s, const Arg& a) { call(up<B>(s), a); });
        }
        return *this;
    }

private:
    template <class>
    friend class Reflect;
    template <class B>
    static void* up(void* s) { return static_cast<B*>(static_cast<T*>(s)); }
    template <class B>
    static const void* upc(const void* s) { return static_cast<const B*>(static_cast<const T*>(s)); }

    void add(FieldInfo fi) {
        for (auto& f : info_.fields)
            if (f.name == fi.name) {
                f = std::move(fi);
                return;
            }
        info_.fields.push_back(std::move(fi));
    }
    void addOp(const char* name, ArgKind kind, std::function<void(void*, const Arg&)> call) {
        for (auto& o : info_.ops)
            if (o.name == name) {
                o.arg = kind;
                o.call = std::move(call);
                return;
            }
        info_.ops.push_back(OpInfo{name, kind, std::move(call)});
    }

    TypeInfo& info_;
};

// ---------------------------------------------------------------------------------------------
// The type registry

/// Registers a component class under its name (idempotent). Call from the subsystem's
/// register function, which the executable and the tests call before loading scenes.
void registerType(std::unique_ptr<TypeInfo> info);
const TypeInfo* findType(std::string_view name);
std::vector<const TypeInfo*> allTypes();

template <class T>
const TypeInfo& registerComponent(const char* name) {
    static_assert(std::is_base_of_v<Component, T>);
    if (const TypeInfo* t = findType(name)) return *t;
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = &typeid(T);
    info->create = [] {
        auto c = std::allocate_shared<T>(PoolAllocator<T>{});
        c->hooks_ = hookMaskOf<T>();
        return std::static_pointer_cast<Component>(c);
    };
    info->self = [](Component* c) -> void* { return static_cast<T*>(c); };
    if constexpr (HasReflect<T>::value) {
        Reflect<T> r(*info);
        T::reflect(r);
    }
    const TypeInfo& ref = *info;
    registerType(std::move(info));
    return ref;
}

template <class T>
const std::vector<FieldInfo>& FieldCodec<T, std::enable_if_t<HasReflect<T>::value && !std::is_base_of_v<Component, T>>>::fields() {
    static const TypeInfo info = [] {
        TypeInfo t;
        Reflect<T> r(t);
        T::reflect(r);
        return t;
    }();
    return info.fields;
}

/// Calls an operation by name on a component. Returns false when the component's type has no
/// such operation. A failure thrown by the operation is caught, logged and reported as true.
bool callOperation(Component& c, std::string_view operation, const Arg& arg = {});
/// Reads a field as JSON; null when the type has no such field.
Json readField(const Component& c, std::string_view field);
/// Sets a field from JSON. Throws FieldError when the value does not fit or the field is unknown.
void writeField(Component& c, std::string_view field, const Json& value, LoadContext& ctx);

}  // namespace platform
