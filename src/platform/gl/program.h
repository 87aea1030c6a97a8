#pragma once
// A linked GL shader program from a vertex and a fragment body. The version line is chosen for
// the context: GLSL 3.30 core on the desktop, GLSL ES 3.00 on phones; bodies keep to the subset
// both accept.
#include <epoxy/gl.h>

#include <string_view>

namespace platform::gl {

class Program {
public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    /// Compiles and links; logs the driver's message under "Render" and returns false on failure.
    [[nodiscard]] bool build(std::string_view label, std::string_view vertexBody, std::string_view fragmentBody);
    GLuint id() const { return id_; }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

private:
    GLuint id_ = 0;
};

}  // namespace platform::gl
