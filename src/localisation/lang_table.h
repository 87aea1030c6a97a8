#pragma once
// The language table's text format: one row per source text, one "@"-separated column per
// language, lines ended by carriage return, line feed or both. Column 0 is the key (the text as
// written in the scenes); column i is its wording in language i.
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

/// The rows of `text` in file order. Every carriage return and every line feed ends a line; empty
/// lines are skipped; fields are split at every "@" with no quoting, escaping or trimming. The
/// first non-empty line fixes the column count and is a row like the others. Throws
/// LangTableError on a malformed line (the message counts non-empty lines from 1).
std::vector<LangRow> parseLangTable(std::string_view text);

/// Longest key first, so that a text holding a long key and a shorter one inside it is matched by
/// the long one. Rows whose keys have the same length keep no particular order.
void sortByKeyLength(std::vector<LangRow>& rows);

}  // namespace localisation
