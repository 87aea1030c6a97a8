#include "localisation/lang_table.h"

#include <algorithm>

namespace localisation {

namespace {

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
    std::vector<LangRow> rows;
    size_t columns = 0;
    int lineNumber = 0;  // non-empty lines, the first being 1
    size_t begin = 0;
    while (begin <= text.size()) {
        size_t end = text.find_first_of("\r\n", begin);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(begin, end - begin);
        begin = end + 1;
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

void sortByKeyLength(std::vector<LangRow>& rows) {
    std::sort(rows.begin(), rows.end(), [](const LangRow& a, const LangRow& b) { return a[0].size() > b[0].size(); });
}

}  // namespace localisation
