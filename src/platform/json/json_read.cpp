// Reading JSON from outside the game: files of a known kind, network answers.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/json.h"

namespace platform {
namespace {

using Json = nlohmann::json;

/// Builds the value the way the library's own parser does, counting how deep the text nests:
/// refused at the first level past the limit, before anything deeper is read.
class DepthLimitedBuilder {
public:
    // Keeps a reference to `root`, which must outlive the builder. With exceptions off, a failure
    // comes back as a false return, which stops the parser.
    explicit DepthLimitedBuilder(Json& root) : dom_(root, /*allow_exceptions=*/false) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const std::string& s) { return dom_.number_float(v, s); }
    bool string(std::string& v) { return dom_.string(v); }
    bool binary(Json::binary_t& v) { return dom_.binary(v); }
    // The depth check runs first, so a refused container never reaches `dom_`.
    bool start_object(std::size_t n) { return deeper() && dom_.start_object(n); }
    bool key(std::string& v) { return dom_.key(v); }
    bool end_object() {
        // Leaving a container gives its level back, so siblings do not add up: "[[],[]]" reaches
        // depth 2, not 3.
        --depth_;
        return dom_.end_object();
    }
    bool start_array(std::size_t n) { return deeper() && dom_.start_array(n); }
    bool end_array() {
        --depth_;
        return dom_.end_array();
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        error_ = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." -> from "line";
        // messages without a place ("number overflow parsing '1e400'") get the byte offset.
        if (auto at = error_.find("at line "); at != std::string::npos) {
            error_ = error_.substr(at + 3);
        } else {
            if (auto close = error_.find("] "); close != std::string::npos) error_ = error_.substr(close + 2);
            error_ = "byte " + std::to_string(position) + ": " + error_;
        }
        // The library quotes the last token read, which can be long ("<U+000D>" per control byte).
        error_ = textExcerpt(error_, 160);
        return false;
    }

