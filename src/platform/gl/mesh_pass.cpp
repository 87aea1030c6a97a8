// The 3D pass.
#include "platform/gl/mesh_pass.h"

#include <cmath>
#include <vector>

#include "platform/render.h"

namespace platform::gl {
namespace {

constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uMvp;
uniform mat3 uNormal;
out vec3 vNormal;
void main() {
    vNormal = uNormal * aNormal;
    gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

constexpr const char* kFragment = R"(
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uLight;
out vec4 fragColor;
void main() {
    float diffuse = max(dot(normalize(vNormal), -uLight), 0.0);
    fragColor = vec4(uColor.rgb * (0.45 + 0.55 * diffuse), uColor.a);
}
)";

/// The sun: from above, a little from the front left.
const Vec3 kLight = Vec3{0.35f, -1.f, 0.45f}.normalized();

constexpr MeshShape kShapes[] = {MeshShape::Box, MeshShape::Cylinder, MeshShape::Plane, MeshShape::Sphere, MeshShape::Wedge};

/// A scale that can be inverted (a flat plane has no height).
float invertible(float s) { return std::fabs(s) < 1e-6f ? (s < 0 ? -1e-6f : 1e-6f) : s; }

}  // namespace

MeshPass::~MeshPass() {
    for (auto& s : shapes_) {
        if (s.ibo) glDeleteBuffers(1, &s.ibo);
        if (s.vbo) glDeleteBuffers(1, &s.vbo);
        if (s.vao) glDeleteVertexArrays(1, &s.vao);
    }
}

bool MeshPass::init() {
    if (!program_.build("mesh", kVertex, kFragment)) return false;
    uMvp_ = program_.uniform("uMvp");
    uNormal_ = program_.uniform("uNormal");
    uColor_ = program_.uniform("uColor");
    uLight_ = program_.uniform("uLight");
    for (MeshShape kind : kShapes) {
        const MeshData data = unitMesh(kind);
        Shape& s = shapes_[static_cast<size_t>(kind)];
        glGenVertexArrays(1, &s.vao);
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
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshData::Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshData::Vertex, normal)));
        s.indexCount = static_cast<GLsizei>(data.indices.size());
    }
    glBindVertexArray(0);
    return true;
}

void MeshPass::drawOne(const MeshFilter& filter, const Color& color, const Mat4& viewProjection) {
    const Transform& t = filter.transform();
    Vec3 s = scale(t.lossyScale(), filter.size);
    if (filter.shape == MeshShape::Plane) s.y = t.lossyScale().y;
    const Quat rot = t.rotation();
    const Mat4 model = Mat4::trs(t.position(), rot, t.lossyScale()) * Mat4::translation(filter.center) *
                       Mat4::scaling(filter.shape == MeshShape::Plane ? Vec3{filter.size.x, 1, filter.size.z} : filter.size);
    // Normals go through the inverse transpose of rotation * scale: rotation * scale^-1.
    const Mat4 nm = Mat4::rotation(rot) * Mat4::scaling({1 / invertible(s.x), 1 / invertible(s.y), 1 / invertible(s.z)});
    const float normal[9] = {nm.at(0, 0), nm.at(1, 0), nm.at(2, 0), nm.at(0, 1), nm.at(1, 1), nm.at(2, 1), nm.at(0, 2), nm.at(1, 2), nm.at(2, 2)};
    const Mat4 mvp = viewProjection * model;
    glUniformMatrix4fv(uMvp_, 1, GL_FALSE, mvp.m);
    glUniformMatrix3fv(uNormal_, 1, GL_FALSE, normal);
    glUniform4f(uColor_, color.r, color.g, color.b, color.a);
    const Shape& shape = shapes_[static_cast<size_t>(filter.shape)];
    glBindVertexArray(shape.vao);
    glDrawElements(GL_TRIANGLES, shape.indexCount, GL_UNSIGNED_INT, nullptr);
}

int MeshPass::draw(const Engine& engine, const Camera& camera, float aspect) {
    struct Item {
        const MeshFilter* filter;
        Color color;
    };
    std::vector<Item> opaque, translucent;
    for (const MeshFilter* f : engine.findObjectsOfType<MeshFilter>()) {
        if (static_cast<size_t>(f->shape) >= shapes_.size()) continue;  // a number outside the enumeration
        const MeshRenderer* r = f->getComponent<MeshRenderer>();
        if (!r || !r->visible || !r->isActiveAndOn()) continue;
        const Color c = r->materials.empty() ? Color::white() : r->materials.front().color;
        (c.a < 1.f ? translucent : opaque).push_back({f, c});
    }
    const Mat4 viewProjection = camera.projectionMatrix(aspect) * camera.viewMatrix();
    glUseProgram(program_.id());
    glUniform3f(uLight_, kLight.x, kLight.y, kLight.z);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    for (const Item& i : opaque) drawOne(*i.filter, i.color, viewProjection);
    if (!translucent.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const Item& i : translucent) drawOne(*i.filter, i.color, viewProjection);
        glDepthMask(GL_TRUE);
    }
    glBindVertexArray(0);
    return static_cast<int>(opaque.size() + translucent.size());
}

}  // namespace platform::gl
