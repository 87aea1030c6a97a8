#pragma once
// Runs engine frames, with a short sleep between them, until a condition holds or a wall-clock
// deadline passes (HTTP transfers take real time, not frame time).
#include <chrono>
#include <functional>
#include <thread>

#include "platform/engine.h"

namespace testing_support {

inline bool pumpUntil(platform::Engine& engine, const std::function<bool()>& done,
                      std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        engine.frame(1.f / 60.f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace testing_support
