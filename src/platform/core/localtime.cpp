/*
 * Converts between calendar dates and tick counts in which day 0 is 0001-01-01, parses strict ISO
 * date strings, and supplies a local clock that follows the system until it is fixed and then
 * moves by hand. Both date directions count years from 1 March, which puts the leap day last in
 * the year, and shift by 306 days to reach day 0.
 */
#include "platform/localtime.h"

#include <chrono>
#include <ctime>
#include <string_view>

#include "platform/engine.h"

namespace platform {
namespace {

// Days from 0001-01-01 to y-m-d in the proleptic Gregorian calendar.
int64_t daysFromCivil(int y, int m, int d) {
    int64_t yy = y - (m <= 2);
    // Integer division truncates toward zero, so a negative year is lowered by 399 first; yoe then
    // stays within 0 to 399.
    int64_t era = (yy >= 0 ? yy : yy - 399) / 400;
    int64_t yoe = yy - era * 400;
    // Months count from March as 0, and (153 * month + 2) / 5 gives the days before that month:
    // April gives 155 / 5 = 31, May 308 / 5 = 61.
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
    // Takes out the leap days before dividing by 365. Day 1460 is the 29 February that ends year
    // 3: (1460 - 1) / 365 = 3, while a plain division would give 4.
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

namespace {

/// Exactly `digits` decimal digits at `text[at]` (no sign, no blank), as a number.
bool digitsAt(std::string_view text, size_t at, size_t digits, int& out) {
    if (at + digits > text.size()) return false;
    out = 0;
    for (size_t i = at; i < at + digits; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

bool parseIsoDateTime(const char* text, DateTime& out) {
    // "YYYY-MM-DD", "YYYY-MM-DDTHH:MM" or "YYYY-MM-DDTHH:MM:SS", every field its digits exactly.
    const std::string_view t(text);
    if (t.size() != 10 && t.size() != 16 && t.size() != 19) return false;
    // Filled separately so that out keeps its old value when a later field fails.
    DateTime d;
    if (!digitsAt(t, 0, 4, d.year) || t[4] != '-' || !digitsAt(t, 5, 2, d.month) || t[7] != '-' ||
        !digitsAt(t, 8, 2, d.day))
        return false;
    if (t.size() > 10 && (t[10] != 'T' || !digitsAt(t, 11, 2, d.hour) || t[13] != ':' || !digitsAt(t, 14, 2, d.minute)))
        return false;
    if (t.size() > 16 && (t[16] != ':' || !digitsAt(t, 17, 2, d.second))) return false;
    // The month range must be tested before daysInMonth, which uses the month as a table index.
    // 2024-02-29 passes and 2023-02-29 fails.
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > daysInMonth(d.year, d.month) || d.hour > 23 ||
        d.minute > 59 || d.second > 59)
        return false;
    out = d;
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
    // Carries the part of a tick that does not fit, so small steps are not lost: two steps of half
    // a tick add 0, then 1.
    fraction_ += seconds * kTicksPerSecond;
    auto whole = static_cast<int64_t>(fraction_);
    ticks_ += whole;
    fraction_ -= static_cast<double>(whole);
}

}  // namespace platform
