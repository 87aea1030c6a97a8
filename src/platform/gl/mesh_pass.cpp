// The 3D pass.
#include "platform/gl/mesh_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/log.h"
#include "platform/render.h"

namespace platform::gl {
namespace {

// Draws the engine's shapes and the sky with OpenGL. prepare() refreshes the cache of draw items
// and draw() reads it, so prepare() comes first in a frame. Inside draw() the order is shadow map,
// opaque shapes, sky, translucent shapes, since each stage relies on the depth left by those
// before it. Shapes travel as lists of slots into the cache's items: uploadInstances() copies a
// list into an instance buffer and pointInstances() aims the vertex attributes at one run of it.
// The sky needs only init(); shape shaders and meshes wait until draw() first meets a shape.
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec3 aUSpan;
layout(location = 4) in vec3 aVSpan;
// Per shape drawn (instanced): its world matrix, normal matrix, colour and size in metres.
layout(location = 5) in mat4 iModel;
layout(location = 9) in mat3 iNormal;
layout(location = 12) in vec4 iColour;
layout(location = 13) in vec3 iMetres;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
out vec3 vNormal;
out vec4 vColour;
out vec2 vUv;
out vec2 vMetres;
out vec3 vWorld;
out vec4 vShadow;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = iNormal * aNormal;
    vColour = iColour;
    vUv = aUv;
    vMetres = aUv * vec2(dot(aUSpan, iMetres), dot(aVSpan, iMetres));
    vShadow = uShadowMatrix * world;
    gl_Position = uViewProjection * world;
}
)";

// A positive uTile is metres per texture repeat, so a 6 m wall with a tile of 3 repeats twice;
// otherwise the mesh's own uv is used. On a facade the lower half of the texture is the ground
// floor and the upper half repeats: uv.y 0.25 reads 0.125, and 2.25 reads 0.625. That lookup jumps
// at each floor, so textureGrad takes its gradients from the unbroken uv, or a seam of the wrong
// mip level would show there. Points outside the shadow map count as sunlit.
constexpr const char* kLitFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec2 vMetres;
in vec3 vWorld;
in vec4 vShadow;
in vec4 vColour;
uniform sampler2D uTexture;
uniform vec2 uTile;
uniform int uFacade;
uniform vec3 uSunDirection;
uniform vec3 uSun;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColour;
uniform float uFogDensity;
uniform vec3 uCamera;
uniform highp sampler2DShadow uShadowMap;
uniform int uShadows;
uniform float uShadowTexel;
out vec4 fragColor;

vec4 albedo(vec3 n) {
    vec2 uv = vec2(uTile.x > 0.0 ? vMetres.x / uTile.x : vUv.x, uTile.y > 0.0 ? vMetres.y / uTile.y : vUv.y);
    if (uFacade == 1) {
        // Roofs are plain; walls have the ground floor once at the bottom and windows above it.
        if (abs(n.y) > 0.7) return vec4(0.42, 0.41, 0.40, 1.0) * texture(uTexture, vec2(0.02, 0.55));
        vec2 smooth_uv = vec2(uv.x, uv.y * 0.5);
        float floorNo = floor(uv.y);
        vec2 cell = vec2(uv.x, (floorNo < 1.0 ? 0.0 : 0.5) + fract(uv.y) * 0.5);
        return textureGrad(uTexture, cell, dFdx(smooth_uv), dFdy(smooth_uv));
    }
    return texture(uTexture, uv);
}

float sunShadow(vec3 n) {
    if (uShadows == 0) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // A slope-scaled bias keeps faces from shadowing themselves.
    float bias = uShadowTexel * (1.0 + 2.0 * (1.0 - abs(dot(n, uSunDirection))));
    float lit = 0.0;
    for (int i = 0; i < 4; ++i) {
        vec2 o = vec2(float(i / 2) - 0.5, float(i % 2) - 0.5) * uShadowTexel;
        lit += texture(uShadowMap, vec3(p.xy + o, p.z - bias));
    }
    return lit * 0.25;
}

