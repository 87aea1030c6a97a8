/*
 * Checks how a `Dil` component translates the texts of a scene from a table whose rows hold the
 * authored key first and one column per further language. Each test writes a table into its own
 * temporary assets folder, loads a small canvas from JSON and runs one frame so that the component
 * starts; it then switches language and compares texts, font sizes, log lines and the stored
 * language. A language to start with must be stored before the scene is loaded. The dictionary is
 * static and outlives a scene, so tests that load several tables have to mind what an earlier one
 * left in it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/Database.h"
#include "localisation/Dil.h"
#include "localisation/localisation_types.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace {

namespace fs = std::filesystem;
using platform::Text;

// Language 1 shrinks type to 90 %; language 2 keeps sizes. "Level" sits inside "Level complete".
constexpr const char* kTable =
    "Level complete@Bölüm tamamlandı@LEVEL COMPLETE\n"
    "font_size@90@100\n"
    "Level@Bölüm@LEVEL\n"
    "Quit@Çıkış@QUIT\n";

/// An assets folder of its own holding one table "Test" (and whatever a test writes beside it).
class DilTest : public ::testing::Test {
protected:
    // `dir` is declared before `engine`, so the folder exists by the time the engine is configured
    // with it. Both type registrations must come before `load`, whose scene names "Text" and "Dil"
    // as component types.
    DilTest() : dir(makeDir()), engine(platform::EngineConfig{dir}) {
        platform::registerUiTypes();
        localisation::registerLocalisationTypes();
    }
    ~DilTest() override { fs::remove_all(dir); }

    // Static because it runs while the fixture's members are still being built. The test's name
    // and the process id in the folder name keep tests running in parallel from sharing files.
    static fs::path makeDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        fs::path d = fs::temp_directory_path() / (std::string("bg_dil_") + info->name() + "_" + std::to_string(::getpid()));
        fs::create_directories(d / "lang");
        return d;
    }
    // Both streams are temporaries, closed and flushed at the end of their statement, so the files
    // are complete before the engine reads them. The index maps the table name "Test" to its file.
    void writeTable(const std::string& text) {
        std::ofstream(dir / "lang" / "index.json") << R"({"tables": {"Test": "test.txt"}})";
        std::ofstream(dir / "lang" / "test.txt", std::ios::binary) << text;
    }

    /// A canvas with the given texts (one object each, the last one inactive) and a Dil; started.
    void load(const std::vector<std::pair<std::string, int>>& labels, const std::string& table = kTable) {
        writeTable(table);
        platform::Json children = platform::Json::array();
        // Object i is active only if another label follows: two labels give an active T0 and an
        // inactive T1. With a single label T0 itself is inactive, so the tests with one text also
        // cover inactive objects.
        for (size_t i = 0; i < labels.size(); ++i)
            children.push_back({{"name", "T" + std::to_string(i)},
                                {"active", i + 1 < labels.size()},
                                {"components", {{{"type", "Text"}, {"fields", {{"text", labels[i].first}, {"fontSize", labels[i].second}}}}}}});
        platform::Json scene = {{"objects",
                                 {{{"name", "Canvas"}, {"children", children}},
                                  {{"name", "Lang"}, {"components", {{{"type", "Dil"}, {"fields", {{"csvFile", "Test"}}}}}}}}}};
        ASSERT_TRUE(engine.loadSceneFromJson(scene, "Test")) << ::testing::PrintToString(logs.texts());
        // This frame lets the component start. `dil` is fetched again on every load, because a
        // test may load several scenes and the old pointer belongs to the previous one.
        engine.frame(1 / 60.f);
        dil = engine.find("Lang")->getComponent<Dil>();
    }
    Text& text(int i) { return *engine.findPath("Canvas/T" + std::to_string(i))->getComponent<Text>(); }

    fs::path dir;
    platform::Engine engine;
    platform::LogCapture logs;
    Dil* dil = nullptr;
};

TEST_F(DilTest, StartAppliesTheStoredLanguageToEveryTextActiveOrNot) {
    Database::Instance().Lang(1);
    load({{"Level complete", 25}, {"Quit", 20}, {"Level 12", 30}, {"Quit", 10}});

    EXPECT_EQ(dil->langId, 1);
    EXPECT_TRUE(dil->translated);
    EXPECT_FLOAT_EQ(dil->fontsize, 0.9f);
    EXPECT_EQ(text(0).text, "Bölüm tamamlandı");  // the long key wins over "Level" inside it
    EXPECT_EQ(text(0).fontSize, 22);               // 25 x 0.9 = 22.5, truncated
    EXPECT_EQ(text(2).text, "Bölüm 12");
    EXPECT_EQ(text(3).text, "Çıkış");              // on an inactive object
    EXPECT_EQ(Database::Instance().Lang(), 1);
    // The dictionary holds the column of the current language, the font size row included.
    EXPECT_EQ(Dil::dictionary.at("font_size"), "90");
}

TEST_F(DilTest, LanguageZeroLeavesEverythingAndTheDictionaryAlone) {
    load({{"Level complete", 25}, {"Quit", 20}});
    dil->SetLang(0);
    EXPECT_EQ(text(0).text, "Level complete");
    EXPECT_EQ(text(0).fontSize, 25);
    EXPECT_FALSE(dil->translated);
    EXPECT_TRUE(dil->texts.empty());
    // Language 0 is the authored text itself, so nothing is looked up and neither the records nor
    // the dictionary are filled.
    EXPECT_TRUE(Dil::dictionary.empty());
}

TEST_F(DilTest, ReplacesOneKeyEverywhereInTheText) {
    struct Case {
        const char* authored;
        const char* shown;
        bool recorded;
    };
    // Only one key is applied to each text, the longest that occurs in it, at every place where it
    // occurs. Shorter keys in the same text stay as authored.
    const Case cases[] = {
        {"Quit Quit", "Çıkış Çıkış", true},            // the same key twice
        {"Level complete: Quit", "Bölüm tamamlandı: Quit", true},  // only the longer key
        {"Level Level complete", "Level Bölüm tamamlandı", true},  // the bare "Level" too stays
        {"0:00", "0:00", false},                       // no key: untouched, not recorded
    };
    std::vector<std::pair<std::string, int>> labels;
    for (const Case& c : cases) labels.push_back({c.authored, 20});
    load(labels);
    dil->SetLang(1);

    size_t recorded = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(text(int(i)).text, cases[i].shown) << cases[i].authored;
        EXPECT_EQ(text(int(i)).fontSize, cases[i].recorded ? 18 : 20) << cases[i].authored;
        // The flag adds 0 or 1, giving three records here: "0:00" has no key, keeps its size of 20
        // and is left out of the list.
        recorded += cases[i].recorded;
    }
    ASSERT_EQ(dil->texts.size(), recorded);
    // A record keeps the authored text beside a reference to the object, which is what a later
    // switch restores from.
    EXPECT_EQ(dil->texts[0].first, "Quit Quit");
    EXPECT_EQ(dil->texts[0].text.get(), &text(0));
}

TEST_F(DilTest, SwitchingLanguagePassesThroughTheAuthoredTexts) {
    load({{"Level complete", 25}, {"Level 3", 20}, {"0:00", 20}});
    dil->SetLang(1);
    EXPECT_EQ(text(0).fontSize, 22);

    dil->SetLang(2);  // translated from the authored text, not from the Turkish
    EXPECT_EQ(text(0).text, "LEVEL COMPLETE");
    EXPECT_EQ(text(1).text, "LEVEL 3");
    EXPECT_EQ(text(0).fontSize, 24);  // 22 / 0.9 = 24.4: sizes are recomputed, not remembered
    EXPECT_EQ(text(2).text, "0:00");
    EXPECT_EQ(Database::Instance().Lang(), 2);

    // Texts come back exactly, but sizes are not compared: 25 became 22 and then 24, since each
    // step truncates.
    dil->SetLang(0);
    EXPECT_EQ(text(0).text, "Level complete");
    EXPECT_EQ(text(1).text, "Level 3");
    EXPECT_EQ(Database::Instance().Lang(), 0);
}

TEST_F(DilTest, ALanguageOutsideTheTableIsRefused) {
    load({{"Quit", 20}});
    dil->SetLang(1);
    // The table has languages 0 to 2, so 3 is the first index past the end and -1 the one just
    // below the range. A refusal must leave the text, the current language and the stored one as
    // they were.
    for (int bad : {3, -1, 99}) {
        dil->SetLang(bad);
        EXPECT_EQ(text(0).text, "Çıkış") << bad;
        EXPECT_EQ(dil->langId, 1) << bad;
        EXPECT_EQ(Database::Instance().Lang(), 1) << bad;
    }
    EXPECT_TRUE(logs.has("language 3 is not in table \"Test\" (3 languages); nothing changed"));
}

// A start stores and shows the start language whatever was stored; stored already, the texts are
// translated once, not shrunk twice.
TEST_F(DilTest, StartShowsTheStartLanguageWhetherStoredOrNot) {
    // Seven columns, counted from 0: index 6 holds "QUIT6" and a font size of 50, so 20 becomes 10
    // and 30 becomes 15.
    const std::string seven = "Quit@1@2@3@4@5@QUIT6\nfont_size@100@100@100@100@100@50\n";
    for (int stored : {0, 2, Dil::kStartLanguage}) {
        Database::Instance().Lang(stored);
        load({{"Quit", 20}, {"Quit now", 30}}, seven);
        EXPECT_EQ(text(0).text, "QUIT6") << stored;
        EXPECT_EQ(text(1).text, "QUIT6 now") << stored;
        // A second pass over the same text would shrink it again, from 10 to 5.
        EXPECT_EQ(text(0).fontSize, 10) << stored;
        EXPECT_EQ(text(1).fontSize, 15) << stored;
        EXPECT_EQ(dil->texts.size(), 2u) << stored;
        EXPECT_EQ(Database::Instance().Lang(), Dil::kStartLanguage) << stored;
        dil->SetLang(0);
        EXPECT_EQ(text(0).text, "Quit") << stored;
        // 15 / 0.5 is exactly 30, so here the way back loses nothing to truncation.
        EXPECT_EQ(text(1).fontSize, 30) << stored;
    }
}

TEST_F(DilTest, AStoredLanguageTheTableLacksShowsTheAuthoredTexts) {
    Database::Instance().Lang(7);  // e.g. chosen with a longer table of an older build
    load({{"Quit", 20}});
    EXPECT_EQ(text(0).text, "Quit");
    // The component falls back to language 0 instead of keeping an index that the table has no
    // column for.
    EXPECT_EQ(dil->langId, 0);
    EXPECT_TRUE(logs.contains("stored language 7 is not in table \"Test\""));
}

TEST_F(DilTest, AMalformedTableStopsTheStartBeforeAnythingChanges) {
    Database::Instance().Lang(1);
    // The last row has two columns where the first has three. The whole table is turned down: even
    // "Quit", whose row is well formed, stays untranslated.
    load({{"Quit", 20}}, "Quit@Çıkış@QUIT\nfont_size@90@100\nLevel@Bölüm\n");
    EXPECT_TRUE(logs.contains("şu satırın sutun sayısı farklı :3 standart:3 osatır:2"));
    EXPECT_EQ(text(0).text, "Quit");
    EXPECT_EQ(text(0).fontSize, 20);
    EXPECT_FALSE(dil->translated);
    EXPECT_EQ(Database::Instance().Lang(), 1);
}

TEST_F(DilTest, AMissingOrBadFontSizeIsLoggedAndTheFactorKept) {
    struct Case {
        const char* row;
        const char* log;
    };
    // The cases are no row at all, a letter O in place of a zero, an empty cell and a percentage
    // of 0. Each one has its own message.
    const Case cases[] = {
        {"", "HATA:no \"font_size\" row in table \"Test\""},
        {"font_size@9O@100\n", "HATA:font_size \"9O\" of language 1 is not a whole number"},
        {"font_size@@100\n", "HATA:font_size \"\" of language 1 is not a whole number"},
        {"font_size@0@100\n", "HATA:font_size 0 of language 1 is not a positive percentage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // The static dictionary and the captured log would otherwise carry over from the case
        // before, and an old message could satisfy this one.
        Dil::dictionary.clear();
        logs.clear();
        load({{"Quit", 20}}, std::string("Quit@Çıkış@QUIT\n") + c.row);
        dil->SetLang(1);
        EXPECT_TRUE(logs.has(c.log));
        // A bad font size does not hold up the translation: the text changes while its size stays
        // at 20.
        EXPECT_EQ(text(0).text, "Çıkış");
        EXPECT_EQ(text(0).fontSize, 20);
        dil->SetLang(0);
        EXPECT_EQ(text(0).fontSize, 20);
    }
}

TEST_F(DilTest, AFontSizeWithBlanksOrAPlusSignScalesTheTexts) {
    // Blanks around the number and a leading plus sign both read as 80 %, so 20 becomes 16.
    for (const char* row : {"font_size@ 80 @100\n", "font_size@+80@100\n"}) {
        SCOPED_TRACE(row);
        logs.clear();
        load({{"Quit", 20}}, std::string("Quit@Çıkış@QUIT\n") + row);
        dil->SetLang(1);
        EXPECT_FALSE(logs.contains("HATA:"));
        EXPECT_EQ(text(0).fontSize, 16);
    }
}

TEST_F(DilTest, AnUnknownTableIsReportedWithTheObjectAndField) {
    // The table is written directly because `load` ties the component to "Test", while this scene
    // asks for a name that the index lacks.
    writeTable(kTable);
    platform::Json scene = platform::Json::parse(
        R"({"objects": [{"name": "Lang", "components": [{"type": "Dil", "fields": {"csvFile": "Nope"}}]}]})");
    // The scene itself still loads; the bad table name shows up only in the log and as an empty
    // `diction`.
    ASSERT_TRUE(engine.loadSceneFromJson(scene, "Test"));
    engine.frame(1 / 60.f);
    EXPECT_TRUE(logs.contains("\"Lang\" field csvFile: "));
    EXPECT_TRUE(logs.contains("no table named \"Nope\""));
    EXPECT_TRUE(engine.find("Lang")->getComponent<Dil>()->diction.empty());
}

TEST_F(DilTest, ATextDestroyedWhileTranslatedIsSkippedOnRestore) {
    load({{"Quit", 20}, {"Level 1", 20}});
    dil->SetLang(1);
    // The record made by the first switch still refers to this object. The next switch first
    // restores the authored texts and has to pass over it; the list then holds only the surviving
    // text.
    engine.destroy(*engine.findPath("Canvas/T0"));
    dil->SetLang(2);
    EXPECT_EQ(text(1).text, "LEVEL 1");
    EXPECT_EQ(dil->texts.size(), 1u);
}

TEST_F(DilTest, TheLanguageButtonsReachSetLangByName) {
    load({{"Quit", 20}});
    // The operation is found by its name at run time, so renaming it would break this call without
    // a compile error.
    ASSERT_TRUE(platform::callOperation(*dil, "SetLang", platform::Arg(2)));
    EXPECT_EQ(text(0).text, "QUIT");
}

TEST_F(DilTest, ANewRunStartsWithAnEmptyDictionary) {
    load({{"Quit", 20}});
    dil->SetLang(1);
    ASSERT_FALSE(Dil::dictionary.empty());
    // Constructing another engine is enough to empty the static dictionary, even though the
    // fixture's own engine still exists.
    platform::Engine next;
    EXPECT_TRUE(Dil::dictionary.empty());
}

}  // namespace
