// Small helpers shared by the benchmarks: process CPU time and a log sink that swallows lines.
#pragma once

#include <ctime>

#include "platform/log.h"

namespace benchsupport {

/// CPU time of the whole process so far, in seconds (all threads).
inline double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// Silences the game's log for its lifetime, then puts the previous sink back.
struct Quiet {
    Quiet() { previous = platform::setLogSink([](const platform::LogLine&) {}); }
    ~Quiet() { platform::setLogSink(previous); }
    platform::LogSink previous;
};

}  // namespace benchsupport
