// The table the game ships: it loads, every language is complete, and it covers the texts the
// scenes author.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "data/Database.h"
#include "localisation/Dil.h"
#include "localisation/lang_assets.h"
#include "localisation/lang_table.h"
#include "localisation/localisation_types.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "platform/ui.h"

using namespace localisation;

namespace {

namespace fs = std::filesystem;

std::vector<LangRow> shippedRows() {
    std::string error;
    std::optional<std::string> text = loadLangTableText("Languages", error);
    EXPECT_TRUE(text) << error;
    return text ? parseLangTable(*text) : std::vector<LangRow>{};
}

/// The list under `key`, or an empty one; by reference (json::value() would copy every subtree).
const nlohmann::json& listAt(const nlohmann::json& object, const char* key) {
    static const nlohmann::json none = nlohmann::json::array();
    auto it = object.find(key);
    return it == object.end() ? none : *it;
}

void collectTexts(const nlohmann::json& object, std::set<std::string>& out) {
    for (const auto& c : listAt(object, "components"))
        if (c.value("type", "") == "Text" && c.contains("fields") && c["fields"].contains("text"))
            out.insert(c["fields"]["text"].get<std::string>());
    for (const auto& child : listAt(object, "children")) collectTexts(child, out);
}

/// Every Text of every scene file that has a letter in it (counters and timers have none).
std::set<std::string> authoredWords() {
    std::set<std::string> texts;
    for (const auto& entry : fs::directory_iterator(fs::path(BUSGAME_ASSETS_DIR) / "scenes")) {
        if (entry.path().extension() != ".json" || entry.path().filename() == "index.json") continue;
        std::string error;
        std::optional<nlohmann::json> scene = platform::readJsonFile(entry.path(), platform::file_cap::kScene, error);
        EXPECT_TRUE(scene) << entry.path() << ": " << error;
        if (!scene) continue;
        for (const auto& o : listAt(*scene, "objects")) collectTexts(o, texts);
    }
    std::set<std::string> words;
    for (const std::string& t : texts)
        if (std::any_of(t.begin(), t.end(), [](unsigned char ch) { return std::isalpha(ch) || ch >= 0x80; })) words.insert(t);
    return words;
}

TEST(ShippedTable, EveryLanguageIsCompleteWithAUsableFontSize) {
    platform::Engine engine;
    std::vector<LangRow> rows = shippedRows();
    ASSERT_FALSE(rows.empty());
    const size_t languages = rows.front().size();
    EXPECT_GE(languages, 7u);
    std::set<std::string> keys;
    bool fontRow = false;
    for (const LangRow& row : rows) {
        EXPECT_TRUE(keys.insert(row[0]).second) << "key twice: " << row[0];
        for (size_t i = 1; i < languages; ++i) EXPECT_FALSE(row[i].empty()) << row[0] << " language " << i;
        if (row[0] != "font_size") continue;
        fontRow = true;
        for (size_t i = 1; i < languages; ++i) {
            int percent = std::stoi(row[i]);
            EXPECT_EQ(std::to_string(percent), row[i]);
            EXPECT_TRUE(percent >= 50 && percent <= 150) << "language " << i;
        }
    }
    EXPECT_TRUE(fontRow);
}

TEST(ShippedTable, EveryAuthoredSceneTextIsTranslated) {
    platform::registerUiTypes();
    localisation::registerLocalisationTypes();
    platform::Engine engine;
    const std::set<std::string> words = authoredWords();
    ASSERT_FALSE(words.empty());

    // Every authored text on one canvas, translated by a Dil on the shipped table.
    nlohmann::json children = nlohmann::json::array();
    for (const std::string& w : words)
        children.push_back({{"name", w}, {"components", {{{"type", "Text"}, {"fields", {{"text", w}}}}}}});
    nlohmann::json scene = {{"objects",
                             {{{"name", "Canvas"}, {"children", children}},
                              {{"name", "Lang"}, {"components", {{{"type", "Dil"}, {"fields", {{"csvFile", "Languages"}}}}}}}}}};
    ASSERT_TRUE(engine.loadSceneFromJson(scene, "All texts"));
    engine.frame(1 / 60.f);
    Dil* dil = engine.find("Lang")->getComponent<Dil>();
    ASSERT_GE(dil->languageCount(), 7);
    EXPECT_EQ(dil->langId, Dil::kStartLanguage) << "every start shows language 6, whatever was stored";
    EXPECT_EQ(Database::Instance().Lang(), Dil::kStartLanguage);

    // Some words are the same in a language ("Level" in German): a text counts as covered when a
    // key matched it, and at least one language must word it differently.
    std::map<std::string, int> changedIn;
    for (int lang = 1; lang < dil->languageCount(); ++lang) {
        dil->SetLang(lang);
        std::set<const platform::Text*> matched;
        for (const SafeText& s : dil->texts) matched.insert(s.text.get());
        for (platform::Text* t : platform::Text::all()) {
            const std::string& authored = t->gameObject().name();
            EXPECT_TRUE(matched.count(t)) << "\"" << authored << "\" has no key";
            changedIn[authored] += t->text != authored;
        }
    }
    // A row with the same text in every column declares a symbol that no language changes ("II").
    std::set<std::string> symbols;
    for (const LangRow& row : shippedRows())
        if (std::all_of(row.begin(), row.end(), [&](const std::string& cell) { return cell == row[0]; })) symbols.insert(row[0]);
    for (const std::string& w : words) {
        if (!symbols.count(w)) {
            EXPECT_GE(changedIn[w], 4) << "\"" << w << "\" is hardly translated";
        }
    }
    dil->SetLang(0);
    for (platform::Text* t : platform::Text::all()) EXPECT_EQ(t->text, t->gameObject().name());
}

}  // namespace

namespace {

// A table is read whole into memory: one larger than any real one is refused before that.
TEST(LangTableFiles, ATableOverItsCapIsRefusedByName) {
    std::string pattern = (fs::temp_directory_path() / "busgame-lang-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    const fs::path assets = pattern;
    fs::create_directories(assets / "lang");
    std::ofstream(assets / "lang" / "index.json") << R"({"tables": {"Big": "big.txt", "Fits": "fits.txt"}})";
    std::ofstream(assets / "lang" / "big.txt") << "a@b\n";
    fs::resize_file(assets / "lang" / "big.txt", (8u << 20) + 1);
    std::ofstream(assets / "lang" / "fits.txt") << "a@b\n";
    platform::Engine engine(platform::EngineConfig{.assetsDir = assets});
    std::string error;
    EXPECT_FALSE(loadLangTableText("Big", error));
    EXPECT_EQ(error, (assets / "lang" / "big.txt").string() +
                         " (table \"Big\"): is larger than 8 MiB, the most a file of its kind may hold");
    EXPECT_EQ(loadLangTableText("Fits", error), "a@b\n");
    fs::remove_all(assets);
}

}  // namespace
