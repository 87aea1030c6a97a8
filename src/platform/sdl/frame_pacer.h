#pragma once
// Keeps a windowed game at the display's rate, or at a lower cap the player chose (30 fps saves a
// phone's battery), whatever the driver does with presents: where presenting waits for the
// display the wait comes out at nothing; where it does not (no vsync, a virtual display, the
// software renderer, a minimised window) the loop would otherwise spin as fast as the machine
// allows and burn its cores.
namespace platform::sdl {

class FramePacer {
public:
    /// `displayPeriod`: seconds between the display's refreshes.
    explicit FramePacer(double displayPeriod) : display_(displayPeriod > 0 ? displayPeriod : 1.0 / 60.0) { setCap(0); }

    /// At most `fps` frames a second; 0 (or a cap above the display's rate): the display's rate.
    void setCap(int fps);
    /// Seconds from one frame's start to the next.
    double period() const { return period_; }

    /// Call after each present with the steady clock's seconds when it ended. Returns how long to
    /// wait before starting the next frame. After a slow frame the next starts at once, without
    /// quick frames to catch up.
    double afterPresent(double presentEnd);

private:
    /// A hair under a period, so that a display a little faster than its nominal rate, whose
    /// presents already wait, is never made to miss a refresh.
    static constexpr double kEarly = 0.995;

    double display_;
    double period_ = 0;
    bool started_ = false;
    double frameStart_ = 0;  ///< when the frame just presented started
};

}  // namespace platform::sdl
