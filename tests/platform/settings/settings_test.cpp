// The build settings: the shipped file, an override file, overrides from a scenario.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/settings.h"

namespace fs = std::filesystem;
using platform::BuildSettings;
using Json = nlohmann::json;

namespace {

// A private folder for one test, removed with everything in it when the object goes out of scope.
// Paths returned by write() are therefore good only while the TempDir lives, and tests declare it
// before whatever uses its files.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer; the
        // string holds the template until the final name is copied into path_.
        std::string tmpl = (fs::temp_directory_path() / "busgame-settings-XXXXXX").string();
        path_ = mkdtemp(tmpl.data());
    }
    ~TempDir() { fs::remove_all(path_); }
    fs::path write(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the path is handed back. Writing the same name again replaces the earlier
        // content.
        std::ofstream(path_ / name) << text;
        return path_ / name;
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

TEST(Settings, TheShippedFileIsCompleteAndValid) {
    // Declared before the engine so that it also catches lines logged while the engine starts.
    platform::LogCapture logs;
    platform::Engine engine;
    const BuildSettings& s = platform::buildSettings();
    // The message after << is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(logs.lines().empty()) << logs.texts().front();
    for (const std::string* v : {&s.ip_service, &s.switch_service, &s.product_id, &s.video_id, &s.native_id,
                                 &s.banner_id, &s.social_page, &s.store_page})
        EXPECT_FALSE(v->empty());
    // Nothing real is contacted: services on this machine, pages on a reserved domain.
    EXPECT_EQ(s.ip_service.rfind("http://127.0.0.1", 0), 0u);
    // With position 0, rfind can match only at the very start, so a result of 0 means "begins
    // with"; a match further in would give npos.
    EXPECT_EQ(s.switch_service.rfind("http://127.0.0.1", 0), 0u);
}

TEST(Settings, AnOverrideFileReplacesOnlyTheKeysItNames) {
    TempDir dir;
    platform::Engine engine;
    // A copy, not a reference, because the override below changes the settings it is read from.
    const std::string shippedStore = platform::buildSettings().store_page;
    auto file = dir.write("mine.json", R"({"ip_service": "http://127.0.0.1:8123", "product_id": "87654321"})");
    // An empty string means the overrides were applied; otherwise the returned text is the error.
    ASSERT_EQ(platform::applySettingsOverrideFile(file), "");
    EXPECT_EQ(platform::buildSettings().ip_service, "http://127.0.0.1:8123");
    EXPECT_EQ(platform::buildSettings().product_id, "87654321");
    EXPECT_EQ(platform::buildSettings().store_page, shippedStore);
}

TEST(Settings, BadValuesAreRefusedWholeNamingTheFileAndKey) {
    struct Case {
        const char* json;
        const char* key;     ///< named in the error
        const char* detail;  ///< also in the error
    };
    // Each entry breaks one rule. "1234567" is a digit short, "1234567a" has eight characters but
    // one is a letter, and 12345678 has the right digits but is a number. The video_id has 32
    // characters, some of them uppercase. A misspelled key is an error too, not something to skip.
    const Case cases[] = {
        {R"({"product_id": "1234567"})", "\"product_id\"", "8 decimal digits"},
        {R"({"product_id": "1234567a"})", "\"product_id\"", "8 decimal digits"},
        {R"({"product_id": 12345678})", "\"product_id\"", "expected a string"},
        {R"({"ip_service": "ftp://127.0.0.1"})", "\"ip_service\"", "http:// or https://"},
        {R"({"switch_service": "http://127.0.0.1/a b"})", "\"switch_service\"", "without spaces"},
        {R"({"store_page": "mailto:someone@example.com"})", "\"store_page\"", "http:// or https://"},
        {R"({"video_id": "0123456789ABCDEF0123456789abcdef"})", "\"video_id\"", "32 lowercase hexadecimal"},
        {R"({"banner_id": "0123"})", "\"banner_id\"", "32 lowercase hexadecimal"},
        {R"({"ip_servce": "http://127.0.0.1"})", "\"ip_servce\"", "unknown key"},
    };
    TempDir dir;
    platform::Engine engine;
    const BuildSettings before = platform::buildSettings();
    for (const Case& c : cases) {
        // a good key first: nothing of a refused file is applied
        Json j = Json::parse(c.json);
        // Json keeps object keys sorted, so social_page is written before store_page,
        // switch_service and video_id but after banner_id, ip_service and product_id. The
        // unchanged value is thus checked with the good key on either side of the bad one.
        j["social_page"] = "https://www.example.com/other";
        auto file = dir.write("bad.json", j.dump());
        std::string error = platform::applySettingsOverrideFile(file);
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.key), std::string::npos) << error;
        EXPECT_NE(error.find(c.detail), std::string::npos) << error;
        EXPECT_EQ(platform::buildSettings().social_page, before.social_page) << c.json;

        // The same object without a file: the error must still name the key, with "scenario
        // settings" where the path would be.
        std::string scenarioError = platform::applySettingsOverrides(j);
        EXPECT_NE(scenarioError.find("scenario settings"), std::string::npos) << scenarioError;
        EXPECT_NE(scenarioError.find(c.key), std::string::npos) << scenarioError;
        EXPECT_EQ(platform::buildSettings().social_page, before.social_page) << c.json;
    }
}

TEST(Settings, UnreadableFilesAreNamed) {
    TempDir dir;
    platform::Engine engine;
    // Two different failures: this text stops before its value and cannot be parsed, while the
    // list below is valid JSON of the wrong top-level type.
    auto broken = dir.write("broken.json", R"({"ip_service": )");
    auto list = dir.write("list.json", R"(["ip_service"])");
    EXPECT_NE(platform::applySettingsOverrideFile(broken).find("broken.json\": not valid JSON"), std::string::npos);
    EXPECT_NE(platform::applySettingsOverrideFile(list).find("expected an object"), std::string::npos);
    EXPECT_NE(platform::applySettingsOverrideFile(dir.path() / "absent.json").find("cannot be opened"), std::string::npos);
}

// Files made to hurt: each is refused by name with a short message, and nothing changes.
TEST(Settings, HostileFilesAreRefusedWithAShortMessage) {
    TempDir dir;
    platform::Engine engine;
    const BuildSettings before = platform::buildSettings();
    // Well-formed JSON of 200000 bytes, so its depth is the reason for refusal, not its syntax or
    // size.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    std::string wide = "{\"ip_service\": [";
    for (int i = 0; i < 100000; ++i) wide += std::to_string(i) + ",";
    // The loop leaves a comma after the last number; turning it into the closing bracket keeps the
    // JSON valid. The whole text is about 589 kB, below the 1 MiB limit, so it gets as far as the
    // type check.
    wide.back() = ']';
    wide += "}";
    // The files are written while this array is built. The 150 brackets of deep-value.json stay
    // under the 200-level limit, so the type check answers instead. In overflow.json the number
    // takes bytes 16 to 20, hence "byte 20". /dev/zero has no end, so reading must stop at the
    // limit.
    const struct {
        fs::path file;
        const char* error;
    } cases[] = {
        {dir.write("deep.json", deep), "deep.json\": not valid JSON (nests deeper than 200 levels)"},
        {dir.write("deep-value.json", "{\"ip_service\": " + std::string(150, '[') + std::string(150, ']') + "}"),
         "deep-value.json\": key \"ip_service\": expected a string, got [[[[[[[[[...]]]]]]]]]"},
        {dir.write("wide.json", wide), "wide.json\": key \"ip_service\": expected a string, got [0,1,2,3,"},
        {dir.write("long-key.json", "{\"" + std::string(100000, 'k') + "\": 1}"), "long-key.json\": unknown key \"kkkk"},
        {dir.write("overflow.json", R"({"ip_service": 1e400})"), "overflow.json\": not valid JSON (byte 20: number overflow parsing '1e400')"},
        {"/dev/zero", "\"/dev/zero\": is larger than 1 MiB"},
    };
    for (const auto& c : cases) {
        const std::string error = platform::applySettingsOverrideFile(c.file);
        EXPECT_NE(error.find(c.error), std::string::npos) << error.substr(0, 300);
        // Inputs run to hundreds of kilobytes, so this fails if a key or value is quoted in full.
        EXPECT_LT(error.size(), 500u);
        EXPECT_EQ(platform::buildSettings().ip_service, before.ip_service);
    }
}

TEST(Settings, ABadShippedFileIsLoggedAndLeavesEverySettingEmpty) {
    TempDir dir;
    // The one key given is valid, yet it must not survive: a shipped file lacking other keys is
    // refused as a whole.
    dir.write("settings.json", R"({"ip_service": "http://127.0.0.1:9"})");
    platform::LogCapture logs;
    platform::Engine engine(platform::EngineConfig{.assetsDir = dir.path()});
    EXPECT_TRUE(platform::buildSettings().ip_service.empty());
    // Unlike the first test, this can fail with nothing logged, so the message checks for an empty
    // list before indexing it.
    EXPECT_TRUE(logs.contains("key \"switch_service\" is missing")) << (logs.texts().empty() ? "" : logs.texts()[0]);
}

}  // namespace
