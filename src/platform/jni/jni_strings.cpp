/*
 * Converts a Java string to standard UTF-8. jstringToUtf8() copies the UTF-16 units, joins
 * surrogate pairs into one code point and replaces lone halves, and appendUtf8() writes each code
 * point as one to four bytes.
 */
#include <vector>

#include "platform/jni/jni_host.h"

namespace platform {
namespace {

// The lead byte tells the length, and each following byte carries six bits. U+20AC takes the
// three-byte branch and becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

// GetStringUTFChars would give "modified UTF-8" (NUL and characters beyond the BMP encoded
// differently), so the UTF-16 units are converted here.
std::string jstringToUtf8(JNIEnv* env, jstring text) {
    if (!text) return {};
    const jsize n = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<size_t>(n));
    // Copies into our own buffer, so there is nothing to release afterwards.
    if (n > 0) env->GetStringRegion(text, 0, n, units.data());
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        // The bound is checked before the next unit is read; a high half at the very end falls
        // through to the replacement.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // Each half holds ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            // Steps over the low half, which would otherwise be taken for a lone one.
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    return out;
}

}  // namespace platform