void main() {
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    vec4 base = albedo(n) * vColour;
    float sun = max(dot(n, -uSunDirection), 0.0) * sunShadow(n);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 lit = base.rgb * (ambient + uSun * sun);
    float fog = 1.0 - exp(-length(vWorld - uCamera) * uFogDensity);
    fragColor = vec4(mix(lit, uFogColour, fog), base.a);
}
)";

// Locations 0 and 5 match the lit shader's, so the same vertex arrays and pointInstances() serve
// both programs.
constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 5) in mat4 iModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * (iModel * vec4(aPosition, 1.0)); }
)";

constexpr const char* kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// The sky: the direction of the view through each pixel, from the directions through the corners
// of one triangle over the whole screen (worked out on the CPU: the view's inverse is the same for
// every pixel). Through a perspective or an orthographic view that direction, before it is made
// unit length, is linear across the screen, so interpolating it is exact.
constexpr const char* kSkyVertex = R"(
uniform vec3 uCorner[3];
out vec3 vDirection;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vDirection = uCorner[gl_VertexID];
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// As skyColour (sky_gradient.h), which draws a sky-only camera's.
constexpr const char* kSkyFragment = R"(
in vec3 vDirection;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
    vec3 d = normalize(vDirection);
    vec3 c = d.y >= 0.0 ? mix(uHorizon, uZenith, pow(d.y, 0.6)) : mix(uHorizon, uGround, min(1.0, -d.y * 4.0));
    fragColor = vec4(c, 1.0);
}
)";

/// The corners of the sky's triangle in normalised device coordinates, as its vertex shader
/// places them.
constexpr float kSkyCorners[3][2] = {{-1.f, -1.f}, {3.f, -1.f}, {-1.f, 3.f}};

// initShapes() builds one mesh for each entry, stored under its enum value. A new shape needs an
// entry here and room in the per-shape lists of drawShadows().
constexpr MeshShape kShapes[] = {MeshShape::Box, MeshShape::Cylinder, MeshShape::Plane, MeshShape::Sphere, MeshShape::Wedge};

// Sets a vec3, so alpha is dropped. The program that owns the location must be in use.
void uniformColour(GLint at, Color c) { glUniform3f(at, c.r, c.g, c.b); }

/// Points the bound vertex array's instance attributes at `first` onwards of the bound buffer.
void pointInstances(size_t first) {
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    // An instanced draw here starts at instance 0, so a run further into the buffer is reached by
    // moving the pointers: a run starting at slot 10 begins 10 * sizeof(Instance) bytes in.
    const size_t base = first * sizeof(Instance);
    const auto attribute = [&](GLuint index, GLint count, size_t offset) {
        glEnableVertexAttribArray(index);
        // The pointer records the buffer bound to GL_ARRAY_BUFFER at this moment, so
        // uploadInstances() must have bound the right one before.
        glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offset));
        // Divisor 1 steps the attribute once per shape instead of once per vertex.
        glVertexAttribDivisor(index, 1);
    };
    // A mat4 attribute fills four locations, one a column: column 2 goes to location 7, 32 bytes
    // into the model matrix.
    for (GLuint col = 0; col < 4; ++col) attribute(5 + col, 4, offsetof(Instance, model) + col * 4 * sizeof(float));
    // The normal matrix fills locations 9 to 11 and must be nine packed floats, with 12 bytes to a
    // column and no padding.
    for (GLuint col = 0; col < 3; ++col) attribute(9 + col, 3, offsetof(Instance, normal) + col * 3 * sizeof(float));
    attribute(12, 4, offsetof(Instance, colour));
    attribute(13, 3, offsetof(Instance, metres));
}

}  // namespace

// Needs the GL context that made these objects to be current. The zero checks pass over names that
// were never generated, as when no shape was ever drawn.
MeshPass::~MeshPass() {
    for (auto& s : shapes_) {
        if (s.ibo) glDeleteBuffers(1, &s.ibo);
        if (s.vbo) glDeleteBuffers(1, &s.vbo);
        if (s.vao) glDeleteVertexArrays(1, &s.vao);
    }
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
    for (InstanceBuffer* b : {&shadowInstances_, &opaqueInstances_, &translucentInstances_})
        if (b->id) glDeleteBuffers(1, &b->id);
}

