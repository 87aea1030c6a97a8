#pragma once
// Linked programs kept between runs (see program.h): one file per program, named by a hash of
// the driver and the sources, holding the driver's name, both sources and the binary.
#include <epoxy/gl.h>

#include <filesystem>
#include <string>

namespace platform::gl {

struct ProgramSources {
    std::string driver;  ///< vendor, renderer and version strings of the context
    std::string vertex, fragment;
};

/// The kept file for these sources under `dir`.
std::filesystem::path programCacheFile(const std::filesystem::path& dir, const std::string& label, const ProgramSources& sources);

/// A new linked program from `file` when it holds exactly these sources and the driver takes
/// its binary; 0 otherwise (nothing logged: a miss is normal).
GLuint loadKeptProgram(const std::filesystem::path& file, const ProgramSources& sources);

/// Writes the binary of linked `program` to `file` (through a temporary name). A failure only
/// costs the next start a compile.
void keepProgram(const std::filesystem::path& file, const ProgramSources& sources, GLuint program);

}  // namespace platform::gl
