/*
 * Converts between calendar dates, clock times and day-number doubles. Encoding counts days from
 * 1970 in DaysFromCivil and shifts them by kUnixEpoch; decoding checks the range, then splits the
 * value into a truncated day for CivilFromDays and an absolute fraction for the clock. An invalid
 * date encodes as 0 and an out-of-range value decodes as the defaults of Date and Time, so only
 * IsValidDate and IsValidDayNumber tell such input from a real day 0.
 */
#include "base/DateTime.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace DateTime {
namespace {

// Days from 1970-01-01 for a proleptic Gregorian date (H. Hinnant's algorithm).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    // Years start in March here, so the leap day comes last and one formula gives the month
    // offsets. 1 Jan 1970 becomes day 306 of year 1969, and the result is 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Inverse of DaysFromCivil with the same March-based years: mp 0 is March, so January and February
// (10 and 11) add one to the year.
Date CivilFromDays(long long z) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp + (mp < 10 ? 3 : -9);
    return Date{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Negative day numbers count whole days backwards while the fraction still
// runs forward from midnight, so the day part is the truncated value.
long long DayPart(double value) { return static_cast<long long>(std::trunc(value)); }
double TimePart(double value) { return std::fabs(value - std::trunc(value)); }

}  // namespace

bool IsValidDate(int year, int month, int day) {
    // The month test must precede DaysInMonth, which uses the month as a table index.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month);
}

bool IsValidDayNumber(double value) {
    static const double first = static_cast<double>(DaysFromCivil(1, 1, 1)) + kUnixEpoch;
    // Exclusive bound, so the times of day on 31 Dec 9999 still pass.
    static const double afterLast = static_cast<double>(DaysFromCivil(9999, 12, 31)) + kUnixEpoch + 1.0;
    return std::isfinite(value) && value >= first && value < afterLast;
}

double EncodeDate(int year, int month, int day) {
    if (!IsValidDate(year, month, day)) return 0.0;
    return static_cast<double>(DaysFromCivil(year, month, day)) + kUnixEpoch;
}

double EncodeTime(int hour, int minute, int second, int millisecond) {
    return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond) / 86400000.0;
}

Date DecodeDate(double value) {
    if (!IsValidDayNumber(value)) return Date{};
    return CivilFromDays(DayPart(value) - static_cast<long long>(kUnixEpoch));
}

Time DecodeTime(double value) {
    if (!IsValidDayNumber(value)) return Time{};
    long long ms = std::llround(TimePart(value) * 86400000.0);
    // A fraction just below midnight can round up to a full day; it is held at 23:59:59.999
    // because DecodeDate truncates and would not move to the next day.
    if (ms >= 86400000) ms = 86399999;
    Time t;
    t.millisecond = static_cast<int>(ms % 1000);
    ms /= 1000;
    t.second = static_cast<int>(ms % 60);
    ms /= 60;
    t.minute = static_cast<int>(ms % 60);
    t.hour = static_cast<int>(ms / 60);
    return t;
}

// No time zone is applied, unlike in Now, which encodes local time.
double FromUnixSeconds(double secondsSinceEpoch) { return secondsSinceEpoch / 86400.0 + kUnixEpoch; }
double ToUnixSeconds(double value) { return (value - kUnixEpoch) * 86400.0; }

double Now() {
    using namespace std::chrono;
    // Date, time and milliseconds come from this one reading, so they cannot fall on different
    // sides of midnight.
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, ms);
}

double Today() { return std::trunc(Now()); }

int AgeInYears(double birth, double on) {
    const Date b = DecodeDate(birth);
    const Date d = DecodeDate(on);
    int age = d.year - b.year;
    if (d.month < b.month || (d.month == b.month && d.day < b.day)) --age;
    return age;
}

}  // namespace DateTime