// Fills the buffer so that instance k is the item at slots[k]; callers count on this to address
// runs by their position in the list.
void MeshPass::uploadInstances(InstanceBuffer& buffer, const std::vector<uint32_t>& slots) {
    // Bound before the early return below, because pointInstances() reads this binding even when
    // nothing is uploaded.
    glBindBuffer(GL_ARRAY_BUFFER, buffer.id);
    // The same shapes with the same data as last time: the buffer already holds them.
    if (buffer.revision == cache_.revision() && buffer.slots == slots) return;
    // Both are remembered because either can change alone: turning the camera changes which slots
    // are visible while the cache's data stays the same.
    buffer.revision = cache_.revision();
    buffer.slots = slots;
    const auto& items = cache_.items();
    // One staging vector can serve all the buffers, since glBufferData copies the data before it
    // returns.
    staging_.resize(slots.size());
    for (size_t k = 0; k < slots.size(); ++k) staging_[k] = items[slots[k]].instance;
    // A fresh store each time, so the driver need not wait for last frame's draws to finish.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size() * sizeof(Instance)), staging_.data(), GL_STREAM_DRAW);
}

// Sets up the sky alone, so a scene without shapes never pays for their shaders and meshes.
bool MeshPass::init() {
    if (!sky_.build("sky", kSkyVertex, kSkyFragment)) return false;
    // The name of a uniform array gives its first element's location, from which drawSky() sets
    // all three corners in one call.
    uSkyCorners_ = sky_.uniform("uCorner");
    uSkyZenith_ = sky_.uniform("uZenith");
    uSkyHorizon_ = sky_.uniform("uHorizon");
    uSkyGround_ = sky_.uniform("uGround");
    // The sky's vertices come from gl_VertexID, so this array stays empty; a core profile still
    // requires one to be bound for drawing.
    glGenVertexArrays(1, &skyVao_);
    return true;
}

// draw() calls this at most once and remembers the outcome, so a failure is not tried again every
// frame.
bool MeshPass::initShapes() {
    // Both programs are built before any buffer is generated, so a failure here leaves no
    // half-made meshes.
    if (!lit_.build("mesh", kLitVertex, kLitFragment) || !depth_.build("shadow", kDepthVertex, kDepthFragment)) return false;
    const auto at = [this](const char* name) { return lit_.uniform(name); };
    // The values are matched to the fields of u_ by position. They are all plain locations, so a
    // swapped pair would compile and set the wrong uniforms.
    u_ = {at("uViewProjection"), at("uTile"),          at("uFacade"),       at("uTexture"),   at("uSunDirection"),
          at("uSun"),            at("uSkyAmbient"),    at("uGroundAmbient"), at("uFogColour"), at("uFogDensity"),
          at("uCamera"),         at("uShadowMatrix"),  at("uShadowMap"),    at("uShadows"),   at("uShadowTexel")};
    uDepthMvp_ = depth_.uniform("uLightViewProjection");
    for (InstanceBuffer* b : {&shadowInstances_, &opaqueInstances_, &translucentInstances_}) glGenBuffers(1, &b->id);
    for (MeshShape kind : kShapes) {
        const MeshData data = unitMesh(kind);
        Shape& s = shapes_[static_cast<size_t>(kind)];
        glGenVertexArrays(1, &s.vao);
        // Bound before the buffers, because the vertex array records the index buffer binding and
        // the attribute pointers made below.
        glBindVertexArray(s.vao);
        glGenBuffers(1, &s.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshData::Vertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &s.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(MeshData::Vertex));
        const auto attribute = [stride](GLuint index, GLint count, size_t offset) {
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        };
        // Per-vertex locations 0 to 4, as declared in the lit vertex shader; the instance
        // attributes start at 5.
        attribute(0, 3, offsetof(MeshData::Vertex, position));
        attribute(1, 3, offsetof(MeshData::Vertex, normal));
        attribute(2, 2, offsetof(MeshData::Vertex, uv));
        attribute(3, 3, offsetof(MeshData::Vertex, uSpan));
        attribute(4, 3, offsetof(MeshData::Vertex, vSpan));
        s.indexCount = static_cast<GLsizei>(data.indices.size());
    }
    // Unbound so that a later index buffer binding cannot replace the one recorded in the last
    // mesh's array.
    glBindVertexArray(0);
    return true;
}

