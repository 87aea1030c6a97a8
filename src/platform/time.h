#pragma once
// The game clock. Game time is scaled by the global time scale (0 freezes it); unscaled time runs on.
// Reached through Time:: (the current engine's clock) from any component.

namespace platform {

struct Clock {
    static constexpr float kFixedDeltaTime = 0.02f;  ///< s of game time per physics step

    double time = 0;                 ///< s of game time since the engine started
    double unscaledTime = 0;         ///< s of real (frame) time since the engine started
    float deltaTime = 0;             ///< s of game time of the current frame (fixed step inside fixedUpdate)
    float unscaledDeltaTime = 0;     ///< s of real time of the current frame
    float timeScale = 1;             ///< 0 pauses game time
    double fixedTime = 0;            ///< game time of the last physics step
    float maximumDeltaTime = 0.1f;   ///< s of game time at most simulated in one frame (a stall counts this much)
    long frameCount = 0;
    bool inFixedStep = false;
    double fixedAccumulator = 0;
};

namespace Time {
float time();
double timeDouble();
float deltaTime();
float unscaledDeltaTime();
float unscaledTime();
float fixedDeltaTime();
float timeScale();
void setTimeScale(float scale);
long frameCount();
}  // namespace Time

}  // namespace platform
