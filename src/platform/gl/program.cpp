// Shader compilation and linking, and the programs kept between runs.
#include "platform/gl/program.h"

#include <cstdlib>
#include <string>

#include "platform/gl/program_cache.h"
#include "platform/log.h"
#include "platform/user_folder.h"

namespace platform::gl {
namespace {

// Prepended to both bodies in build(), so the version line comes first, as GLSL requires, and is
// part of the text a kept program is matched against.
std::string header() {
    return epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\n";
}

// Returns a shader the caller must delete, or 0 once the driver's message is logged.
GLuint compile(std::string_view label, GLenum kind, const std::string& source) {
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

// An empty folder is passed on as it is: appending to it would give the relative path "shaders"
// and keep files in the working directory.
std::filesystem::path defaultCacheDir() {
    std::filesystem::path dir = userFolder("XDG_CACHE_HOME", ".cache");
    return dir.empty() ? dir : dir / "shaders";
}

// The default is worked out on the first call and then held for the process; setProgramCacheDir()
// assigns through this reference.
std::filesystem::path& cacheDir() {
    static std::filesystem::path dir = defaultCacheDir();
    return dir;
}

std::string glString(GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    // glGetString may return null, from which a std::string must not be built.
    return s ? s : "";
}

/// Whether the context can hand out and take back program binaries at all.
bool binariesSupported() {
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

}  // namespace

const std::filesystem::path& programCacheDir() { return cacheDir(); }
void setProgramCacheDir(std::filesystem::path dir) { cacheDir() = std::move(dir); }

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

// Drops the previous program first, so after a failed build id() is 0 and not the old program. A
// kept program ends the build early; otherwise both shaders are compiled, linked and, if possible,
// kept for the next run.
bool Program::build(std::string_view label, std::string_view vertexBody, std::string_view fragmentBody) {
    if (id_) glDeleteProgram(id_);
    id_ = 0;
    fromCache_ = false;
    const ProgramSources sources{glString(GL_VENDOR) + "\n" + glString(GL_RENDERER) + "\n" + glString(GL_VERSION),
                                 header() + std::string(vertexBody), header() + std::string(fragmentBody)};
    // With no folder set, the context is not even asked about binary formats.
    const bool keep = !cacheDir().empty() && binariesSupported();
    const std::filesystem::path file = keep ? programCacheFile(cacheDir(), std::string(label), sources) : std::filesystem::path();
    if (keep) {
        if (GLuint kept = loadKeptProgram(file, sources)) {
            id_ = kept;
            fromCache_ = true;
            return true;
        }
    }

    GLuint vs = compile(label, GL_VERTEX_SHADER, sources.vertex);
    // The fragment shader is skipped when the vertex one fails, so fs being 0 covers both
    // failures; only then may vs still need deleting.
    GLuint fs = vs ? compile(label, GL_FRAGMENT_SHADER, sources.fragment) : 0;
    if (!fs) {
        if (vs) glDeleteShader(vs);
        return false;
    }
    id_ = glCreateProgram();
    // Has to come before the link, as the hint is taken into account when linking.
    if (keep) glProgramParameteri(id_, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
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
    if (keep) keepProgram(file, sources, id_);
    return true;
}

}  // namespace platform::gl
