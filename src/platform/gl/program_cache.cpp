/*
 * Stores a linked program as one file and reads it back: a magic, then the driver's name and both
 * sources, each after its length, then the binary's format, length and bytes. keepProgram() writes
 * these in the order loadKeptProgram() reads them, so the two must change together. The hash in
 * the file name only finds a candidate; the full texts inside decide whether it is used. Failures
 * are silent on both sides and leave the caller to compile.
 */
#include "platform/gl/program_cache.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <system_error>
#include <vector>

namespace platform::gl {
namespace {

// Eight characters with no terminator, so every use passes the size. Files that start otherwise
// count as a miss, so a change of layout needs a new value here.
constexpr char kMagic[8] = {'B', 'G', 'P', 'R', 'O', 'G', '1', '\n'};

// Written in the machine's own byte order, which number() reads back the same way.
void put(std::string& out, uint32_t n) { out.append(reinterpret_cast<const char*>(&n), sizeof n); }
void put(std::string& out, const std::string& s) {
    // The length goes first, so the text may hold any byte: "abc" takes 4 + 3 bytes.
    put(out, static_cast<uint32_t>(s.size()));
    out += s;
}

/// Reads the file back piece by piece; any piece that does not fit leaves it failed.
struct Reader {
    const std::string& data;
    size_t at = 0;
    bool ok = true;
    uint32_t number() {
        uint32_t n = 0;
        // `at` never passes the end of the data, so the subtraction cannot wrap.
        if (!ok || data.size() - at < sizeof n) return ok = false, 0;
        std::memcpy(&n, data.data() + at, sizeof n);
        at += sizeof n;
        return n;
    }
    bool same(const std::string& expected) {
        const uint32_t n = number();
        // The lengths are compared before the text, and a mismatch fails the reader for good, so
        // later reads fail too.
        if (!ok || n != expected.size() || data.size() - at < n || data.compare(at, n, expected) != 0) return ok = false;
        at += n;
        return true;
    }
};

}  // namespace

std::filesystem::path programCacheFile(const std::filesystem::path& dir, const std::string& label, const ProgramSources& sources) {
    // The zero bytes keep the parts apart: without them "ab" + "c" and "a" + "bc" would hash
    // alike.
    const size_t hash = std::hash<std::string>{}(sources.driver + '\0' + sources.vertex + '\0' + sources.fragment);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016zx", hash);
    return dir / (label + "-" + hex + ".bin");
}

GLuint loadKeptProgram(const std::filesystem::path& file, const ProgramSources& sources) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return 0;
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.size() < sizeof kMagic || data.compare(0, sizeof kMagic, kMagic, sizeof kMagic) != 0) return 0;
    Reader r{data, sizeof kMagic};
    if (!r.same(sources.driver) || !r.same(sources.vertex) || !r.same(sources.fragment)) return 0;
    const GLenum format = r.number();
    const uint32_t length = r.number();
    // One check of `ok` covers both numbers above. The binary must fill the rest of the file
    // exactly, so a file cut short or with bytes added is a miss.
    if (!r.ok || data.size() - r.at != length || length == 0) return 0;
    const GLuint program = glCreateProgram();
    glProgramBinary(program, format, data.data() + r.at, static_cast<GLsizei>(length));
    GLint linked = 0;
    // A driver that refuses the binary reports it as a failed link.
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

void keepProgram(const std::filesystem::path& file, const ProgramSources& sources, GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    std::vector<char> binary(static_cast<size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, binary.data());
    if (written <= 0) return;
    std::string out(kMagic, sizeof kMagic);
    put(out, sources.driver);
    put(out, sources.vertex);
    put(out, sources.fragment);
    put(out, static_cast<uint32_t>(format));
    // The count actually written is stored, not the length asked for, as loading compares it with
    // the bytes that follow.
    put(out, static_cast<uint32_t>(written));
    out.append(binary.data(), static_cast<size_t>(written));

    std::error_code ec;
    // The error is not looked at here: without the folder the stream below does not open and its
    // write fails.
    std::filesystem::create_directories(file.parent_path(), ec);
    // A name of this process's own: parallel runs may keep the same program at once.
    std::filesystem::path tmp = file;
    tmp += "." + std::to_string(::getpid()) + ".tmp";
    {
        // Scoped so that the stream is closed before the file is renamed.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f.write(out.data(), static_cast<std::streamsize>(out.size()))) {
            f.close();
            std::filesystem::remove(tmp, ec);
            return;
        }
    }
    // Never a half-written file under the real name: a reader sees the old one or the new one.
    std::filesystem::rename(tmp, file, ec);
    if (ec) std::filesystem::remove(tmp, ec);
}

}  // namespace platform::gl
