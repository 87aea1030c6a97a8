#pragma once
// Rendering as data: what is drawn and how well. Everything here works headless; a window renderer
// only reads this state and draws it.
//
// - Material: a name, a colour and a texture name. Renderers hold their own copies, so tinting
//   one renderer's material never changes another's. Scene data gives a material inline
//   ({"name": "Red", "color": [1, 0, 0], "texture": "paint.png"}) or by the name of one in the
//   engine's MaterialLibrary ("Red").
// - MeshRenderer: a visibility flag and an ordered list of materials; the first is "the" material.
// - QualitySettings: the platform's graphics presets 0..5 and the one in force.
// - LensDirtEffect: the lens-dirt screen effect of a camera; on while its base switch is on.
// - QualityListener: components whose look depends on the quality level re-check it when
//   notifyQualityListeners() is called after a change.
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/reflect.h"

namespace platform {

// ---------------------------------------------------------------------------------------------
// Materials

struct Material {
    std::string name;             ///< "" for an unnamed material
    Color color = Color::white(); ///< tint, 0..1 per channel
    std::string texture;          ///< texture resource name; "" for none

    bool operator==(const Material&) const = default;
};

/// Named materials that scene data may refer to by name. One per engine.
class MaterialLibrary : public EngineService {
public:
    /// Adds or replaces the material of that name. An unnamed material is a programming error.
    void add(Material material);
    /// nullptr when there is none of that name.
    const Material* find(std::string_view name) const;
    /// Reads {"materials": [{"name": ..., "color": ..., "texture": ...}, ...]}. On a bad entry
    /// logs an error naming `fileLabel`, the entry and the field, adds nothing, returns false.
    [[nodiscard]] bool loadFromJson(const Json& json, std::string_view fileLabel);

private:
    std::vector<Material> materials_;
};

/// The current engine's library, created on first use.
MaterialLibrary& materialLibrary();

/// A material in scene data: a material name from the library, or an object of its fields.
template <>
struct FieldCodec<Material> {
    static constexpr const char* kind = "material";
    static void load(Material& f, const Json& v, LoadContext& ctx);
    static Json save(const Material& f);
    static void copy(Material& d, const Material& s, const CopyContext&) { d = s; }
};

// ---------------------------------------------------------------------------------------------
// Renderers

class MeshRenderer : public Component {
public:
    bool visible = true;              ///< drawn while true and its object is active
    std::vector<Material> materials;  ///< this renderer's own copies, in sub-mesh order

    /// The first material (this renderer's own copy), nullptr when it has none.
    Material* material() { return materials.empty() ? nullptr : &materials.front(); }
    /// Puts a copy of `m` in the first slot (adding the slot when there is none).
    void setMaterial(const Material& m);

    /// Switching on or off (or going) tells the renderer to look at its object's shapes again.
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void reflect(Reflect<MeshRenderer>& r) {
        r.field("visible", &MeshRenderer::visible).field("materials", &MeshRenderer::materials);
    }
};

// ---------------------------------------------------------------------------------------------
// Graphics quality

/// How textures are sampled.
enum class TextureFiltering {
    Bilinear,    ///< one mip level, blurred between texels: shimmers in the distance
    Trilinear,   ///< mip levels blended
    Anisotropic  ///< trilinear, sharp at grazing angles (roads towards the horizon)
};

struct QualityPreset {
    std::string name;
    int antiAliasing = 0;        ///< multisample count, 0 = off
    float shadowDistance = 0;    ///< metres from the camera that cast shadows, 0 = no shadows
    int textureMipDrop = 0;      ///< full-resolution mip levels skipped (0 = full textures)
    float lodBias = 1;           ///< scale of the distances at which detail levels switch
    float renderScale = 1;       ///< the 3D view's resolution as a share of the screen's (the UI is always sharp)
    TextureFiltering filtering = TextureFiltering::Trilinear;
    int shadowMapSize = 0;       ///< texels along a side of the shadow map
};

/// The platform's quality presets and the one in force. One per engine.
class QualitySettings : public EngineService {
public:
    static constexpr int kDefaultLevel = 2;

    /// Presets 0 (lowest) .. 5 (highest).
    static const std::vector<QualityPreset>& presets();
    static std::vector<std::string> names();

    /// Index of the preset in force.
    int level() const { return level_; }
    const QualityPreset& preset() const { return presets()[static_cast<size_t>(level_)]; }
    /// Switches to preset `index` and applies all of it at once (anti-aliasing included). An index
    /// outside the list applies the nearest preset, with a warning under the tag "Render".
    void setLevel(int index);

private:
    int level_ = kDefaultLevel;
};

/// The current engine's quality settings, created on first use.
QualitySettings& qualitySettings();

/// A component whose look depends on the quality level.
class QualityListener {
public:
    virtual ~QualityListener() = default;
    virtual void qualityChanged() = 0;
};

/// Calls qualityChanged() on every QualityListener component on an active object of the open
/// scenes, in scene order. A listener that throws is logged and the others still run.
void notifyQualityListeners();

// ---------------------------------------------------------------------------------------------
// Screen effects

/// Dirt and smudges on the lens, lit up by bright light. Sits on a camera object; drawn while its
/// base switch is on.
class LensDirtEffect : public Component {
public:
    float intensity = 1.f;     ///< 0..1 strength of the dirt layer
    std::string dirtTexture;   ///< texture resource name of the dirt pattern; "" for the built-in one

    static void reflect(Reflect<LensDirtEffect>& r) {
        r.field("intensity", &LensDirtEffect::intensity).field("dirtTexture", &LensDirtEffect::dirtTexture);
    }
};

/// Puts graphics-quality level `level` into effect: the lens dirt of the active object named
/// "Camera" on exactly at level 5 (a missing camera or effect is logged), the preset (nearest one
/// for a level outside 0..5), then every QualityListener. Reads nothing from the store.
void applyQualityLevel(int level);

/// Registers MeshRenderer and LensDirtEffect with the reflection registry and installs
/// applyQualityLevel as the applier of the stored quality setting (platform/quality_setting.h).
void registerRenderTypes();

}  // namespace platform
