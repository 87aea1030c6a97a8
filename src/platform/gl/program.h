#pragma once
// A linked GL shader program from a vertex and a fragment body. The version line is chosen for
// the context: GLSL 3.30 core on the desktop, GLSL ES 3.00 on phones; bodies keep to the subset
// both accept.
//
// A linked program is kept on disk in the driver's own binary form (programCacheDir()), so that
// the next start with the same driver and the same shaders loads it instead of running the GLSL
// compiler (on Mesa the first compile of a process costs several milliseconds before the first
// frame). A kept file names the driver and holds both sources, and is only used when they match;
// one the driver refuses is compiled again and replaced.
#include <epoxy/gl.h>

#include <filesystem>
#include <string_view>

namespace platform::gl {

/// Where programs are kept: $XDG_CACHE_HOME/busgame/shaders, or ~/.cache/busgame/shaders; empty
/// (nothing kept) when neither can be found.
const std::filesystem::path& programCacheDir();
/// Another folder (tests), or an empty path to keep nothing.
void setProgramCacheDir(std::filesystem::path dir);

class Program {
public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    /// Compiles and links, or loads the kept program; logs the driver's message under "Render"
    /// and returns false on failure.
    [[nodiscard]] bool build(std::string_view label, std::string_view vertexBody, std::string_view fragmentBody);
    GLuint id() const { return id_; }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    /// The last build loaded the kept program instead of compiling.
    bool fromCache() const { return fromCache_; }

private:
    GLuint id_ = 0;
    bool fromCache_ = false;
};

}  // namespace platform::gl
