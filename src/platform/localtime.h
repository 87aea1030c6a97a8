#pragma once
// Local date and time as 100-nanosecond ticks since 0001-01-01 00:00 (the stored date format).
#include <cstdint>

namespace platform {

struct DateTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

int64_t ticksFromDate(const DateTime& d);
DateTime dateFromTicks(int64_t ticks);
/// Whole days since 0001-01-01 (the date part only).
int64_t dayNumber(int64_t ticks);
/// Parses "2026-12-22", "2026-12-22T09:30" or "2026-12-22T09:30:00"; false when malformed (a
/// field without its exact digits, a sign or a blank, a day the month does not have).
bool parseIsoDateTime(const char* text, DateTime& out);

class LocalClock {
public:
    /// The local date and time now: the system's, or the fixed start plus the game frames since.
    int64_t nowTicks() const;
    /// Pins the clock to `ticks`; it then runs forward only with advance() (one per game frame).
    void setFixed(int64_t ticks);
    void advance(double unscaledSeconds);
    bool isFixed() const { return fixed_; }

private:
    bool fixed_ = false;
    int64_t ticks_ = 0;
    double fraction_ = 0;
};

LocalClock& localClock();

}  // namespace platform
