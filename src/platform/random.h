#pragma once
// The shared random generator: seedable for tests and scenarios, seeded from the system in play.
#include <cstdint>
#include <random>

namespace platform {

class Random {
public:
    Random();  ///< seeded from std::random_device
    void seed(uint64_t seed);
    /// Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    /// Uniform float in [a, b].
    float range(float a, float b);
    /// Uniform float in [0, 1].
    float value() { return range(0.f, 1.f); }

private:
    std::mt19937_64 gen_;
};

/// The current engine's generator.
Random& rng();

}  // namespace platform
