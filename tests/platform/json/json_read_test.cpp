// Reading JSON from outside: whatever the text, an answer and never an exception, a crash or a
// message the size of the input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/json.h"

namespace {

namespace fs = std::filesystem;

// Builds arrays inside one another: nested(2) is "[[]]", two levels deep and four bytes long.
std::string nested(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); }

TEST(ParseJson, RefusesWhatTheLibraryWouldThrowOrRecurseOn) {
    struct Case {
        std::string text;
        const char* error;  ///< nullptr: accepted
    };
    // The limit is tested from both sides: 200 levels pass and 201 fail, and an object around 200
    // arrays also makes 201, so objects count like arrays. 1e400 is beyond the largest double,
    // about 1.8e308, and the byte 0xff cannot occur in UTF-8.
    const Case cases[] = {
        {nested(100000), "nests deeper than 200 levels"},
        {nested(201), "nests deeper than 200 levels"},
        {"{\"a\":" + nested(200) + "}", "nests deeper than 200 levels"},
        {nested(200), nullptr},
        {"{\"seconds\": 1e400}", "number overflow parsing '1e400'"},
        {"[-1e400]", "number overflow"},
        {"{", "line 1, column 2: syntax error"},
        {"{\"a\": 1}\n{", "line 2, column 1: syntax error"},
        {"\"\xff\"", "invalid string"},
        {"", "line 1, column 1: syntax error while parsing value - unexpected end of input"},
        {"{\"a\": [1, 2.5, \"x\", null, true]}", nullptr},
    };
    for (const Case& c : cases) {
        // Cut to 40 characters because the first case's text is 200000 bytes long.
        SCOPED_TRACE(c.text.substr(0, 40));
        std::string error;
        auto json = platform::parseJson(c.text, error);
        if (!c.error) {
            EXPECT_TRUE(json) << error;
            continue;
        }
        EXPECT_FALSE(json);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // Holds for that text too, so a message cannot quote its input in full.
        EXPECT_LT(error.size(), 200u) << error;
    }
}

// Gives each test a fresh folder of its own and removes it with everything in it.
class CappedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X in place, so it needs a writable string, and pattern holds
        // the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "busgame-json-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    /// A file of `bytes` bytes of spaces and a 0 at the end, made sparse where it is big.
    fs::path sized(const char* name, std::uintmax_t bytes) {
        const fs::path file = dir / name;
        // Writes at most 4096 bytes, the last of them the 0. bytes must be at least 1, since the
        // subtraction is unsigned and would wrap at zero. The temporary stream closes at the end
        // of the statement, before the file is resized.
        std::ofstream(file) << std::string(std::min<std::uintmax_t>(bytes, 4096) - 1, ' ') << '0';
        // Growing a file this way fills it with zero bytes, so in a big file the 0 is byte 4096
        // and zero bytes follow it.
        if (bytes > 4096) fs::resize_file(file, bytes);
        return file;
    }
    fs::path dir;
};

TEST_F(CappedFiles, AFileOverItsCapIsRefusedWithoutReadingItWhole) {
    struct Case {
        fs::path file;
        const char* error;  ///< nullptr: read
    };
    // Exactly 1 MiB is read and one byte more is refused. /dev/zero never ends and reports no
    // useful size, so the cap has to hold while reading too, not just against the size on record.
    const Case cases[] = {
        {sized("at-cap.json", 1u << 20), nullptr},
        {sized("over-cap.json", (1u << 20) + 1), "is larger than 1 MiB, the most a file of its kind may hold"},
        {"/dev/zero", "is larger than 1 MiB"},
        {dir, "is a folder, not a file"},
        {dir / "absent.json", "cannot be opened (No such file or directory)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        std::string error;
        auto text = platform::readCappedFile(c.file, platform::file_cap::kSettings, error);
        if (!c.error) {
            ASSERT_TRUE(text) << error;
            EXPECT_EQ(text->size(), 1u << 20);
            continue;
        }
        EXPECT_FALSE(text);
        // rfind from position 0 means "starts with": the error opens with the reason, ready for a
        // caller to put a file name before it.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    std::string error;
    // The content is spaces, a 0 and then zero bytes; the parser takes the first zero byte as the
    // end of the input and accepts the number.
    EXPECT_TRUE(platform::readJsonFile(dir / "at-cap.json", platform::file_cap::kSettings, error)) << error;
    // 10000 bytes, far below the cap, so this refusal comes from the depth check and not from the
    // size.
    std::ofstream(dir / "deep.json") << nested(5000);
    EXPECT_FALSE(platform::readJsonFile(dir / "deep.json", platform::file_cap::kSettings, error));
    EXPECT_EQ(error, "not valid JSON (nests deeper than 200 levels)");
}

TEST(JsonExcerpt, StaysShortWhateverTheValue) {
    nlohmann::json deep = nlohmann::json::array();
    nlohmann::json* innermost = &deep;
    // Each array gets exactly one element, so no later insertion moves it and the pointer to the
    // innermost one stays valid.
    for (int i = 0; i < 10000; ++i) innermost = &innermost->emplace_back(nlohmann::json::array());
    nlohmann::json wide = nlohmann::json::array();
    for (int i = 0; i < 100000; ++i) wide.push_back(i);
    const struct {
        nlohmann::json value;
        std::string expected;
    } cases[] = {
        {7, "7"},
        {"short", "\"short\""},
        {nlohmann::json::parse(R"({"a": [1, 2], "b": null})"), R"({"a":[1,2],"b":null})"},
        {std::string(1 << 20, 'x'), "\"" + std::string(59, 'x') + "..."},
        {wide, "[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,..."},
        {std::move(deep), "[[[[[[[[[...]]]]]]]]]"},
    };
    // Long text keeps 60 bytes before the dots: a quote and 59 x, or for the wide array "[", ten
    // one-digit and thirteen two-digit numbers with their commas, 1 + 20 + 39 = 60. The deep array
    // is cut by depth instead and still closes its brackets.
    for (const auto& c : cases) EXPECT_EQ(platform::jsonExcerpt(c.value), c.expected);
    // Cut between characters, never inside one: the excerpt without its "..." is still a valid
    // start of a JSON string.
    std::string umlauts = std::string(58, 'x');
    // The quote and 58 x fill 59 bytes, so the first two-byte character covers bytes 60 and 61 and
    // a plain cut at 60 would split it.
    for (int i = 0; i < 10; ++i) umlauts += "\xc3\xa4";
    std::string excerpt = platform::jsonExcerpt(umlauts);
    ASSERT_EQ(excerpt.substr(excerpt.size() - 3), "...");
    excerpt.resize(excerpt.size() - 3);
    // The added quote closes the string again; accept also checks the UTF-8, so half a character
    // would be refused here.
    EXPECT_TRUE(nlohmann::json::accept(excerpt + "\"")) << excerpt;
}

}  // namespace
