#pragma once
// The 3D pass: every shown MeshFilter + MeshRenderer, in its material's colour, lit by one
// directional light, through a camera. Opaque shapes first, then translucent ones blended over them.
#include <epoxy/gl.h>

#include <array>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/gl/program.h"
#include "platform/mesh.h"

namespace platform::gl {

class MeshPass {
public:
    MeshPass() = default;
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    /// Builds the shaders and uploads the unit meshes. Needs a current context.
    [[nodiscard]] bool init();
    /// Draws into the bound framebuffer (depth test on). Returns the number of shapes drawn.
    int draw(const Engine& engine, const Camera& camera, float aspect);

private:
    struct Shape {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    void drawOne(const MeshFilter& filter, const Color& color, const Mat4& viewProjection);

    Program program_;
    GLint uMvp_ = -1, uNormal_ = -1, uColor_ = -1, uLight_ = -1;
    std::array<Shape, 5> shapes_{};
};

}  // namespace platform::gl
