#pragma once
// Keeps a windowed game at the display's rate where presenting does not wait for it (no vsync
// from the driver, a virtual display, a minimised window): otherwise the loop would spin as fast as
// the machine allows. Where presenting does wait, it does nothing.
namespace platform::sdl {

class FramePacer {
public:
    /// `period`: seconds between the display's refreshes.
    explicit FramePacer(double period) : period_(period > 0 ? period : 1.0 / 60.0) {}

    /// Call after each present with the steady clock's seconds when the present began and ended.
    /// Returns how long to wait before starting the next frame.
    double afterPresent(double presentBegin, double presentEnd);
    /// Whether the pacer is keeping the rate (presenting was found not to wait for the display).
    bool pacing() const { return pacing_; }

private:
    static constexpr int kSample = 30;  ///< presents measured before each decision

    double period_;
    bool pacing_ = false;
    int samples_ = 0;
    double sampleStart_ = 0;  ///< end of the first present of the sample
    double presentTime_ = 0;  ///< summed time spent presenting in the sample
    double frameStart_ = 0;   ///< when the frame just presented started, while pacing
};

}  // namespace platform::sdl
