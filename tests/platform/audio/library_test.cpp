/*
 * Exercises the reading of a sound list into a library of clips. The cases build a real folder on
 * disk, load its list and compare the clips kept with the lines logged, since a bad entry costs
 * just itself and a reason in the log. The log capture has to exist before the load whose lines it
 * checks. Further cases go through the audio service, where a list read ahead competes with one
 * set by hand, and through the sounds shipped with the game.
 */
#include <gtest/gtest.h>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "sound_folder.h"

using namespace platform;

namespace {

TEST(SoundLibrary, LoadsGoodEntriesAndSkipsEachBadOneWithItsReason) {
    audiotest::SoundFolder folder("bg_audio_lib");
    // Four bytes hold the RIFF tag and nothing after it, so the file can be read but its header is
    // refused.
    folder.write("broken.wav", {'R', 'I', 'F', 'F'});
    // A real file one level above the sounds folder: "escape" must be refused for its path, not
    // because nothing is there.
    std::ofstream(folder.assets() / "outside.wav") << "x";
    // Replaces the list the folder wrote for itself. short.wav and tick.wav stay on disk but are
    // no longer listed, which is why a single clip is expected below.
    folder.index(R"({"sounds": {
        "tone": "tone.wav", "escape": "../outside.wav", "nested": "sub/tone.wav", "absolute": "/etc/passwd",
        "missing": "missing.wav", "broken": "broken.wav", "number": 7}})");
    LogCapture logs;
    auto lib = SoundLibrary::load(folder.sounds());
    ASSERT_EQ(lib.clips().size(), 1u);
    const SoundClip* tone = lib.find("tone");
    ASSERT_NE(tone, nullptr);
    EXPECT_FLOAT_EQ(tone->seconds, 1.f);
    EXPECT_EQ(tone->file, folder.sounds() / "tone.wav");
    EXPECT_EQ(lib.find("escape"), nullptr);
    EXPECT_EQ(lib.find("../outside.wav"), nullptr) << "a requested name is never a path";

    const std::string list = "sound list \"sounds/index.json\", sound ";
    EXPECT_TRUE(logs.has(list + "\"escape\": \"../outside.wav\" is not a plain file name of the sounds folder"));
    EXPECT_TRUE(logs.has(list + "\"nested\": \"sub/tone.wav\" is not a plain file name of the sounds folder"));
    EXPECT_TRUE(logs.has(list + "\"absolute\": \"/etc/passwd\" is not a plain file name of the sounds folder"));
    EXPECT_TRUE(logs.has(list + "\"number\": expected a file name, got 7"));
    EXPECT_TRUE(logs.has("sound file \"sounds/broken.wav\" (sound \"broken\") is broken: not a RIFF/WAVE file"));
    // Matched up to the bracket, because the system's own reason follows it.
    EXPECT_TRUE(logs.contains("sound file \"sounds/missing.wav\" (sound \"missing\") cannot be read ("));
    // One line for each of the six bad entries and none for "tone", so an extra or repeated
    // message fails here.
    EXPECT_EQ(logs.lines().size(), 6u);
}

// A sound whose value nests 100,000 deep: refused while it is read, never printed whole.
const std::string kDeepList = "{\"sounds\": {\"deep\": " + std::string(100000, '[') + std::string(100000, ']') + "}}";

TEST(SoundLibrary, UnreadableListGivesNoSounds) {
    const struct {
        const char* name;
        const char* index;  ///< nullptr: no index file
        const char* log;
    } cases[] = {
        {"missing", nullptr, "sound list \"sounds/index.json\": cannot be opened (No such file or directory); no sounds"},
        {"not_json", "{\"sounds\": ", "sound list \"sounds/index.json\": not valid JSON (line 1, column "},
        {"no_sounds_object", R"({"sound": {}})", "sound list \"sounds/index.json\" has no \"sounds\" object: no sounds"},
        {"deep", kDeepList.c_str(), "sound list \"sounds/index.json\": not valid JSON (nests deeper than 200 levels); no sounds"},
    };
    for (const auto& c : cases) {
        // The path depends on prefix and process id, so each round reuses the same one; the
        // previous folder is removed at the end of its round.
        audiotest::SoundFolder folder("bg_audio_list");
        if (c.index) folder.index(c.index);
        else std::filesystem::remove(folder.sounds() / "index.json");
        // Made anew for each case, so a line from an earlier case cannot satisfy this one.
        LogCapture logs;
        EXPECT_TRUE(SoundLibrary::load(folder.sounds()).clips().empty()) << c.name;
        EXPECT_TRUE(logs.contains(c.log)) << c.name;
    }
}

// Read on a worker ahead of the first use: the same list, and its log lines, as a read on first
// use; a list set meanwhile wins over it.
TEST(SoundLibrary, AListReadAheadIsTheOneTheServiceUses) {
    audiotest::SoundFolder folder("bg_audio_ahead");
    folder.index(R"({"sounds": {"tone": "tone.wav", "missing": "missing.wav"}})");
    LogCapture logs;
    {
        Engine engine;
        AudioService& service = engine.ensureService<AudioService>();
        service.prepareLibrary(folder.sounds());
        // Asked for straight after the read was started, so the answer must be right whether or
        // not the worker has finished.
        ASSERT_EQ(service.library().clips().size(), 1u);
        EXPECT_EQ(service.library().find("tone")->file, folder.sounds() / "tone.wav") << "not the engine's own assets";
        EXPECT_TRUE(logs.contains("sound file \"sounds/missing.wav\" (sound \"missing\") cannot be read ("));
    }
    {
        Engine engine;
        AudioService& service = engine.ensureService<AudioService>();
        service.prepareLibrary(folder.sounds());
        // Set before the first call of library(). The folder's list would give one clip, so an
        // empty library shows that the set one won.
        service.setLibrary(SoundLibrary{});
        EXPECT_TRUE(service.library().clips().empty());
    }
}

TEST(SoundLibrary, ShippedSoundsAllLoad) {
    LogCapture logs;
    auto lib = SoundLibrary::load(std::filesystem::path(BUSGAME_ASSETS_DIR) / "sounds");
    // front() runs just when the check fails, as the streamed message is not evaluated otherwise;
    // with no lines logged it is never reached.
    EXPECT_TRUE(logs.lines().empty()) << logs.lines().front().text;
    for (const char* name : {"sensor_far", "sensor_mid", "sensor_near", "horn", "click"}) {
        const SoundClip* c = lib.find(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_GT(c->seconds, 0.f) << name;
        EXPECT_LT(c->seconds, 1.f) << name << ": keep the shipped clips short";
    }
}

}  // namespace
