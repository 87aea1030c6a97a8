// The clock facade, the shared random generator and the application.
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include "platform/engine.h"
#include "platform/log.h"

// The child started by openURL gets this environment, so the browser sees the same variables as
// the game. POSIX leaves the declaration to the program.
extern char** environ;

namespace platform {

namespace Time {
// During a fixed step this reads the fixed clock, so code called from there sees steps of even
// length. The narrowing to float costs resolution as time grows: from 262144 s (2^18) neighbouring
// values lie 1/32 s apart, where timeDouble() stays fine.
float time() {
    const Clock& c = Engine::current().clock();
    return static_cast<float>(c.inFixedStep ? c.fixedTime : c.time);
}
double timeDouble() {
    const Clock& c = Engine::current().clock();
    return c.inFixedStep ? c.fixedTime : c.time;
}
float deltaTime() {
    const Clock& c = Engine::current().clock();
    return c.inFixedStep ? Clock::kFixedDeltaTime : c.deltaTime;
}
float unscaledDeltaTime() { return Engine::current().clock().unscaledDeltaTime; }
float unscaledTime() { return static_cast<float>(Engine::current().clock().unscaledTime); }
float fixedDeltaTime() { return Clock::kFixedDeltaTime; }
float timeScale() { return Engine::current().clock().timeScale; }
void setTimeScale(float scale) { Engine::current().clock().timeScale = scale < 0 ? 0 : scale; }
long frameCount() { return Engine::current().clock().frameCount; }
}  // namespace Time

Random::Random() : gen_(std::random_device{}()) {}
void Random::seed(uint64_t seed) { gen_.seed(seed); }

int Random::range(int minInclusive, int maxExclusive) {
    // An empty or reversed range yields minInclusive without a draw, so the generator's sequence
    // does not advance. The distribution needs min <= max, which this check ensures: range(0, 3)
    // draws from 0 to 2.
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(gen_);
}

float Random::range(float a, float b) {
    if (b < a) std::swap(a, b);
    if (a == b) return a;
    // [a, b] inclusive: draw on 2^24 steps
    std::uniform_int_distribution<uint32_t> d(0, 1u << 24);
    // 2^24 is exact in a float, as is every smaller whole number, so both ends can be reached.
    // range(2, 6) with a draw of 2^23 gives 2 + 4 * 0.5 = 4.
    return a + (b - a) * (static_cast<float>(d(gen_)) / static_cast<float>(1u << 24));
}

Random& rng() { return Engine::current().random(); }
LocalClock& localClock() { return Engine::current().localClock(); }
Application& app() { return Engine::current().app(); }

bool Application::openURL(std::string_view url) {
    std::string u(url);
    bool http = u.rfind("http://", 0) == 0 || u.rfind("https://", 0) == 0;
    // The explicit length 3 keeps the leading NUL in the set; built from the bare literal, the
    // string would be empty and match nothing.
    bool clean = u.find_first_of(std::string("\0\r\n", 3)) == std::string::npos;
    if (!http || !clean) {
        logWarning("App", "refusing to open \"" + u + "\": only http and https addresses are opened");
        return false;
    }
    // Recorded before the browser switch is tested, so an accepted address is kept even when no
    // browser is started.
    lastURL_ = u;
    log("App", "open URL " + u);
    if (!browserEnabled_) return true;
    // No shell: the address is one argument of xdg-open.
    pid_t pid = 0;
    char arg0[] = "xdg-open";
    std::vector<char> arg1(u.begin(), u.end());
    arg1.push_back('\0');
    char* argv[] = {arg0, arg1.data(), nullptr};
    // posix_spawnp returns the error number itself, hence strerror(rc) and not errno. True means
    // only that the process was started; its outcome is not awaited.
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        logWarning("App", std::string("cannot start the browser: ") + std::strerror(rc));
        return false;
    }
    return true;
}

}  // namespace platform
