/*
 * Pushes made-up SDL events into a real hidden window and checks what the UI, the input service,
 * the app and the store make of them. Events wait in SDL's queue until the next `engine.frame()`.
 * Taps take effect in that same frame, while keys and mouse movement can be read only one frame
 * later, so those tests run two. The video driver is chosen through an environment variable shared
 * by the whole process, so each test sets it before opening its window. Another group picks
 * drivers that cannot give a window and checks that the game runs on without one.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/sdl/test_window.h"
#include "platform/ui.h"
#include "support/recording_store.h"

using namespace platform;

namespace {

// `name` becomes part of the test's name, where only letters, digits and underscores may stand, so
// it is kept apart from `driver`, which may hold dashes.
struct DriverCase {
    const char* name;
    const char* driver;
};

class NoDisplay : public ::testing::TestWithParam<DriverCase> {};

TEST_P(NoDisplay, GivesNoWindowALogLineAndAGameThatGoesOn) {
    setenv("SDL_VIDEODRIVER", GetParam().driver, 1);
    Engine engine;
    LogCapture logs;
    EXPECT_EQ(openWindow(engine, {}), nullptr);
    // Exactly one line, so a failure is neither silent nor reported twice. The assertion also
    // guards the reads of the first line below.
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_EQ(logs.lines()[0].tag, "Window");
    // `rfind` with position 0 can match only at the start, so this means "begins with".
    EXPECT_EQ(logs.lines()[0].text.rfind("no window (", 0), 0u) << logs.lines()[0].text;
    EXPECT_EQ(engine.service<Window>(), nullptr);
    // Frames have to run with no window service present.
    engine.runFrames(3);
}

// "dummy" has no GL; an unknown driver name fails in SDL's start-up.
INSTANTIATE_TEST_SUITE_P(Drivers, NoDisplay,
                         ::testing::Values(DriverCase{"no_gl", "dummy"}, DriverCase{"unknown_driver", "no-such-driver"}),
                         [](const auto& info) { return std::string(info.param.name); });

// SDL copies the event into its queue, so passing a local one is fine. The result is 1 only when
// it was queued; 0 would mean that a filter dropped it.
void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

// The position is in window pixels with y running down. `which` names the mouse, and a special
// value marks events made from touches.
SDL_Event mouseButton(bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Finger positions are fractions of the window: (0.25, 0.75) in a 200 x 100 window is the pixel
// (50, 75).
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(bool down, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}

// A 200 x 100 window; the "Play" button covers its lower-left quarter.
const char* kMenu = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas", "fields": {"referenceResolution": [200, 100]}}], "children": [
    {"name": "Play", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "offsetMin": [0, 0], "offsetMax": [100, 50]}},
        {"type": "Image"}, {"type": "Button"}]}]}]})";

class WindowEvents : public ::testing::Test {
protected:
    // The scene below names its components by type, so the types are registered before any test
    // loads it.
    void SetUp() override { registerUiTypes(); }
    int taps = 0;
    void loadMenu(Engine& engine) {
        ASSERT_TRUE(engine.loadSceneFromJson(Json::parse(kMenu), "Menu"));
        // The listener holds the fixture, which outlives it: each test's engine is a local of the
        // test body and is gone before the fixture is.
        engine.find("Play")->getComponent<Button>()->onClick.addListener([this] { ++taps; });
    }
};

TEST_F(WindowEvents, MouseAndFingersPressButtonsWhereThePlayerSeesThem) {
    Engine engine;
    OPEN_TEST_WINDOW_OR_SKIP(engine, 200, 100);
    loadMenu(engine);
    EXPECT_EQ(window->drawableSize(), (Vec2{200, 100}));

    // Window y runs down: (50, 75) is in the lower-left quarter, (50, 25) in the upper-left.
    push(mouseButton(true, 50, 75));
    push(mouseButton(false, 50, 75));
    // Press and release are both waiting when the frame starts, and still have to count as a tap.
    engine.frame(1.f / 60.f);
    EXPECT_EQ(taps, 1);
    push(mouseButton(true, 50, 25));
    push(mouseButton(false, 50, 25));
    engine.frame(1.f / 60.f);
    EXPECT_EQ(taps, 1) << "above the button";

    // A finger taps; a second finger elsewhere neither taps nor cancels the first one's press.
    push(finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f));
    push(finger(SDL_FINGERDOWN, 8, 0.75f, 0.25f));
    engine.frame(1.f / 60.f);
    // The first finger down is pointer 0, whatever id SDL gave it; the second finger must not take
    // its press away.
    EXPECT_EQ(uiInput().pressed(0), engine.find("Play"));
    push(finger(SDL_FINGERUP, 8, 0.75f, 0.25f));
    push(finger(SDL_FINGERUP, 7, 0.25f, 0.75f));
    engine.frame(1.f / 60.f);
    EXPECT_EQ(taps, 2);

    // Mouse events the system makes up from touches are not a second tap.
    push(mouseButton(true, 50, 75, SDL_TOUCH_MOUSEID));
    push(mouseButton(false, 50, 75, SDL_TOUCH_MOUSEID));
    engine.frame(1.f / 60.f);
    EXPECT_EQ(taps, 2);
}

TEST_F(WindowEvents, AFingerDraggingAControlMovesItsPointerNotTheCamera) {
    Engine engine;
    OPEN_TEST_WINDOW_OR_SKIP(engine, 200, 100);
    loadMenu(engine);
    push(finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f));  // on "Play": window (50, 75), screen (50, 25)
    // Ends at x = 0.6 * 200 = 120, past the button's right edge at 100. The pointer keeps
    // following the finger after it has left the control.
    SDL_Event drag = finger(SDL_FINGERMOTION, 7, 0.6f, 0.75f);
    drag.tfinger.dx = 0.35f;
    push(drag);
    engine.frame(1.f / 60.f);
    ASSERT_TRUE(uiInput().pointerPosition(0).has_value());
    EXPECT_NEAR(uiInput().pointerPosition(0)->x, 120.f, 1e-3f);
    EXPECT_NEAR(uiInput().pointerPosition(0)->y, 25.f, 1e-3f);
    // Movement can be read only in the frame after its events, so the axis is checked after a
    // second frame; earlier it would be 0 in any case.
    engine.frame(1.f / 60.f);
    EXPECT_EQ(Input::get().getAxis("Mouse X"), 0.f) << "the drag belonged to the control";
    push(finger(SDL_FINGERUP, 7, 0.6f, 0.75f));
    engine.frame(1.f / 60.f);
    EXPECT_FALSE(uiInput().pointerPosition(0).has_value());
}

TEST_F(WindowEvents, KeysAndMovementReachTheInputInTheNextFrame) {
    Engine engine;
    OPEN_TEST_WINDOW_OR_SKIP(engine, 200, 100);
    Input& input = Input::get();

    push(key(true, SDL_SCANCODE_W));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.xrel = 30;
    motion.motion.yrel = -10;  // the mouse went up
    push(motion);
    engine.frame(1.f / 60.f);  // the events arrive during this frame
    // The event came in too late for this frame's key state; it counts from the next one.
    EXPECT_FALSE(input.getKeyDown(Key::W));
    engine.frame(1.f / 60.f);
    EXPECT_TRUE(input.getKeyDown(Key::W));
    EXPECT_GT(input.vehicleControls().throttle, 0.f);
    // Thirty pixels give 3, a tenth per pixel. Vertically the sign turns round, so moving up by 10
    // gives +1.
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 3.f);
    EXPECT_FLOAT_EQ(input.getAxis("Mouse Y"), 1.f);

    push(key(true, SDL_SCANCODE_W, true));  // the system's key repeat
    // Repeat, release and another key arrive in a single frame. The repeat must not show as a new
    // press of W, nor hide its release.
    push(key(false, SDL_SCANCODE_W));
    push(key(true, SDL_SCANCODE_Q));
    engine.frame(1.f / 60.f);
    engine.frame(1.f / 60.f);
    EXPECT_TRUE(input.getKeyUp(Key::W));
    EXPECT_FALSE(input.getKeyDown(Key::W));
    EXPECT_TRUE(input.getKeyDown(Key::Q));
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 0.f) << "movement counts in one frame only";
}

TEST_F(WindowEvents, AResizedWindowLaysTheUiOutForItsNewSize) {
    Engine engine;
    OPEN_TEST_WINDOW_OR_SKIP(engine, 200, 100);
    loadMenu(engine);
    // Opening the window made its GL context current, which is how the test gets at the SDL window
    // to resize it.
    SDL_Window* sdlWindow = SDL_GL_GetCurrentWindow();
    ASSERT_NE(sdlWindow, nullptr);
    SDL_SetWindowSize(sdlWindow, 400, 200);
    engine.frame(1.f / 60.f);
    if (window->drawableSize() != Vec2{400, 200}) GTEST_SKIP() << "this video driver does not resize windows";
    EXPECT_EQ(uiInput().screenSize(), (Vec2{400, 200}));
    // The button still covers the lower-left quarter: (150, 120) is inside it only at the new size.
    push(mouseButton(true, 150, 120));
    // At 400 x 200 the button covers x 0 to 200 and the lower 100 rows; window y 120 is 80 above
    // the bottom, so it hits.
    push(mouseButton(false, 150, 120));
    engine.frame(1.f / 60.f);
    EXPECT_EQ(taps, 1);
}

TEST_F(WindowEvents, ClosingQuitsAndGoingToTheBackgroundFlushesTheStore) {
    Engine engine;
    testing_support::RecordingStore& counted = testing_support::useRecordingStore(engine);
    OPEN_TEST_WINDOW_OR_SKIP(engine, 200, 100);

    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    push(background);
    engine.frame(1.f / 60.f);
    // Going to the background saves once and does not end the game; only the close event below
    // asks to quit.
    EXPECT_EQ(counted.flushes, 1);
    EXPECT_FALSE(engine.app().quitRequested());

    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    push(close);
    engine.frame(1.f / 60.f);
    EXPECT_TRUE(engine.app().quitRequested());
}

}  // namespace
