// Scene and prefab files: JSON object trees turned into dormant objects (no hooks run).
//
//   { "objects": [ OBJECT, ... ] }            a scene
//   { "object": OBJECT }                      a prefab (resource template)
//   OBJECT = { "name": "Canvas", "tag": "Untagged", "active": true,
//              "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//              "components": [ { "type": "Text", "on": true, "fields": { "text": "Hi" } } ],
//              "children": [ OBJECT, ... ] }
// References inside fields are paths from a root of the same file ("Canvas/Panel/Title").
#include "internal.h"
#include "platform/json.h"
#include "platform/log.h"

namespace platform {
namespace {

// A component whose field values wait until the whole tree exists, because a field may name an
// object that comes later in the file. fields points into the parsed document, which must stay
// alive and unchanged until loadFields is done.
struct Pending {
    GameObject* object;
    Component* component;
    const TypeInfo* type;
    const Json* fields;
    std::string objectPath;
};

class FileContext final : public LoadContext {
public:
    explicit FileContext(const std::vector<std::shared_ptr<GameObject>>& roots) : roots_(roots) {}
    GameObject* resolve(std::string_view path) override {
        // "Canvas/Panel/Title" is split into the root "Canvas" and the rest "Panel/Title". Without
        // a slash, substr takes the whole path as the root name.
        auto slash = path.find('/');
        std::string_view root = path.substr(0, slash);
        // The first root with a matching name decides. If the rest of the path is not found under
        // it, a later root of the same name is not tried.
        for (auto& r : roots_)
            if (r->name() == root) return slash == std::string_view::npos ? r.get() : r->findChild(path.substr(slash + 1));
        return nullptr;
    }

private:
    // Only a reference, so the list of roots must outlive the context.
    const std::vector<std::shared_ptr<GameObject>>& roots_;
};

std::string quote(std::string_view s) { return "\"" + textExcerpt(s) + "\""; }

// Works in two passes: object and component build the tree and queue the field values in pending_,
// then loadFields writes them. loadFields must come last, since it resolves references against the
// finished roots.
class Builder {
public:
    explicit Builder(std::string file) : file_(std::move(file)) {}

    // Builds messages such as: scene file "a.json": object "Canvas/Panel": what. An empty
    // objectPath, used for faults at the top of the file, leaves the object part out.
    [[noreturn]] void fail(const std::string& objectPath, const std::string& what) const {
        std::string msg = "scene file " + quote(file_);
        if (!objectPath.empty()) msg += ": object " + quote(objectPath);
        msg += ": " + what;
        throw SceneError(msg);
    }

    Vec3 vec3(const Json& v, const std::string& path, const char* key) const {
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
            fail(path, std::string("field ") + quote(key) + ": expected a list of 3 numbers, got " + jsonExcerpt(v));
        // The shape is already checked, so what can still throw is a number beyond the float
        // range. That FieldError knows neither file nor object, so it is turned into a SceneError
        // that names both.
        try {
            return {detail::number(v[0]), detail::number(v[1]), detail::number(v[2])};
        } catch (const FieldError& e) {
            fail(path, std::string("field ") + quote(key) + ": " + e.what());
        }
    }

    // Builds one object and, by recursion, everything below it. parentPath is empty for a root and
    // otherwise grows by one name per level; it serves the error messages and the queued fields.
    std::shared_ptr<GameObject> object(const Json& j, const std::string& parentPath) {
        if (!j.is_object()) fail(parentPath, "expected an object description, got " + jsonExcerpt(j));
        // The name is read ahead of the loop because child paths and error messages need it,
        // whatever order the keys come in.
        std::string name;
        if (!j.contains("name") || !j["name"].is_string())
            fail(parentPath.empty() ? "" : parentPath + "/?", "missing or non-string \"name\"");
        name = j["name"].get<std::string>();
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        auto o = std::make_shared<GameObject>(name);
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            const Json& v = it.value();
            if (k == "name") continue;
            if (k == "tag") {
                if (!v.is_string()) fail(path, "field \"tag\": expected a string, got " + jsonExcerpt(v));
                o->setTag(v.get<std::string>());
            } else if (k == "active") {
                if (!v.is_boolean()) fail(path, "field \"active\": expected a boolean, got " + jsonExcerpt(v));
                o->setActive(v.get<bool>());
            } else if (k == "position") {
                o->transform().setLocalPosition(vec3(v, path, "position"));
            } else if (k == "rotation") {
                o->transform().setLocalRotation(Quat::euler(vec3(v, path, "rotation")));
            } else if (k == "scale") {
                o->transform().setLocalScale(vec3(v, path, "scale"));
            } else if (k == "components") {
                if (!v.is_array()) fail(path, "field \"components\": expected a list, got " + jsonExcerpt(v));
                for (const auto& cj : v) component(*o, cj, path);
            } else if (k == "children") {
                if (!v.is_array()) fail(path, "field \"children\": expected a list, got " + jsonExcerpt(v));
                for (const auto& ch : v) {
                    auto child = object(ch, path);
                    // Both directions have to be set: the parent's list keeps the child alive, and
                    // the child is given its parent's address.
                    ObjectAccess::parent(*child) = o.get();
                    ObjectAccess::children(*o).push_back(child);
                }
            } else if (k == "comment") {
                // free text for level designers
            } else {
                // Unknown keys stop the load, so a misspelt "postion" is reported and does not
                // leave the object at its default place.
                fail(path, "unknown key " + quote(k));
            }
        }
        return o;
    }

