#pragma once
// The 3D pass: every shown MeshFilter + MeshRenderer the camera can see, textured and lit by the
// sun and the sky, in fog towards the horizon, with the sun's shadows where the quality preset has
// them. Opaque shapes sorted by texture and shape, then the sky where none was drawn, then
// translucent shapes from the farthest, blended over them. Shapes share five unit meshes, so all
// the opaque shapes of one texture and mesh are one instanced draw, whatever the size of the town:
// each carries its matrix, colour and size as instance data. The shapes' draw data is kept between
// frames (draw_list.h), and a pass's instance data is uploaded only when it changed.
#include <epoxy/gl.h>

#include <array>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/gl/draw_list.h"
#include "platform/gl/lighting.h"
#include "platform/gl/program.h"
#include "platform/gl/shadow_map.h"
#include "platform/gl/texture_cache.h"
#include "platform/mesh.h"

namespace platform::gl {

struct PassStats {
    int drawn = 0;        ///< shapes drawn in the lit pass
    int culled = 0;       ///< shapes left out as the camera cannot see them
    int shadowCasters = 0;
    int drawCalls = 0;    ///< all passes together
};

class MeshPass {
public:
    MeshPass() = default;
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    /// Builds the sky's shader; the shapes' shaders and meshes wait for the first frame with a
    /// shape to draw (a loading screen's sky needs none). Needs a current context.
    [[nodiscard]] bool init();
    /// Brings the shapes' draw data up to date with the engine (CPU only; no context needed). False
    /// when there is no shape to draw: the camera sees only its background.
    bool prepare(const Engine& engine);
    /// Draws what prepare() found this frame into the bound framebuffer of `width` x `height`
    /// (depth test on), with shadows over `shadowDistance` metres from a map of `shadowMapSize`
    /// texels when both are above 0.
    PassStats draw(const Camera& camera, int width, int height, const QualityPreset& preset);
    /// Draws `items` in place of the engine's shapes until the next prepare() (the warm-up's).
    void showInstead(std::vector<DrawItem> items) { cache_.showInstead(std::move(items)); }
    TextureCache& textures() { return textures_; }
    const Lighting& lighting() const { return light_; }

private:
    struct Shape {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    /// The shapes' shaders, unit meshes and instance buffers. False when they cannot be made.
    [[nodiscard]] bool initShapes();
    void drawSky(const Camera& camera, const Mat4& viewProjection);
    /// The instance data of one pass and what it was made from.
    struct InstanceBuffer {
        GLuint id = 0;
        std::vector<uint32_t> slots;
        uint64_t revision = ~uint64_t{0};
    };
    void drawShadows(PassStats& stats);
    /// Puts the instance data of the cache's `slots`, in this order, into `buffer` (bound after),
    /// unless it holds them already.
    void uploadInstances(InstanceBuffer& buffer, const std::vector<uint32_t>& slots);

    Program lit_, depth_, sky_;
    struct {
        GLint viewProjection, tile, facade, texture, sunDirection, sun, skyAmbient, groundAmbient, fogColour, fogDensity,
            camera, shadowMatrix, shadowMap, shadows, shadowTexel;
    } u_{};
    GLint uDepthMvp_ = -1;
    GLint uSkyCorners_ = -1, uSkyZenith_ = -1, uSkyHorizon_ = -1, uSkyGround_ = -1;
    GLuint skyVao_ = 0;
    InstanceBuffer shadowInstances_, opaqueInstances_, translucentInstances_;
    DrawCache cache_;
    std::vector<Instance> staging_;
    std::vector<uint32_t> visible_;
    std::array<Shape, 5> shapes_{};
    enum class ShapesState { NotYet, Ready, Broken } shapesState_ = ShapesState::NotYet;
    TextureCache textures_;
    ShadowMap shadowMap_;
    Lighting light_;
};

}  // namespace platform::gl
