/*
 * Feeds keys, axis values and vehicle controls to the input service between frames and checks what
 * is read back. A watcher component turns each update into a short string, so a run of frames can
 * be compared as one list. Key events and axis deltas count from the next frame on, so these tests
 * feed first, run a frame and then read. Vehicle controls can also be read without a frame in
 * between.
 */
#include <gtest/gtest.h>

#include "platform/input.h"

namespace {

using namespace platform;

/// Records what a component sees of a key in each update.
struct KeyWatcher : Component {
    // One entry per update, with its parts in the fixed order down, held, up, or "-" when nothing
    // is read; the last space is cut off.
    std::vector<std::string> seen;
    void update() override {
        const Input& in = Input::get();
        std::string s;
        if (in.getKeyDown(Key::Q)) s += "down ";
        if (in.getKey(Key::Q)) s += "held ";
        if (in.getKeyUp(Key::Q)) s += "up ";
        seen.push_back(s.empty() ? "-" : s.substr(0, s.size() - 1));
    }
};

class InputTest : public ::testing::Test {
protected:
    Engine engine;
    Input& input = Input::get();
    // Needs the engine, so it must stay below it. Being created here also makes it update before
    // components a test adds.
    KeyWatcher& watcher = *engine.createObject("W").addComponent<KeyWatcher>();
};

TEST_F(InputTest, KeyDownReadsInExactlyTheFrameAfterThePress) {
    engine.frame(1 / 60.f);
    input.pressKey(Key::Q);
    engine.runFrames(2);
    input.pressKey(Key::Q);  // repeat while held: no new press
    engine.frame(1 / 60.f);
    input.releaseKey(Key::Q);
    engine.runFrames(2);
    // By frame: nothing; pressed; held; held through the repeat; released; nothing.
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"-", "down held", "held", "held", "up", "-"}));
}

TEST_F(InputTest, APressFedDuringAFrameCountsInTheNextOne) {
    struct Presser : Component {
        int frames = 0;
        void update() override {
            // Presses in its first update only, after the watcher has run in that frame.
            if (frames++ == 0) Input::get().pressKey(Key::Q);
        }
    };
    engine.createObject("P").addComponent<Presser>();
    engine.runFrames(3);
    EXPECT_EQ(watcher.seen[0], "-") << "the watcher ran before the press in that frame";
    EXPECT_EQ(watcher.seen[1], "down held");
    EXPECT_EQ(watcher.seen[2], "held");
}

TEST_F(InputTest, ATapBetweenFramesIsStillSeenOnce) {
    input.pressKey(Key::Q);
    input.releaseKey(Key::Q);
    engine.runFrames(2);
    // The key is already up when the frame starts, yet it reads as held for that one frame, so
    // code that polls getKey does not miss a quick tap.
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"down held up", "-"}));
}

TEST_F(InputTest, AxisDeltasLastOneFrameAndValuesStay) {
    // Deltas add up until the frame takes them, 0.5 + 0.25 = 0.75, and are then cleared; a set
    // value such as -2 stays. An axis never fed reads 0.
    input.addAxisDelta("Mouse X", 0.5f);
    input.addAxisDelta("Mouse X", 0.25f);
    input.setAxis("Mouse Y", -2.f);
    EXPECT_EQ(input.getAxis("Mouse X"), 0.f) << "not before the frame";
    engine.frame(1 / 60.f);
    EXPECT_EQ(input.getAxis("Mouse X"), 0.75f);
    EXPECT_EQ(input.getAxis("Mouse Y"), -2.f);
    engine.frame(1 / 60.f);
    EXPECT_EQ(input.getAxis("Mouse X"), 0.f);
    EXPECT_EQ(input.getAxis("Mouse Y"), -2.f);
    EXPECT_EQ(input.getAxis("Unknown"), 0.f);
}

TEST_F(InputTest, KeyboardDrivesArrowsAndWasdSpaceHandbrakeAndScriptsOverride) {
    // Up or W sets the first number, Down or S the second, and Space the fourth. The third is -1
    // for left and 1 for right, so both together cancel to 0.
    struct Case {
        std::vector<Key> keys;
        VehicleControls expected;
    } cases[] = {
        {{Key::Up}, {1, 0, 0, 0}},
        {{Key::W, Key::D}, {1, 0, 1, 0}},
        {{Key::Down, Key::A}, {0, 1, -1, 0}},
        {{Key::Left, Key::Right}, {0, 0, 0, 0}},
        {{Key::S, Key::Space}, {0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        for (Key k : c.keys) input.pressKey(k);
        engine.frame(1 / 60.f);
        EXPECT_EQ(input.vehicleControls(), c.expected) << keyName(c.keys[0]);
        // Without this, keys of one case would still be held in the next and add to its result.
        input.releaseAllKeys();
        engine.frame(1 / 60.f);
    }
    input.pressKey(Key::Up);
    // Setting controls also switches the source to Script, so the held Up key no longer counts:
    // throttle reads 0.5. 2 is clamped to 1 and -3 to -1. Once the source is the keyboard again,
    // the key still held gives 1.
    input.setVehicleControls({0.5f, 2.f, -3.f, 0.f});
    EXPECT_EQ(input.controlSource(), ControlSource::Script);
    EXPECT_EQ(input.vehicleControls(), (VehicleControls{0.5f, 1.f, -1.f, 0.f})) << "clamped, keyboard ignored";
    input.setControlSource(ControlSource::Keyboard);
    EXPECT_EQ(input.vehicleControls().throttle, 1.f);
}

TEST(Keys, NamesRoundTripAndAcceptScenarioSpelling) {
    // Starts at 1, leaving out the value 0, and stops before Count, so a key added without a
    // matching name in both directions fails here.
    for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
        Key k = static_cast<Key>(i);
        EXPECT_EQ(keyFromName(keyName(k)), k) << keyName(k);
    }
    // Case is ignored, "1" and "Enter" are accepted as other spellings, and an unknown name gives
    // nullopt, not some default key.
    EXPECT_EQ(keyFromName("UP"), Key::Up);
    EXPECT_EQ(keyFromName("q"), Key::Q);
    EXPECT_EQ(keyFromName("space"), Key::Space);
    EXPECT_EQ(keyFromName("1"), Key::Alpha1);
    EXPECT_EQ(keyFromName("Enter"), Key::Return);
    EXPECT_EQ(keyFromName("Hyper"), std::nullopt);
}

}  // namespace
