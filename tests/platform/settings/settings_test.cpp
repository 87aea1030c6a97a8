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

class TempDir {
public:
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "busgame-settings-XXXXXX").string();
        path_ = mkdtemp(tmpl.data());
    }
    ~TempDir() { fs::remove_all(path_); }
    fs::path write(const std::string& name, const std::string& text) const {
        std::ofstream(path_ / name) << text;
        return path_ / name;
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

TEST(Settings, TheShippedFileIsCompleteAndValid) {
    platform::LogCapture logs;
    platform::Engine engine;
    const BuildSettings& s = platform::buildSettings();
    EXPECT_TRUE(logs.lines().empty()) << logs.texts().front();
    for (const std::string* v : {&s.ip_service, &s.switch_service, &s.product_id, &s.video_id, &s.native_id,
                                 &s.banner_id, &s.social_page, &s.store_page})
        EXPECT_FALSE(v->empty());
    // Nothing real is contacted: services on this machine, pages on a reserved domain.
    EXPECT_EQ(s.ip_service.rfind("http://127.0.0.1", 0), 0u);
    EXPECT_EQ(s.switch_service.rfind("http://127.0.0.1", 0), 0u);
}

TEST(Settings, AnOverrideFileReplacesOnlyTheKeysItNames) {
    TempDir dir;
    platform::Engine engine;
    const std::string shippedStore = platform::buildSettings().store_page;
    auto file = dir.write("mine.json", R"({"ip_service": "http://127.0.0.1:8123", "product_id": "87654321"})");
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
        j["social_page"] = "https://www.example.com/other";
        auto file = dir.write("bad.json", j.dump());
        std::string error = platform::applySettingsOverrideFile(file);
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.key), std::string::npos) << error;
        EXPECT_NE(error.find(c.detail), std::string::npos) << error;
        EXPECT_EQ(platform::buildSettings().social_page, before.social_page) << c.json;

        std::string scenarioError = platform::applySettingsOverrides(j);
        EXPECT_NE(scenarioError.find("scenario settings"), std::string::npos) << scenarioError;
        EXPECT_NE(scenarioError.find(c.key), std::string::npos) << scenarioError;
        EXPECT_EQ(platform::buildSettings().social_page, before.social_page) << c.json;
    }
}

TEST(Settings, UnreadableFilesAreNamed) {
    TempDir dir;
    platform::Engine engine;
    auto broken = dir.write("broken.json", R"({"ip_service": )");
    auto list = dir.write("list.json", R"(["ip_service"])");
    EXPECT_NE(platform::applySettingsOverrideFile(broken).find("broken.json\": not valid JSON"), std::string::npos);
    EXPECT_NE(platform::applySettingsOverrideFile(list).find("expected an object"), std::string::npos);
    EXPECT_NE(platform::applySettingsOverrideFile(dir.path() / "absent.json").find("cannot be opened"), std::string::npos);
}

TEST(Settings, ABadShippedFileIsLoggedAndLeavesEverySettingEmpty) {
    TempDir dir;
    dir.write("settings.json", R"({"ip_service": "http://127.0.0.1:9"})");
    platform::LogCapture logs;
    platform::Engine engine(platform::EngineConfig{.assetsDir = dir.path()});
    EXPECT_TRUE(platform::buildSettings().ip_service.empty());
    EXPECT_TRUE(logs.contains("key \"switch_service\" is missing")) << (logs.texts().empty() ? "" : logs.texts()[0]);
}

}  // namespace
