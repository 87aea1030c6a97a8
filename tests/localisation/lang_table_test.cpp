/*
 * Checks the path of a language table from raw text to the rows used for translation.
 * parseLangTable splits the text into rows of fields at '@', with the key in front, and throws
 * LangTableError on a malformed row. sortByKeyLength then puts longer keys first, so that a short
 * key cannot win over a longer one containing it. sortedLangTable does both steps and hands the
 * same result to everyone who asks with equal text. parseFontSizePercent stands apart and reads a
 * single cell as a number.
 */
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
    // Either "\r" or "\n" ends a line and empty lines vanish, so "\r\n" gives no extra row. A
    // trailing '@' still opens a field: "c@" is {"c", ""}, two fields like the row before it.
    const ParseCase cases[] = {
        {"line feeds", "a@b\nc@d\n", {{"a", "b"}, {"c", "d"}}},
        {"windows line ends", "a@b\r\nc@d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"carriage returns only", "a@b\rc@d", {{"a", "b"}, {"c", "d"}}},
        {"empty lines skipped", "\n\r\na@b\n\n\r\rc@d\n\n", {{"a", "b"}, {"c", "d"}}},
        {"spaces and empty fields kept", " a @ b \nc@\n", {{" a ", " b "}, {"c", ""}}},
        {"no final line end", "x@1@2", {{"x", "1", "2"}}},
        {"nothing at all", "\r\n\n", {}},
        {"byte-order mark before the first key", "\xEF\xBB\xBF" "a@b\nc@d", {{"a", "b"}, {"c", "d"}}},
        {"a mark later on is text", "a@b\n\xEF\xBB\xBF" "c@d", {{"a", "b"}, {"\xEF\xBB\xBF" "c", "d"}}},
    };
    for (const ParseCase& c : cases) EXPECT_EQ(parseLangTable(c.text), c.rows) << c.name;
}

TEST(LangTable, ALineWithOtherFieldCountIsRefusedWithItsNumber) {
    // Line numbers count non-empty lines only: the bad line is the third.
    try {
        // The first two rows have 8 fields each and the last has 7, which gives the 3, 8 and 7 of
        // the message. The blank line after the first row is not counted.
        parseLangTable("k@1@2@3@4@5@6@7\n\n"
                       "a@1@2@3@4@5@6@7\r\n"
                       "b@1@2@3@4@5@6\n");
        // Reached only if nothing was thrown. An exception of another type passes the catch below
        // and fails the test as well.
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

    // Counted in characters: "Çıkış" is 5 characters in 8 bytes, "Ayarlar" 7 in 7, "ğ" 1 in 2.
    rows = parseLangTable("Çıkış@1\nAyarlar@2\nSesi açık@3\nğ@4\nab@5\n");
    // The order by characters is 9, 7, 5, 2, 1. Sorting by bytes would put "Çıkış" ahead of
    // "Ayarlar" and leave "ab" and "ğ" tied at 2. No two keys have the same character count, so
    // the order of ties is left open.
    sortByKeyLength(rows);
    keys.clear();
    for (const LangRow& r : rows) keys.push_back(r[0]);
    EXPECT_EQ(keys, (std::vector<std::string>{"Sesi açık", "Ayarlar", "Çıkış", "ab", "ğ"}));
}

// Parsed once per text: the same rows, sorted, for every caller; another text has its own, and a
// malformed one is refused every time it is asked for.
TEST(LangTable, ATableIsParsedAndSortedOncePerText) {
    const std::string text = "ab@1\nabcd@2\na@3\n";
    const auto first = sortedLangTable(text);
    Rows expected = parseLangTable(text);
    sortByKeyLength(expected);
    EXPECT_EQ(*first, expected);
    // A separate string object with equal contents has to find the same table, so the lookup goes
    // by the text and not by its address.
    EXPECT_EQ(sortedLangTable(std::string(text)), first) << "the same text, another copy of it";
    const auto other = sortedLangTable("ab@9\nabcd@2\na@3\n");
    EXPECT_NE(other, first);
    // Sorted, the rows are "abcd", "ab", "a", so row 1 is the "ab" row with its changed text.
    EXPECT_EQ((*other)[1][1], "9");
    // The second row has one field against two. The second pass would show a failed parse that had
    // been remembered as a usable table.
    for (int i = 0; i < 2; ++i) EXPECT_THROW(sortedLangTable("a@b\nc\n"), LangTableError);
}

TEST(LangTable, FontSizeIsADecimalIntegerWithOptionalBlanksAndSign) {
    struct Case {
        const char* entry;
        // Empty means the entry is refused. That covers blanks between sign and digits, anything
        // after the number but blanks, and 2147483648, one more than a 32-bit int holds. "-5" is
        // accepted, so the parser leaves the range to its callers, and "007" is 7.
        std::optional<int> percent;
    } cases[] = {
        {"90", 90},   {" 90", 90},  {"90 ", 90},  {"\t80\t", 80}, {"+90", 90},     {" +110 ", 110},
        {"-5", -5},   {"007", 7},   {"", {}},     {"  ", {}},     {"+", {}},       {"+-5", {}},
        {"9O", {}},   {"80%", {}},  {"8 0", {}},  {"+ 90", {}},   {"0x50", {}},    {"90.0", {}},
        {"2147483648", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(parseFontSizePercent(c.entry), c.percent) << "\"" << c.entry << "\"";
}

}  // namespace
