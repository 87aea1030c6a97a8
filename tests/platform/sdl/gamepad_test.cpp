// A game controller's events become the gamepad controls and keys of the input service.
#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/sdl/gamepad.h"

namespace {

using platform::sdl::Gamepads;

TEST(Gamepad, SticksHaveADeadZoneAndTriggersAFullRange) {
    EXPECT_EQ(Gamepads::stick(0), 0.f);
    EXPECT_EQ(Gamepads::stick(3000), 0.f) << "a stick resting a little off centre steers nothing";
    EXPECT_FLOAT_EQ(Gamepads::stick(32767), 1.f);
    // The negative side has one step more than the positive one. Dividing -32768 by 32767 would
    // give slightly less than -1, so the result has to end exactly at the limit.
    EXPECT_FLOAT_EQ(Gamepads::stick(-32768), -1.f);
    // 16384 is half of the full range. What lies beyond the dead zone is stretched over 0 to 1, so
    // steering starts from 0 at the zone's edge instead of jumping.
    EXPECT_NEAR(Gamepads::stick(16384), (0.5f - Gamepads::kStickDeadZone) / (1.f - Gamepads::kStickDeadZone), 1e-3f);
    EXPECT_EQ(Gamepads::trigger(0), 0.f);
    EXPECT_FLOAT_EQ(Gamepads::trigger(32767), 1.f);
}

TEST(Gamepad, EventsOfAControllerNotOpenedChangeNothingAndButtonsAreKeys) {
    platform::Engine engine;
    platform::Input& input = platform::Input::get();
    Gamepads pads;
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.which = 42;  // never added
    axis.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    axis.caxis.value = 32767;
    // The event counts as handled although it changes nothing: the result tells whose kind of
    // event it is, not whether it had an effect.
    EXPECT_TRUE(pads.handle(engine, axis));
    EXPECT_EQ(input.vehicleControls().throttle, 0.f);

    SDL_Event start{};
    start.type = SDL_CONTROLLERBUTTONDOWN;
    start.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    EXPECT_TRUE(pads.handle(engine, start));
    // The key press is read after a frame has run, not straight after the event is handled.
    engine.frame(1.f / 60.f);
    EXPECT_TRUE(input.getKeyDown(platform::Key::Escape)) << "Start pauses as Esc does";

    SDL_Event other{};
    other.type = SDL_KEYDOWN;
    EXPECT_FALSE(pads.handle(engine, other));
}

}  // namespace
