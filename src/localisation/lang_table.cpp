/*
 * Turns table text into rows ready for matching. parseLangTable cuts the text into lines and
 * fields as views and copies them into strings once a line is accepted, sortByKeyLength orders the
 * rows, and sortedLangTable caches the result by the full text behind a mutex. keysOf and
 * parseFontSizePercent serve the users of the finished rows.
 */
#include "localisation/lang_table.h"

#include <algorithm>
#include <charconv>
#include <mutex>

namespace localisation {

namespace {

// Yields one field more than there are separators: "a@@b" gives "a", "" and "b", and a line
// without "@" gives itself. The list is thus never empty, and its views last as long as the line's
// text.
std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t begin = 0;
    for (;;) {
        size_t at = line.find('@', begin);
        fields.push_back(line.substr(begin, at == std::string_view::npos ? std::string_view::npos : at - begin));
        if (at == std::string_view::npos) return fields;
        begin = at + 1;
    }
}

}  // namespace

std::vector<LangRow> parseLangTable(std::string_view text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";  // editors on Windows save one
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    std::vector<LangRow> rows;
    size_t columns = 0;
    int lineNumber = 0;  // non-empty lines, the first being 1
    size_t begin = 0;
    // When begin equals the size, the last pass sees an empty line and moves begin past the end,
    // which stops the loop.
    while (begin <= text.size()) {
        size_t end = text.find_first_of("\r\n", begin);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(begin, end - begin);
        begin = end + 1;
        // The gap between "\r" and "\n" arrives here as an empty line, so such a pair does not
        // raise the line number.
        if (line.empty()) continue;
        ++lineNumber;
        std::vector<std::string_view> fields = splitFields(line);
        if (lineNumber == 1) {
            columns = fields.size();
        } else if (fields.size() != columns) {
            // The wording is the game's own diagnostic; tools grep for it.
            throw LangTableError("şu satırın sutun sayısı farklı :" + std::to_string(lineNumber) + " standart:" +
                                 std::to_string(columns) + " osatır:" + std::to_string(fields.size()));
        }
        if (fields[0].empty()) throw LangTableError("line " + std::to_string(lineNumber) + " has an empty key");
        rows.emplace_back(fields.begin(), fields.end());
    }
    return rows;
}

size_t characterCount(std::string_view text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        // "şu" is three bytes but counts as two characters.
        return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u;  // 10xxxxxx continues a character
    }));
}

void sortByKeyLength(std::vector<LangRow>& rows) {
    // Each length is counted once here instead of in every comparison of the sort.
    std::vector<std::pair<size_t, LangRow>> keyed;
    keyed.reserve(rows.size());
    for (LangRow& row : rows) keyed.emplace_back(characterCount(row[0]), std::move(row));
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = std::move(keyed[i].second);
}

std::shared_ptr<const std::vector<LangRow>> sortedLangTable(std::string_view text) {
    struct Parsed {
        std::string text;
        std::shared_ptr<const std::vector<LangRow>> rows;
    };
    // A table or two at most; newest last.
    constexpr size_t kKept = 4;
    static std::mutex guard;
    static std::vector<Parsed> parsed;
    {
        std::lock_guard lock(guard);
        for (const Parsed& p : parsed)
            if (p.text == text) return p.rows;
    }
    // Parsed with the lock released, so callers whose table is already cached need not wait.
    std::vector<LangRow> rows = parseLangTable(text);  // throws on a malformed table: nothing kept
    sortByKeyLength(rows);
    auto shared = std::make_shared<const std::vector<LangRow>>(std::move(rows));
    std::lock_guard lock(guard);
    // A fifth text pushes out the entry stored first; callers still holding its rows keep them
    // alive through their shared_ptr.
    if (parsed.size() == kKept) parsed.erase(parsed.begin());
    parsed.push_back(Parsed{std::string(text), shared});
    return shared;
}

std::vector<std::string_view> keysOf(const std::vector<LangRow>& rows) {
    std::vector<std::string_view> keys;
    keys.reserve(rows.size());
    // A row without fields still gets an entry, so that index k in the keys is row k. KeyMatcher
    // skips empty keys but numbers the rest by position.
    for (const LangRow& row : rows) keys.push_back(row.empty() ? std::string_view() : std::string_view(row[0]));
    return keys;
}

// A leading plus is dropped only when no minus follows: "+-5" keeps its plus and is refused, where
// "-5" would have been accepted.
std::optional<int> parseFontSizePercent(std::string_view entry) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; };
    while (!entry.empty() && blank(entry.front())) entry.remove_prefix(1);
    while (!entry.empty() && blank(entry.back())) entry.remove_suffix(1);
    // from_chars takes a minus sign but no plus sign.
    if (entry.size() > 1 && entry.front() == '+' && entry[1] != '-') entry.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(entry.data(), entry.data() + entry.size(), value);
    // from_chars stops at the first character it cannot use, so the end check is what turns down
    // trailing text such as the "%" of "80%".
    if (entry.empty() || ec != std::errc() || end != entry.data() + entry.size()) return std::nullopt;
    return value;
}

}  // namespace localisation
