#pragma once
// Local-time day numbers, the time stamps of the log records: days since 1899-12-30 00:00 local
// wall-clock time with the time of day as the fraction (0.5 is noon). Before that day the
// integer part counts back and the fraction still counts forward (-1.25 is 1899-12-29 06:00).
#include <ctime>
#include <optional>
#include <string>

namespace pellor {

struct DateTimeParts
{
    int Year = 1899;
    int Month = 12;    // 1..12
    int Day = 30;      // 1..31
    int Hour = 0;      // 0..23
    int Minute = 0;    // 0..59
    int Second = 0;    // 0..59

    bool operator==(const DateTimeParts&) const = default;
};

// The current local time, with milliseconds.
double Now();

// nullopt for a field out of range or a date that does not exist (2013-02-29); years 1..9999.
std::optional<double> EncodeDateTime(const DateTimeParts& parts);

// Truncated to the second (after rounding to the millisecond). nullopt for NaN, infinities and numbers outside years 1..9999.
std::optional<DateTimeParts> DecodeDateTime(double day);

// "yyyy-mm-dd hh:mm:ss", or the empty text when the number cannot be decoded.
std::string FormatDateTime(double day);

// Conversions to and from the C library's clock, through local time.
double DayNumberFromTime(std::time_t t);
std::optional<std::time_t> TimeFromDayNumber(double day);

}  // namespace pellor
