// Shader compilation and linking.
#include "platform/gl/program.h"

#include <string>

#include "platform/log.h"

namespace platform::gl {
namespace {

std::string header() {
    return epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\n";
}

GLuint compile(std::string_view label, GLenum kind, std::string_view body) {
    const std::string source = header() + std::string(body);
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char msg[1024] = {};
        glGetShaderInfoLog(s, sizeof msg, nullptr, msg);
        logError("Render", std::string(label) + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                               " shader does not compile: " + msg);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

bool Program::build(std::string_view label, std::string_view vertexBody, std::string_view fragmentBody) {
    GLuint vs = compile(label, GL_VERTEX_SHADER, vertexBody);
    GLuint fs = vs ? compile(label, GL_FRAGMENT_SHADER, fragmentBody) : 0;
    if (!fs) {
        if (vs) glDeleteShader(vs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char msg[1024] = {};
        glGetProgramInfoLog(id_, sizeof msg, nullptr, msg);
        logError("Render", std::string(label) + " shaders do not link: " + msg);
        glDeleteProgram(id_);
        id_ = 0;
        return false;
    }
    return true;
}

}  // namespace platform::gl