// Does nothing for a camera that clears to a plain colour. Otherwise it leaves the sky program and
// its vertex array bound, so whoever draws next must bind their own.
void MeshPass::drawSky(const Camera& camera, const Mat4& viewProjection) {
    if (camera.clearFlags != CameraClearFlags::Skybox) return;
    glUseProgram(sky_.id());
    // Takes normalised device coordinates back to world space.
    const Mat4 inverse = viewProjection.inverse();
    float corners[3][3];
    // Two of the triangle's corners lie off the screen, and interpolation brings the values back:
    // the right edge, x = 1, is halfway between corners at -1 and 3 and gets the mean of their
    // directions.
    for (int i = 0; i < 3; ++i) {
        const auto point = [&](float z) {
            float h[4];
            inverse.transform({kSkyCorners[i][0], kSkyCorners[i][1], z}, h);
            // The inverse of a projection gives homogeneous coordinates, so the division by w is
            // needed to get a point.
            return Vec3{h[0] / h[3], h[1] / h[3], h[2] / h[3]};
        };
        // Far point minus near point cancels the camera's position, and holds for an orthographic
        // view too, where the rays do not meet at an eye.
        const Vec3 d = point(1.f) - point(-1.f);
        corners[i][0] = d.x;
        corners[i][1] = d.y;
        corners[i][2] = d.z;
    }
    glUniform3fv(uSkyCorners_, 3, &corners[0][0]);
    uniformColour(uSkyZenith_, light_.zenith);
    uniformColour(uSkyHorizon_, light_.horizon);
    // The ground's ambient colour doubles as the sky below the horizon, reached in full once the
    // direction's y falls to -0.25.
    uniformColour(uSkyGround_, light_.groundAmbient);
    // At the far plane: only where the depth buffer is still clear.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // The mask is lasting state and also governs glClear, so leaving it off would stop later depth
    // clears.
    glDepthMask(GL_TRUE);
}

// Needs shadowMap_ sized and placed beforehand. It leaves the shadow map's framebuffer and
// viewport set, which draw() puts back.
void MeshPass::drawShadows(PassStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowMap_.framebuffer());
    glViewport(0, 0, shadowMap_.size(), shadowMap_.size());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // glClear skips the depth buffer while depth writes are off, so this comes before the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(depth_.id());
    // Both faces cast: thin shapes (signs, planes) too.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths away from the light, more on steep faces, in addition to the bias
    // the lit shader applies when it compares.
    glPolygonOffset(1.5f, 2.f);
    // Flat things on the ground (roads, markings, the grass) cast nothing worth drawing. Casters
    // by mesh, one draw each.
    const auto& items = cache_.items();
    // One list per shape, indexed by enum value. Textures do not matter to depth, so boxes with
    // different textures still share one draw.
    std::array<std::vector<uint32_t>, 5> byShape;
    for (uint32_t i : cache_.order()) {
        const DrawItem& item = items[i];
        // Tested against the shadow volume and not the camera's view, so a shape off screen can
        // still cast a shadow into the picture.
        if (!item.translucent && item.shape != MeshShape::Plane && shadowMap_.volume().intersects(item.world))
            byShape[static_cast<size_t>(item.shape)].push_back(i);
    }
    std::vector<uint32_t>& casters = visible_;
    casters.clear();
    // Joined shape by shape, each list is one unbroken range of instances: with 3 boxes and 2
    // spheres, the boxes are instances 0 to 2 and the spheres start at 3.
    for (const auto& list : byShape) casters.insert(casters.end(), list.begin(), list.end());
    const Mat4 light = shadowMap_.lightViewProjection();
    glUniformMatrix4fv(uDepthMvp_, 1, GL_FALSE, light.m);
    uploadInstances(shadowInstances_, casters);
    size_t first = 0;
    for (size_t shape = 0; shape < byShape.size(); ++shape) {
        const auto count = static_cast<GLsizei>(byShape[shape].size());
        if (count == 0) continue;
        const Shape& mesh = shapes_[shape];
        glBindVertexArray(mesh.vao);
        // The colour pass uses the same vertex arrays with other instance buffers, so the pointers
        // are set again before each draw.
        pointInstances(first);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
        stats.shadowCasters += count;
        ++stats.drawCalls;
        first += static_cast<size_t>(count);
    }
    // Left on, it would shift the depths of the colour pass as well.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// False means there are no shapes; draw() can still be called then and paints the sky.
