// Materials: the engine's library of named materials and how scene data names or spells them out.
#include <algorithm>
#include <cassert>

#include "platform/json.h"
#include "platform/log.h"
#include "platform/render.h"

namespace platform {
namespace {

/// Fills `m` from an object of material fields; throws FieldError naming the field at fault.
void loadFields(Material& m, const Json& v, LoadContext& ctx) {
    // Fields collect in a fresh Material, so a throw leaves m as it was, and a field the object
    // omits gets its default, not m's earlier value.
    Material out;
    for (auto it = v.begin(); it != v.end(); ++it) {
        try {
            if (it.key() == "name") FieldCodec<std::string>::load(out.name, it.value(), ctx);
            else if (it.key() == "color") FieldCodec<Color>::load(out.color, it.value(), ctx);
            else if (it.key() == "texture") FieldCodec<std::string>::load(out.texture, it.value(), ctx);
            else throw FieldError("unknown field (expected name, color, texture)");
        } catch (const FieldError& e) {
            // The key is put in front of the codec's message: a key "colour" yields field
            // "colour": unknown field (expected name, color, texture).
            throw FieldError("field \"" + it.key() + "\": " + e.what());
        }
    }
    m = std::move(out);
}

/// Material names need no object paths.
class NoPaths final : public LoadContext {
public:
    GameObject* resolve(std::string_view) override { return nullptr; }
};

}  // namespace

void MaterialLibrary::add(Material material) {
    assert(!material.name.empty() && "a library material needs a name");
    auto it = std::find_if(materials_.begin(), materials_.end(), [&](const Material& m) { return m.name == material.name; });
    // A known name is overwritten in its place, so names stay unique and a pointer that find gave
    // out earlier shows the new material.
    if (it != materials_.end()) *it = std::move(material);
    else materials_.push_back(std::move(material));
}

const Material* MaterialLibrary::find(std::string_view name) const {
    for (const auto& m : materials_)
        if (m.name == name) return &m;
    return nullptr;
}

// Takes the list whole or not at all: entries gather in loaded, and the first bad one logs its
// index and returns before the library changes.
bool MaterialLibrary::loadFromJson(const Json& json, std::string_view fileLabel) {
    auto fail = [&](const std::string& what) {
        logError("Render", "material file \"" + std::string(fileLabel) + "\": " + what);
        return false;
    };
    if (!json.is_object() || !json.contains("materials") || !json["materials"].is_array())
        return fail("expected an object with a list \"materials\"");
    std::vector<Material> loaded;
    NoPaths ctx;
    const Json& list = json["materials"];
    for (size_t i = 0; i < list.size(); ++i) {
        std::string where = "material " + std::to_string(i);
        if (!list[i].is_object()) return fail(where + ": expected an object of fields, got " + jsonExcerpt(list[i]));
        Material m;
        try {
            loadFields(m, list[i], ctx);
        } catch (const FieldError& e) {
            return fail(where + ": " + e.what());
        }
        // loadFields accepts an object without a name, so the check stands here, ahead of the
        // assert in add.
        if (m.name.empty()) return fail(where + ": field \"name\": expected a non-empty name");
        loaded.push_back(std::move(m));
    }
    // add runs in list order, so of two entries with one name the later wins.
    for (auto& m : loaded) add(std::move(m));
    return true;
}

MaterialLibrary& materialLibrary() { return Engine::current().ensureService<MaterialLibrary>(); }

void FieldCodec<Material>::load(Material& f, const Json& v, LoadContext& ctx) {
    if (v.is_string()) {
        const Material* m = materialLibrary().find(v.get<std::string>());
        if (!m) throw FieldError("no material named \"" + v.get<std::string>() + "\" in the material library");
        // A copy is stored, so replacing the library entry later does not alter f.
        f = *m;
        return;
    }
    if (!v.is_object()) detail::expected("a material name or an object {name, color, texture}", v);
    loadFields(f, v, ctx);
}

// Writes out the fields even for a material that was loaded by name, so after a save and reload it
// no longer follows the library.
Json FieldCodec<Material>::save(const Material& f) {
    return Json{{"name", f.name}, {"color", FieldCodec<Color>::save(f.color)}, {"texture", f.texture}};
}

}  // namespace platform