    void component(GameObject& o, const Json& cj, const std::string& path) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
            fail(path, "component without a \"type\" name: " + jsonExcerpt(cj));
        std::string type = cj["type"].get<std::string>();
        const TypeInfo* t = findType(type);
        // A registered type without a create function cannot be built from a file and is reported
        // in the same way as an unknown name.
        if (!t || !t->create) fail(path, "component " + quote(type) + ": unknown component type");
        // "on" and "fields" may come in either order, so both are collected before the component
        // is created.
        const Json* fields = nullptr;
        bool on = true;
        for (auto it = cj.begin(); it != cj.end(); ++it) {
            if (it.key() == "type") continue;
            if (it.key() == "fields") {
                if (!it.value().is_object())
                    fail(path, "component " + quote(type) + ": \"fields\" must be an object, got " + jsonExcerpt(it.value()));
                fields = &it.value();
            } else if (it.key() == "on") {
                if (!it.value().is_boolean()) fail(path, "component " + quote(type) + ": \"on\" must be a boolean");
                on = it.value().get<bool>();
            } else {
                fail(path, "component " + quote(type) + ": unknown key " + quote(it.key()));
            }
        }
        auto c = t->create();
        // Set before attach, so the component already has its final state when it joins the
        // object.
        ComponentAccess::on(*c) = on;
        Component* raw = ObjectAccess::attach(o, std::move(c), t);
        // c has been moved from, so the queue keeps the raw pointer that attach returned. A
        // component without "fields" is not queued and keeps its defaults.
        if (fields) pending_.push_back({&o, raw, t, fields, path});
    }

    void loadFields(const std::vector<std::shared_ptr<GameObject>>& roots) {
        FileContext ctx(roots);
        for (auto& p : pending_) {
            void* self = p.type->self(p.component);
            // The fields are set in the order the document yields them, and the first bad one ends
            // the whole load.
            for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
                const FieldInfo* f = p.type->field(it.key());
                // Composed only on a failure: a driving scene has tens of thousands of fields.
                auto where = [&] { return "component " + quote(p.type->name) + ", field " + quote(it.key()); };
                if (!f) fail(p.objectPath, where() + ": unknown field");
                try {
                    f->load(self, it.value(), ctx);
                } catch (const FieldError& e) {
                    fail(p.objectPath, where() + ": " + e.what());
                } catch (const nlohmann::json::exception& e) {
                    // A codec can also let an error of the JSON library through; it gets the same
                    // file, object and field prefix as a FieldError.
                    fail(p.objectPath, where() + ": " + e.what());
                }
            }
        }
    }

private:
    std::string file_;
    std::vector<Pending> pending_;
};

}  // namespace

// Accepts "objects" only for a scene and "object" only for a prefab. A scene without "objects"
// gives an empty list, while a prefab without "object" is an error. When something throws, roots
// goes out of scope and releases what was built so far.
std::vector<std::shared_ptr<GameObject>> buildObjects(const Json& doc, const std::string& fileLabel, bool prefab) {
    Builder b(fileLabel);
    std::vector<std::shared_ptr<GameObject>> roots;
    if (!doc.is_object()) b.fail("", "expected a JSON object at the top");
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& k = it.key();
        if (k == "objects" && !prefab) {
            if (!it.value().is_array()) b.fail("", "\"objects\" must be a list");
            for (const auto& o : it.value()) roots.push_back(b.object(o, ""));
        } else if (k == "object" && prefab) {
            roots.push_back(b.object(it.value(), ""));
        } else if (k == "comment" || k == "generated_by") {
        } else {
            b.fail("", "unknown top-level key " + quote(k) + (prefab ? " (a prefab has \"object\")" : " (a scene has \"objects\")"));
        }
    }
    if (prefab && roots.empty()) b.fail("", "a prefab needs an \"object\"");
    // Runs after the last root is built, so a field in the first root can refer to an object in
    // the last.
    b.loadFields(roots);
    return roots;
}

Json readJsonFile(const std::filesystem::path& file, const std::string& label, std::uintmax_t cap) {
    std::string error;
    // Calls the overload that reports failure through the error text and an empty result; this one
    // turns that into a SceneError with the label.
    auto json = platform::readJsonFile(file, cap, error);
    if (!json) throw SceneError("scene file " + quote(label) + ": " + error);
    // Without the move the whole document would be copied, because *json is not itself a local
    // variable.
    return std::move(*json);
}

}  // namespace platform
