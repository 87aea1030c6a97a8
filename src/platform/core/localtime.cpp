#include "platform/localtime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/engine.h"

namespace platform {
namespace {

// Days from 0001-01-01 to y-m-d in the proleptic Gregorian calendar.
int64_t daysFromCivil(int y, int m, int d) {
    int64_t yy = y - (m <= 2);
    int64_t era = (yy >= 0 ? yy : yy - 399) / 400;
    int64_t yoe = yy - era * 400;
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    int64_t daysSince0000_03_01 = era * 146097 + doe;
    // 0001-01-01 is day 306 after 0000-03-01
    return daysSince0000_03_01 - 306;
}

void civilFromDays(int64_t days, int& y, int& m, int& d) {
    int64_t z = days + 306;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t yy = yoe + era * 400;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

}  // namespace

int64_t ticksFromDate(const DateTime& t) {
    int64_t days = daysFromCivil(t.year, t.month, t.day);
    return days * kTicksPerDay + (int64_t(t.hour) * 3600 + t.minute * 60 + t.second) * kTicksPerSecond;
}

DateTime dateFromTicks(int64_t ticks) {
    DateTime t;
    int64_t days = ticks / kTicksPerDay;
    int64_t rest = (ticks % kTicksPerDay) / kTicksPerSecond;
    civilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

int64_t dayNumber(int64_t ticks) { return ticks / kTicksPerDay; }

bool parseIsoDateTime(const char* text, DateTime& out) {
    DateTime t;
    int n = 0;
    int got = std::sscanf(text, "%4d-%2d-%2dT%2d:%2d:%2d%n", &t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second, &n);
    if (got != 6) {
        t.second = 0;
        n = 0;
        got = std::sscanf(text, "%4d-%2d-%2dT%2d:%2d%n", &t.year, &t.month, &t.day, &t.hour, &t.minute, &n);
        if (got != 5) {
            n = 0;
            t.hour = t.minute = 0;
            got = std::sscanf(text, "%4d-%2d-%2d%n", &t.year, &t.month, &t.day, &n);
            if (got != 3) return false;
        }
    }
    if (text[n] != '\0') return false;
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 || t.minute > 59 || t.second > 59 ||
        t.year < 1)
        return false;
    out = t;
    return true;
}

int64_t LocalClock::nowTicks() const {
    if (fixed_) return ticks_;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    DateTime t{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
    auto sub = std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::system_clock::now().time_since_epoch()).count() % 1'000'000;
    return ticksFromDate(t) + sub * 10;
}

void LocalClock::setFixed(int64_t ticks) {
    fixed_ = true;
    ticks_ = ticks;
    fraction_ = 0;
}

void LocalClock::advance(double seconds) {
    if (!fixed_) return;
    fraction_ += seconds * kTicksPerSecond;
    auto whole = static_cast<int64_t>(fraction_);
    ticks_ += whole;
    fraction_ -= static_cast<double>(whole);
}

}  // namespace platform
