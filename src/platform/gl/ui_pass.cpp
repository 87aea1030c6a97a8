// The UI pass: the atlas texture, the quad buffer and the draw.
#include "platform/gl/ui_pass.h"

#include <algorithm>

namespace platform::gl {
namespace {

// Turns pixel positions with y up into clip space: on an 800 x 600 screen (0, 0) becomes (-1, -1),
// the lower left corner, and (400, 300) becomes the centre (0, 0).
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The atlas holds one channel, used as coverage that scales alpha only: a texel of 0.5 under a
// colour of alpha 0.8 gives 0.4.
constexpr const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
}
)";

// Copied to the buffer as it stands, so the order and types of the fields must match the attribute
// pointers set in init and the shader's locations.
struct Vertex {
    float x, y, u, v, r, g, b, a;
};

}  // namespace

// Needs the GL context still current. A name is 0 when init failed before making it or, for the
// sampler, when no smudge was ever drawn.
UiPass::~UiPass() {
    if (smooth_) glDeleteSamplers(1, &smooth_);
    if (texture_) glDeleteTextures(1, &texture_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Needs a current GL context. After false, fonts_ and atlas_ are still null, so build,
// coversScreen and draw must not be called.
bool UiPass::init() {
    if (!program_.build("ui", kVertex, kFragment)) return false;
    uScreen_ = program_.uniform("uScreen");
    uAtlas_ = program_.uniform("uAtlas");
    fonts_ = FontSet::loadDefault();
    atlas_ = std::make_unique<GlyphAtlas>();

    // Glyphs and icons are drawn one atlas pixel to one whole screen pixel, and plain rectangles
    // from the middle of the white block: nearest sampling draws them exactly, and a software
    // renderer compiles a far smaller shader for it. Only the lens dirt's magnified spot is
    // filtered, with a sampler of its own.
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // The default minifying filter reads mipmaps, and none are made here: with it the texture
    // would be incomplete and the UI would not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    // Each attribute pointer records the buffer bound at that moment, so this comes before them.
    // When draw enlarges the storage the buffer keeps its name, and the recorded pointers stay
    // valid.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);
    return true;
}

// Brings the texture up to date with the rows changed in the atlas since the last upload. Called
// by draw, after build has laid out the frame's texts.
void UiPass::uploadAtlas() {
    const int size = atlas_->size();
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Rows are tightly packed single bytes; the default alignment of 4 would misread them whenever
    // the width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    int begin = atlas_->dirtyBegin(), end = atlas_->dirtyEnd();
    if (size != textureSize_) {
        // Made (and remade as the atlas grows) at the atlas's size; only the rows in use are sent,
        // as nothing is ever drawn from the rest.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
        textureSize_ = size;
        // New storage has undefined contents, so the dirty range is not enough and every row in
        // use is sent again.
        begin = 0;
        end = size;
    }
    // With 100 rows used in an atlas of 512, a remade texture receives rows 0 to 99. The end is
    // exclusive.
    end = std::min(end, atlas_->usedRows());
    if (begin >= end) {
        atlas_->markClean();
        return;
    }
    // Whole rows are sent, so the source starts at begin * size: row 40 of a 512 wide atlas is at
    // offset 20480.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, begin, size, end - begin, GL_RED, GL_UNSIGNED_BYTE,
                    atlas_->pixels().data() + static_cast<size_t>(begin) * static_cast<size_t>(size));
    atlas_->markClean();
}

std::vector<UiQuad> UiPass::build(const Engine& engine, int width, int height) {
    std::vector<UiQuad> quads;
    // The smudges must come first: draw finds them as the leading run of quads, and they have to
    // lie under the UI.
    addLensDirt(engine, {static_cast<float>(width), static_cast<float>(height)}, quads);
    const std::vector<UiQuad> ui = buildUi(engine, *fonts_, *atlas_);
    quads.insert(quads.end(), ui.begin(), ui.end());
    return quads;
}

// A plain rectangle's atlas area is shrunk to the white block's point, so exact comparison tells
// it from a glyph. One quad must cover the screen alone: two opaque halves do not count, nor does
// a backdrop of alpha 0.96.
bool UiPass::coversScreen(const std::vector<UiQuad>& quads, int width, int height) const {
    const float wx = atlas_->whiteX(), wy = atlas_->whiteY();
    for (const UiQuad& q : quads) {
        const bool solid = q.atlas.min.x == wx && q.atlas.max.x == wx && q.atlas.min.y == wy && q.atlas.max.y == wy;
        if (solid && q.color.a >= 1.f && q.screen.min.x <= 0 && q.screen.min.y <= 0 &&
            q.screen.max.x >= static_cast<float>(width) && q.screen.max.y >= static_cast<float>(height))
            return true;
    }
    return false;
}

int UiPass::draw(const std::vector<UiQuad>& quads, int width, int height, const std::vector<ShadedQuad>& under) {
    // Returns before the upload, so atlas changes stay marked dirty until a later draw.
    if (quads.empty() && under.empty()) return 0;
    uploadAtlas();

    // Two triangles a quad; texture row 0 is the atlas's top row.
    const float inv = 1.f / static_cast<float>(atlas_->size());
    std::vector<Vertex> vertices;
    vertices.reserve((under.size() + quads.size()) * 6);
    // The background from the middle of the white block, as a plain rectangle.
    const float wu = atlas_->whiteX() * inv, wv = atlas_->whiteY() * inv;
    for (const ShadedQuad& q : under) {
        const auto corner = [&](float x, float y, Color c) { return Vertex{x, y, wu, wv, c.r, c.g, c.b, c.a}; };
        const Vertex lo_l = corner(q.screen.min.x, q.screen.min.y, q.lowLeft);
        const Vertex lo_r = corner(q.screen.max.x, q.screen.min.y, q.lowRight);
        const Vertex hi_r = corner(q.screen.max.x, q.screen.max.y, q.highRight);
        const Vertex hi_l = corner(q.screen.min.x, q.screen.max.y, q.highLeft);
        // Both triangles share the diagonal from low left to high right and run counter-clockwise
        // with y up.
        vertices.insert(vertices.end(), {lo_l, lo_r, hi_r, lo_l, hi_r, hi_l});
    }
    for (const UiQuad& q : quads) {
        const Color& c = q.color;
        // Screen y goes up and atlas y goes down, so the low corners take atlas.max.y. Quads keep
        // atlas pixels and are scaled only here, by the current size: pixel 64 is 0.125 at 512 and
        // 0.0625 at 1024.
        const Vertex lo_l{q.screen.min.x, q.screen.min.y, q.atlas.min.x * inv, q.atlas.max.y * inv, c.r, c.g, c.b, c.a};
        const Vertex lo_r{q.screen.max.x, q.screen.min.y, q.atlas.max.x * inv, q.atlas.max.y * inv, c.r, c.g, c.b, c.a};
        const Vertex hi_r{q.screen.max.x, q.screen.max.y, q.atlas.max.x * inv, q.atlas.min.y * inv, c.r, c.g, c.b, c.a};
        const Vertex hi_l{q.screen.min.x, q.screen.max.y, q.atlas.min.x * inv, q.atlas.min.y * inv, c.r, c.g, c.b, c.a};
        vertices.insert(vertices.end(), {lo_l, lo_r, hi_r, lo_l, hi_r, hi_l});
    }

    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto bytes = static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex));
    // Capacity counts vertices, not bytes. Doubling spares reallocations: 600 vertices in an empty
    // buffer reserve 1200, and later frames up to that size only overwrite the start.
    if (vertices.size() > capacity_) {
        capacity_ = vertices.size() * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());

    glUseProgram(program_.id());
    glUniform2f(uScreen_, static_cast<float>(width), static_cast<float>(height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glUniform1i(uAtlas_, 0);
    // Without a depth test the order of the vertices alone decides what is on top. Depth testing
    // stays off and blending on after the return; code drawing next must set its own state.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The background, then the lens dirt's smudges (addLensDirt, then the UI), then the UI.
    const auto first = [&under](size_t quad) { return static_cast<GLint>((under.size() + quad) * 6); };
    const auto count = [](size_t quadCount) { return static_cast<GLsizei>(quadCount * 6); };
    // Smudges are known by their place in the atlas, and counting stops at the first other quad.
    size_t smudges = 0;
    while (smudges < quads.size() && quads[smudges].atlas.min.x == static_cast<float>(GlyphAtlas::kSpotX) &&
           quads[smudges].atlas.min.y == 0 && quads[smudges].atlas.width() == static_cast<float>(GlyphAtlas::kSpotSize))
        ++smudges;
    if (smudges > 0) {
        if (!smooth_) {
            glGenSamplers(1, &smooth_);
            glSamplerParameteri(smooth_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glSamplerParameteri(smooth_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glSamplerParameteri(smooth_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glSamplerParameteri(smooth_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        if (!under.empty()) glDrawArrays(GL_TRIANGLES, 0, count(under.size()));
        // A bound sampler overrides the texture's own filtering for the whole unit, so it is
        // unbound before the UI is drawn. With 1 background quad and 10 quads, 3 of them smudges,
        // the draws start at vertices 0, 6 and 24 and take 6, 18 and 42.
        glBindSampler(0, smooth_);
        glDrawArrays(GL_TRIANGLES, first(0), count(smudges));
        glBindSampler(0, 0);
        if (smudges < quads.size()) glDrawArrays(GL_TRIANGLES, first(smudges), count(quads.size() - smudges));
    } else {
        glDrawArrays(GL_TRIANGLES, 0, count(under.size() + quads.size()));
    }
    glBindVertexArray(0);
    return static_cast<int>(quads.size());
}

}  // namespace platform::gl