bool MeshPass::prepare(const Engine& engine) {
    cache_.update(engine);
    return !cache_.order().empty();
}

// Draws into the framebuffer bound on entry and does not clear it. The sky shows only where depth
// is still at its far value, so the depth must have been cleared before. The viewport is set here
// only after a shadow pass, so it should already match width and height.
PassStats MeshPass::draw(const Camera& camera, int width, int height, const QualityPreset& preset) {
    PassStats stats;
    GLint target = 0;
    // The target may be an offscreen framebuffer, so its name is saved before drawShadows() binds
    // another.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    textures_.applyQuality(preset);
    // A height of 0, as with a minimised window, counts as 1 to avoid dividing by zero.
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(1, height));
    const Mat4 viewProjection = camera.projectionMatrix(aspect) * camera.viewMatrix();
    const Frustum view = Frustum::fromMatrix(viewProjection);

    const std::vector<DrawItem>& items = cache_.items();
    // Tried once, when the first shape appears. Ready and Broken are both final, so the error is
    // logged a single time.
    if (!cache_.order().empty() && shapesState_ == ShapesState::NotYet) {
        shapesState_ = initShapes() ? ShapesState::Ready : ShapesState::Broken;
        if (shapesState_ == ShapesState::Broken) logError("Render", "the 3D pass's shapes cannot be set up: drawing the sky only");
    }
    if (cache_.order().empty() || shapesState_ != ShapesState::Ready) {
        // Nothing but the sky (no shape, or the shapes' shaders cannot be made), in the state the
        // full pass draws it in.
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        drawSky(camera, viewProjection);
        glBindVertexArray(0);
        return stats;
    }
    // The tests run left to right, so no shadow map is made for a preset without shadows; if
    // making one fails, the frame is drawn unshadowed.
    const bool shadows = preset.shadowDistance > 0 && preset.shadowMapSize > 0 && shadowMap_.ensure(preset.shadowMapSize);
    if (shadows) {
        // Must precede drawShadows(), which culls by the placed volume and draws with its matrix.
        shadowMap_.place(camera, light_.sunDirection, preset.shadowDistance);
        drawShadows(stats);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        glViewport(0, 0, width, height);
    }

    // What the camera can see, in the cache's order (by texture then mesh: fewest binds);
    // translucent shapes from the far end.
    std::vector<uint32_t> opaque, translucent;
    opaque.reserve(cache_.order().size());
    const Vec3 eye = camera.transform().position();
    for (uint32_t i : cache_.order()) {
        const DrawItem& item = items[i];
        if (!view.intersects(item.world)) {
            ++stats.culled;
            continue;
        }
        (item.translucent ? translucent : opaque).push_back(i);
    }
    // Blending needs what lies behind to be drawn first. Distance is measured to the centre of
    // each box, and the stable sort keeps equally distant shapes in cache order, so they do not
    // swap from frame to frame.
    std::stable_sort(translucent.begin(), translucent.end(), [&items, &eye](uint32_t a, uint32_t b) {
        return (items[a].world.center() - eye).length() > (items[b].world.center() - eye).length();
    });

    glUseProgram(lit_.id());
    glUniformMatrix4fv(u_.viewProjection, 1, GL_FALSE, viewProjection.m);
    glUniform3f(u_.sunDirection, light_.sunDirection.x, light_.sunDirection.y, light_.sunDirection.z);
    uniformColour(u_.sun, light_.sun);
    uniformColour(u_.skyAmbient, light_.skyAmbient);
    uniformColour(u_.groundAmbient, light_.groundAmbient);
    const bool sky = camera.clearFlags == CameraClearFlags::Skybox;
    uniformColour(u_.fogColour, sky ? light_.horizon : camera.backgroundColor);
    // Density 0 gives 1 - exp(0) = 0, so a plain background has no fog whatever the fog colour. At
    // 0.0022, a surface 315 m away is about half fog.
    glUniform1f(u_.fogDensity, sky ? light_.fogDensity : 0.f);
    glUniform3f(u_.camera, eye.x, eye.y, eye.z);
    glUniform1i(u_.texture, 0);
    // Set even without shadows: both samplers default to unit 0, and GL rejects a draw in which
    // samplers of different types share a unit.
    glUniform1i(u_.shadowMap, 1);
    glUniform1i(u_.shadows, shadows ? 1 : 0);
    if (shadows) {
        const Mat4 m = shadowMap_.textureMatrix();
        glUniformMatrix4fv(u_.shadowMatrix, 1, GL_FALSE, m.m);
        // One texel as a fraction of the map, 1/2048 for a map of 2048; the shader scales both its
        // sample offsets and its bias by it.
        glUniform1f(u_.shadowTexel, 1.f / static_cast<float>(shadowMap_.size()));
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows ? shadowMap_.texture() : 0);
    // Back to unit 0, since drawRuns binds each surface texture to the active unit.
    glActiveTexture(GL_TEXTURE0);

    // Our eye space is mirrored into GL's, so outward faces come out clockwise on the screen.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // gl_FrontFacing follows this setting too; with the other winding the lit shader would turn
    // outward normals inward.
    glFrontFace(GL_CW);
    // Runs of one texture and one mesh, each one instanced draw. Translucent shapes keep their
    // far-to-near order, so only neighbours that share both are drawn together.
    const auto drawRuns = [&](InstanceBuffer& buffer, const std::vector<uint32_t>& list) {
        // The whole list goes up once, and each run below then addresses its part by position.
        uploadInstances(buffer, list);
        GLuint boundTexture = 0;
        for (size_t first = 0; first < list.size();) {
            const DrawItem& head = items[list[first]];
            const MeshShape shape = head.shape;
            // The head always matches itself, so a run holds at least one shape and the loop
            // advances. Boxes with texture ranks 4, 4, 7 make the runs [0, 2) and [2, 3).
            size_t last = first;
            while (last < list.size() && items[list[last]].textureRank == head.textureRank && items[list[last]].shape == shape) ++last;
            // Planes are seen from both sides (a sign, a marking seen from below the road).
            if (shape == MeshShape::Plane) glDisable(GL_CULL_FACE);
            else glEnable(GL_CULL_FACE);
            const TextureCache::Entry& tex = textures_.get(head.texture);
            // The test for the first run makes sure the texture and its tile and facade uniforms
            // are set even if the first id equals the starting value 0.
            if (tex.id != boundTexture || first == 0) {
                boundTexture = tex.id;
                glBindTexture(GL_TEXTURE_2D, tex.id);
                glUniform2f(u_.tile, tex.layout.tileU, tex.layout.tileV);
                glUniform1i(u_.facade, tex.layout.facade ? 1 : 0);
            }
            const Shape& mesh = shapes_[static_cast<size_t>(shape)];
            glBindVertexArray(mesh.vao);
            pointInstances(first);
            glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(last - first));
            stats.drawn += static_cast<int>(last - first);
            ++stats.drawCalls;
            first = last;
        }
    };
    glDisable(GL_BLEND);
    drawRuns(opaqueInstances_, opaque);
    // The sky where nothing opaque was drawn, then what is seen through.
    glDisable(GL_CULL_FACE);
    drawSky(camera, viewProjection);
    if (!translucent.empty()) {
        // drawSky() may have switched programs. The uniforms set earlier are kept in the lit
        // program, so they need not be sent again.
        glUseProgram(lit_.id());
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Translucent shapes are still hidden by opaque ones, but write no depth and so cannot cut
        // out other translucent shapes.
        glDepthMask(GL_FALSE);
        drawRuns(translucentInstances_, translucent);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    // Culling and winding return to GL's defaults for whatever is drawn next; depth testing stays
    // on.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    return stats;
}

}  // namespace platform::gl
