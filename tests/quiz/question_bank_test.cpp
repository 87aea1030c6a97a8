// The theory test the menu scene ships: every question has two to four answers of which exactly
// one is right, enough of them have a picture, and every text a question shows has a wording in
// every language of the shipped table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "localisation/lang_table.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// A path that cannot be opened gives an empty string rather than an error, so the mistake surfaces
// later, as a parse exception for the scene or as missing rows for the language table. Binary mode
// keeps the bytes as stored.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Returns the first direct child with that name, or null when the object has no children or none
// matches. The pointer points into the caller's JSON, so that JSON must outlive it.
const json* child(const json& object, const std::string& name) {
    auto children = object.find("children");
    if (children == object.end()) return nullptr;
    for (const auto& c : *children)
        if (c.value("name", "") == name) return &c;
    return nullptr;
}

bool has(const json& object, const std::string& type) {
    for (const auto& c : object.value("components", json::array()))
        if (c.value("type", "") == type) return true;
    return false;
}

// The first Text component decides. An object without one and a Text without a "text" field both
// give an empty string.
std::string textOf(const json& object) {
    for (const auto& c : object.value("components", json::array()))
        if (c.value("type", "") == "Text") return c["fields"].value("text", "");
    return "";
}

/// The question objects under Canvas/Quiz/Questions of "0-MENU".
std::vector<json> shippedQuestions() {
    const json scene = json::parse(readFile(fs::path(BUSGAME_ASSETS_DIR) / "scenes" / "menu.json"));
    // Only top-level objects are searched for the canvas, and the last one with that name wins
    // because the loop does not stop. The null checks below let any missing level end in the one
    // failure message.
    const json* canvas = nullptr;
    for (const auto& o : scene["objects"])
        if (o.value("name", "") == "Canvas") canvas = &o;
    const json* quiz = canvas ? child(*canvas, "Quiz") : nullptr;
    const json* questions = quiz ? child(*quiz, "Questions") : nullptr;
    if (!questions || !has(*questions, "TestSystem")) {
        ADD_FAILURE() << "no Canvas/Quiz/Questions with a TestSystem in the menu scene";
        return {};
    }
    // value() copies the children out, so the result stays valid after the parsed scene is
    // destroyed on return.
    return questions->value("children", std::vector<json>{});
}

TEST(QuestionBank, EveryQuestionHasTwoToFourAnswersExactlyOneRightAndEveryTextInEveryLanguage) {
    std::map<std::string, localisation::LangRow> table;
    size_t columns = 0;
    for (auto& row : localisation::parseLangTable(readFile(fs::path(BUSGAME_ASSETS_DIR) / "lang" / "languages.txt"))) {
        // Keeps the width of the last row read; an empty table leaves it at 0, which stops the
        // test at the next check. Column 0 is the key, so seven columns mean a key and six
        // languages.
        columns = row.size();
        table[row[0]] = row;
    }
    ASSERT_GE(columns, 7u);
    auto expectWorded = [&](const std::string& text, const std::string& where) {
        auto it = table.find(text);
        if (it == table.end()) {
            ADD_FAILURE() << where << ": \"" << text << "\" is not a key of the language table";
            return;
        }
        for (size_t i = 1; i < it->second.size(); ++i) EXPECT_FALSE(it->second[i].empty()) << where << " in language " << i;
    };

    const std::vector<json> questions = shippedQuestions();
    EXPECT_GE(questions.size(), 40u);
    size_t pictured = 0;
    for (const json& q : questions) {
        const std::string name = q.value("name", "?");
        // A question without an "active" field counts as active, so each one has to store false
        // explicitly.
        EXPECT_FALSE(q.value("active", true)) << name << " must start hidden";
        const json* text = child(q, "Text");
        ASSERT_TRUE(text) << name;
        expectWorded(textOf(*text), name);
        // A Picture object without children does not count as a picture.
        if (const json* picture = child(q, "Picture"); picture && !picture->value("children", json::array()).empty()) ++pictured;

        int right = 0, answers = 0;
        for (const auto& a : q.value("children", json::array())) {
            const bool isRight = has(a, "TestSystemTrueAnswer"), isWrong = has(a, "TestSystemFalseAnswer");
            // Children with neither answer component, such as Text and Picture, are not answers
            // and must not enter the count.
            if (!isRight && !isWrong) continue;
            ++answers;
            right += isRight;
            EXPECT_FALSE(isRight && isWrong) << name << "/" << a.value("name", "");
            EXPECT_TRUE(has(a, "Button") && has(a, "Image")) << name << "/" << a.value("name", "") << " cannot be tapped or tinted";
            const json* label = child(a, "Label");
            ASSERT_TRUE(label) << name << "/" << a.value("name", "");
            expectWorded(textOf(*label), name + "/" + a.value("name", ""));
        }
        EXPECT_TRUE(answers >= 2 && answers <= 4) << name << " has " << answers << " answers";
        EXPECT_EQ(right, 1) << name << " has " << right << " right answers";
    }
    // Multiplying avoids the rounding of an integer division: of 41 questions 10 pictures are too
    // few (40 < 41), while 11 are enough (44).
    EXPECT_GE(pictured * 4, questions.size()) << "a quarter of the questions show a picture";
}

}  // namespace
