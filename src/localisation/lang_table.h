#pragma once
// The language table's text format: one row per source text, one "@"-separated column per
// language, lines ended by carriage return, line feed or both. Column 0 is the key (the text as
// written in the scenes); column i is its wording in language i.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace localisation {

using LangRow = std::vector<std::string>;

/// A table that cannot be used: a line whose field count differs from the first line's, or an
/// empty key (an empty key would match every text).
class LangTableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The rows of `text` in file order. A UTF-8 byte-order mark at the very start is not part of the
/// first key. Every carriage return and every line feed ends a line; empty lines are skipped; fields are split at every "@" with no quoting, escaping or trimming. The
/// first non-empty line fixes the column count and is a row like the others. Throws
/// LangTableError on a malformed line (the message counts non-empty lines from 1).
std::vector<LangRow> parseLangTable(std::string_view text);

/// Longest key first, counted in characters (UTF-8 code points, not bytes), so that a text holding a
/// long key and a shorter one inside it is matched by the long one. Rows whose keys have the same
/// length keep no particular order.
void sortByKeyLength(std::vector<LangRow>& rows);

/// The rows of `text` longest key first (parseLangTable, then sortByKeyLength), parsed once for
/// every caller that asks with the same text: the language components all read one table, and a
/// worker parses it ahead of them. Throws LangTableError as parseLangTable does.
std::shared_ptr<const std::vector<LangRow>> sortedLangTable(std::string_view text);

/// The key (column 0) of each row, in the rows' order: what a key matcher over the table is built
/// from. Valid while `rows` is.
std::vector<std::string_view> keysOf(const std::vector<LangRow>& rows);

/// Number of characters of UTF-8 text (bytes that do not continue a sequence).
size_t characterCount(std::string_view text);

/// The "font_size" entry of a language as a decimal integer: optional blanks around it and an
/// optional sign ("+90", " 80 "). nullopt for anything else (empty, "8O", "80%", out of int range).
std::optional<int> parseFontSizePercent(std::string_view entry);

}  // namespace localisation
