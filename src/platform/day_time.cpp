/*
 * Converts between day numbers and calendar fields. It works with day counts from 1970-01-01 and
 * shifts them by kEpoch, so that day 0 is 1899-12-30. Compose puts the time of day on the far side
 * of a negative date, so the fraction still counts forward. Now and DayNumberFromTime go through
 * localtime_r, and TimeFromDayNumber through mktime, so all three follow the local time zone.
 * DecodeDateTime bounds everything to years 1..9999.
 */
#include "platform/day_time.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sys/time.h>

namespace pellor {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Days from 1970-01-01 in the proleptic Gregorian calendar (H. Hinnant's civil-date algorithm).
int64_t DaysFromCivil(int64_t y, int m, int d)
{
    // January and February count as the last months of the year before, so a leap day falls at the
    // end of the shifted year.
    y -= m <= 2;
    // Floors the division for negative years, where plain integer division would round toward
    // zero.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// kEpoch is negative. Subtracting it turns a count from 1970 into a day number, and adding it back
// undoes that.
const int64_t kEpoch = DaysFromCivil(1899, 12, 30);
// Inclusive bounds of the dates that DecodeDateTime accepts.
const int64_t kFirstDay = DaysFromCivil(1, 1, 1) - kEpoch;       // -693593
const int64_t kLastDay = DaysFromCivil(9999, 12, 31) - kEpoch;   // 2958465

bool IsLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1..12; EncodeDateTime tests Month before it calls this, and || stops at the first
    // failure.
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

double Compose(int64_t date, double timeOfDay)
{
    const double d = static_cast<double>(date);
    // Date -1 at 06:00 (0.25) gives -1.25, and date 0 at 06:00 gives 0.25. Zero takes the positive
    // branch.
    return date < 0 ? d - timeOfDay : d + timeOfDay;
}

double FromLocalFields(const std::tm& tm, double fractionOfSecond)
{
    const int64_t date = DaysFromCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) - kEpoch;
    const double seconds = tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec + fractionOfSecond;
    return Compose(date, seconds / kSecondsPerDay);
}

}  // namespace

double Now()
{
    timeval tv{};
    ::gettimeofday(&tv, nullptr);
    std::tm tm{};
    const std::time_t t = tv.tv_sec;
    ::localtime_r(&t, &tm);
    // Milliseconds, as the log time stamps carry them; finer parts would only add noise.
    return FromLocalFields(tm, static_cast<double>(tv.tv_usec / 1000) / 1000.0);
}

std::optional<double> EncodeDateTime(const DateTimeParts& p)
{
    if (p.Year < 1 || p.Year > 9999 || p.Month < 1 || p.Month > 12 || p.Day < 1 ||
        p.Day > DaysInMonth(p.Year, p.Month) || p.Hour < 0 || p.Hour > 23 || p.Minute < 0 ||
        p.Minute > 59 || p.Second < 0 || p.Second > 59)
        return std::nullopt;
    const int64_t date = DaysFromCivil(p.Year, p.Month, p.Day) - kEpoch;
    const double seconds = p.Hour * 3600 + p.Minute * 60 + p.Second;
    return Compose(date, seconds / kSecondsPerDay);
}

std::optional<DateTimeParts> DecodeDateTime(double day)
{
    // The open bounds let the whole first day and the whole last day through, fractions included.
    // -693593.5 truncates to -693593, the first day, at noon.
    if (!std::isfinite(day) || day <= static_cast<double>(kFirstDay - 1) ||
        day >= static_cast<double>(kLastDay + 1))
        return std::nullopt;
    // Truncating toward zero matches Compose: -1.25 gives date -1 and fraction 0.25.
    int64_t date = static_cast<int64_t>(std::trunc(day));
    const double fraction = std::fabs(day - static_cast<double>(date));
    // Calendar fields are truncated, so 23:59:59.6 on the last day of a month stays in that
    // month, in its text and its file alike. The clock counts milliseconds; rounding to the
    // nearest one first keeps 12:00:00, stored a hair below 0.5, from reading as 11:59:59.
    const int64_t millis = std::llround(fraction * kSecondsPerDay * 1000.0);
    int64_t seconds = millis / 1000;
    // Rounding can reach a whole day: a fraction of 0.9999999999 rounds to 86400000 ms, which
    // carries over to 00:00:00 on the next date.
    if (seconds >= kSecondsPerDay) {
        seconds -= kSecondsPerDay;
        date += 1;
    }
    // The carry can push the last day past 9999-12-31.
    if (date < kFirstDay || date > kLastDay)
        return std::nullopt;
    DateTimeParts p;
    // CivilFromDays counts from 1970, so kEpoch is added back.
    CivilFromDays(date + kEpoch, p.Year, p.Month, p.Day);
    p.Hour = static_cast<int>(seconds / 3600);
    p.Minute = static_cast<int>(seconds / 60 % 60);
    p.Second = static_cast<int>(seconds % 60);
    return p;
}

std::string FormatDateTime(double day)
{
    const auto p = DecodeDateTime(day);
    if (!p)
        return {};
    char text[32];
    // Every field is range-checked and the year is at most four digits, so 32 bytes always hold
    // the text.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", p->Year, p->Month, p->Day, p->Hour,
                  p->Minute, p->Second);
    return text;
}

double DayNumberFromTime(std::time_t t)
{
    std::tm tm{};
    ::localtime_r(&t, &tm);
    // Time values are whole seconds, so there is no fraction to add.
    return FromLocalFields(tm, 0);
}

std::optional<std::time_t> TimeFromDayNumber(double day)
{
    const auto p = DecodeDateTime(day);
    if (!p)
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = p->Year - 1900;
    tm.tm_mon = p->Month - 1;
    tm.tm_mday = p->Day;
    tm.tm_hour = p->Hour;
    tm.tm_min = p->Minute;
    tm.tm_sec = p->Second;
    tm.tm_isdst = -1;   // let the C library decide whether summer time applies
    // mktime reads the fields as local time; -1 is its failure value, and it gives nullopt here.
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1))
        return std::nullopt;
    return t;
}

}  // namespace pellor
