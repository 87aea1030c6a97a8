#include <gtest/gtest.h>

#include "localisation/lang_table.h"

using namespace localisation;

namespace {

using Rows = std::vector<LangRow>;

struct ParseCase {
    const char* name;
    const char* text;
    Rows rows;
};

TEST(LangTable, SplitsLinesAndFieldsAsWritten) {
    const ParseCase cases[] = {
        {"line feeds", "a@b\nc@d\n", {{"a", "b"}, {"c", "d"}}},
        {"windows line ends", "a@b\r\nc@d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"carriage returns only", "a@b\rc@d", {{"a", "b"}, {"c", "d"}}},
        {"empty lines skipped", "\n\r\na@b\n\n\r\rc@d\n\n", {{"a", "b"}, {"c", "d"}}},
        {"spaces and empty fields kept", " a @ b \nc@\n", {{" a ", " b "}, {"c", ""}}},
        {"no final line end", "x@1@2", {{"x", "1", "2"}}},
        {"nothing at all", "\r\n\n", {}},
    };
    for (const ParseCase& c : cases) EXPECT_EQ(parseLangTable(c.text), c.rows) << c.name;
}

TEST(LangTable, ALineWithOtherFieldCountIsRefusedWithItsNumber) {
    // Line numbers count non-empty lines only: the bad line is the third.
    try {
        parseLangTable("k@1@2@3@4@5@6@7\n\n"
                       "a@1@2@3@4@5@6@7\r\n"
                       "b@1@2@3@4@5@6\n");
        FAIL() << "accepted";
    } catch (const LangTableError& e) {
        EXPECT_STREQ(e.what(), "şu satırın sutun sayısı farklı :3 standart:8 osatır:7");
    }
}

TEST(LangTable, AnEmptyKeyIsRefused) {
    // It would match every text of the game.
    EXPECT_THROW(parseLangTable("a@b\n@c\n"), LangTableError);
}

TEST(LangTable, SortsLongestKeyFirst) {
    Rows rows = parseLangTable("ab@1\nabcd@2\na@3\nabc@4\n");
    sortByKeyLength(rows);
    std::vector<std::string> keys;
    for (const LangRow& r : rows) keys.push_back(r[0]);
    EXPECT_EQ(keys, (std::vector<std::string>{"abcd", "abc", "ab", "a"}));
}

}  // namespace