    const std::string& error() const { return error_; }

private:
    bool deeper() {
        // Counts before comparing: a container at exactly kJsonMaxDepth passes, the next one
        // inside it does not.
        if (++depth_ <= kJsonMaxDepth) return true;
        // The parser just stops on a false return and does not call parse_error(), so the reason
        // has to be stored here.
        error_ = "nests deeper than " + std::to_string(kJsonMaxDepth) + " levels";
        return false;
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    int depth_ = 0;
    std::string error_;
};

// Whole multiples are shown in MiB, anything else in exact bytes: 2097152 gives "2 MiB", 1572864
// gives "1572864 bytes".
std::string mib(std::uintmax_t bytes) {
    if (bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

// unique_ptr calls its deleter only for a non-null pointer, so a failed fopen never leads to
// fclose(nullptr).
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// `limit` is a soft stop: output may run past it, and jsonExcerpt() makes the exact cut
// afterwards.
void appendExcerpt(const Json& v, std::string& out, size_t limit, int depth) {
    if (out.size() >= limit) return;
    switch (v.type()) {
        case Json::value_t::object:
        case Json::value_t::array: {
            const bool object = v.is_object();
            // The root has depth 0, so eight nested containers are written out and a ninth is
            // abbreviated, which also bounds the recursion.
            if (depth >= 8) {
                out += object ? "{...}" : "[...]";
                return;
            }
            out += object ? '{' : '[';
            bool first = true;
            // When the limit ends the loop early, the closing bracket still pushes the length past
            // it, so textExcerpt() marks the result with "...".
            for (auto it = v.begin(); it != v.end() && out.size() < limit; ++it) {
                if (!first) out += ',';
                first = false;
                if (object) {
                    // Wrapping the key as a JSON string sends it through the string case below,
                    // which quotes, escapes and shortens it.
                    appendExcerpt(Json(it.key()), out, limit, depth + 1);
                    out += ':';
                }
                appendExcerpt(it.value(), out, limit, depth + 1);
            }
            out += object ? '}' : ']';
            return;
        }
        case Json::value_t::string: {
            const std::string& s = v.get_ref<const std::string&>();
            // Cannot underflow, as a full `out` returned at the top. The extra byte keeps a
            // shortened string over the limit: with limit 10 and an empty `out`, 50 letters are
            // cut to 11, become 13 with quotes, and are then trimmed to 10 plus "...".
            const size_t room = limit - out.size() + 1;
            // The cut may split a UTF-8 character; the replace handler substitutes the broken
            // bytes where the default one would throw.
            out += Json(s.size() > room ? s.substr(0, room) : s).dump(-1, ' ', false, Json::error_handler_t::replace);
            return;
        }
        default:
            out += v.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

}  // namespace

// `error` is written only on failure, and a partly built value is dropped. Strict mode also
// refuses anything but whitespace after the first value.
std::optional<Json> parseJson(std::string_view text, std::string& error) {
    Json out;
    DepthLimitedBuilder builder(out);
    const bool ok = Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json,
                                    /*strict=*/true, /*ignore_comments=*/false);
    if (!ok) {
        error = builder.error().empty() ? "not valid JSON" : builder.error();
        return std::nullopt;
    }
    return out;
}

// The cap is inclusive: a file of exactly `cap` bytes is accepted.
std::optional<std::string> readCappedFile(const std::filesystem::path& file, std::uintmax_t cap, std::string& error) {
    std::unique_ptr<std::FILE, FileCloser> in(std::fopen(file.c_str(), "rb"));
    struct stat info {};
    if (!in || ::fstat(::fileno(in.get()), &info) != 0) {
        error = std::string("cannot be opened (") + std::strerror(errno) + ")";
        return std::nullopt;
    }
    // Opening a folder for reading can succeed on POSIX systems and fail only at the first read,
    // so it is caught here with a clearer message.
    if (S_ISDIR(info.st_mode)) {
        error = "is a folder, not a file";
        return std::nullopt;
    }
    const std::string tooBig = "is larger than " + mib(cap) + ", the most a file of its kind may hold";
    if (S_ISREG(info.st_mode) && static_cast<std::uintmax_t>(info.st_size) > cap) {
        error = tooBig;
        return std::nullopt;
    }
    // Devices and pipes have no size to check first: read until the cap is passed.
    std::string text;
    // The size only saves reallocations; the loop still checks the cap, since a file can grow
    // after fstat.
    if (S_ISREG(info.st_mode)) text.reserve(static_cast<size_t>(info.st_size));
    char chunk[64 * 1024];
    while (size_t got = std::fread(chunk, 1, sizeof chunk, in.get())) {
        // Tested before appending, so `text` never holds more than `cap` bytes.
        if (text.size() + got > cap) {
            error = tooBig;
            return std::nullopt;
        }
        text.append(chunk, got);
    }
    // fread returns 0 both at the end and on an error; only ferror tells a complete file from a
    // broken read.
    if (std::ferror(in.get())) {
        error = std::string("cannot be read (") + std::strerror(errno) + ")";
        return std::nullopt;
    }
    return text;
}

// Read errors pass through as readCappedFile() worded them; only parse errors get the "not valid
// JSON" wrapping.
std::optional<Json> readJsonFile(const std::filesystem::path& file, std::uintmax_t cap, std::string& error) {
    auto text = readCappedFile(file, cap, error);
    if (!text) return std::nullopt;
    std::string why;
    auto json = parseJson(*text, why);
    if (!json) error = "not valid JSON (" + why + ")";
    return json;
}

// `maxChars` counts bytes, and the "..." comes on top of it. The cut moves back to the start of a
// UTF-8 character: "aé" is 3 bytes, so a limit of 2 lands inside the "é" and yields "a...".
std::string textExcerpt(std::string_view text, size_t maxChars) {
    if (text.size() <= maxChars) return std::string(text);
    size_t cut = maxChars;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    return std::string(text.substr(0, cut)) + "...";
}

std::string jsonExcerpt(const Json& value, size_t maxChars) {
    std::string out;
    appendExcerpt(value, out, maxChars, 0);
    return textExcerpt(out, maxChars);
}

}  // namespace platform
