/*
 * Checks the conversion between calendar fields and day numbers, where the whole part counts days
 * from 1899-12-30 and the fraction is the time of day. It also checks the fixed-width text form
 * and the mapping to and from the C library's time_t in local wall time. EncodeDateTime and
 * DecodeDateTime must agree in both directions, and decoding cuts the time to whole seconds. Any
 * number or field outside the years 1 to 9999 gives an empty optional or an empty string.
 */
#include "platform/day_time.h"

#include "support/scoped_env.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>

namespace pellor {
namespace {

TEST(DayTime, KnownDayNumbers)
{
    struct Case
    {
        DateTimeParts parts;
        double day;
    };
    // The -1.25 case shows the sign rule: the whole part -1 is 1899-12-29 and the quarter day is
    // 06:00, so the fraction's size gives the time; adding it to -1 would have given -0.75.
    const Case cases[] = {
        {{1899, 12, 30, 0, 0, 0}, 0.0},
        {{1899, 12, 31, 0, 0, 0}, 1.0},
        {{1900, 1, 1, 0, 0, 0}, 2.0},
        {{1899, 12, 30, 12, 0, 0}, 0.5},
        {{1899, 12, 30, 6, 0, 0}, 0.25},
        {{1899, 12, 29, 6, 0, 0}, -1.25},   // before the epoch the time still counts forward
        {{2013, 5, 1, 0, 0, 0}, 41395.0},
        {{2013, 5, 1, 18, 0, 0}, 41395.75},
        {{2000, 2, 29, 0, 0, 0}, 36585.0},
        {{1970, 1, 1, 0, 0, 0}, 25569.0},
        {{9999, 12, 31, 0, 0, 0}, 2958465.0},
        {{1, 1, 1, 0, 0, 0}, -693593.0},
    };
    for (const Case& c : cases) {
        const auto encoded = EncodeDateTime(c.parts);
        ASSERT_TRUE(encoded.has_value()) << c.day;
        EXPECT_DOUBLE_EQ(*encoded, c.day);
        const auto decoded = DecodeDateTime(c.day);
        ASSERT_TRUE(decoded.has_value()) << c.day;
        EXPECT_EQ(*decoded, c.parts) << c.day;
    }
}

TEST(DayTime, EverySecondOfADayRoundTrips)
{
    // Whole seconds stored as day fractions must not come back one second early.
    const double base = *EncodeDateTime({2013, 5, 1, 0, 0, 0});
    for (int s = 0; s < 86400; ++s) {
        const DateTimeParts parts{2013, 5, 1, s / 3600, s / 60 % 60, s % 60};
        const auto day = EncodeDateTime(parts);
        ASSERT_TRUE(day.has_value());
        ASSERT_EQ(DecodeDateTime(*day), parts) << s;
        // Adding s / 86400.0 to the day can land a hair below the whole second, so decoding must
        // absorb that floating error rather than cut the time to s - 1.
        ASSERT_EQ(DecodeDateTime(base + s / 86400.0), parts) << s;
    }
}

TEST(DayTime, FractionsOfASecondAreCutNotRounded)
{
    // A record stamped just before midnight on the last of a month belongs to that day and month.
    struct Case
    {
        double day;
        DateTimeParts parts;
    };
    // If decoding rounded, 41394 + 86399.999 / 86400 would become 41395.0, which is 2013-05-01
    // 00:00:00, moving the record into the next day and month.
    const Case cases[] = {
        {41394.0 + 86399.6 / 86400.0, {2013, 4, 30, 23, 59, 59}},
        {41394.0 + 86399.999 / 86400.0, {2013, 4, 30, 23, 59, 59}},
        {41395.0 + 43200.5 / 86400.0, {2013, 5, 1, 12, 0, 0}},
        {41395.0 + 59.999 / 86400.0, {2013, 5, 1, 0, 0, 59}},
    };
    for (const auto& c : cases) {
        const auto p = DecodeDateTime(c.day);
        ASSERT_TRUE(p.has_value()) << c.day;
        EXPECT_EQ(*p, c.parts) << c.day;
    }
    EXPECT_EQ(FormatDateTime(41394.0 + 86399.6 / 86400.0), "2013-04-30 23:59:59");
}

TEST(DayTime, FormatIsFixedWidth)
{
    EXPECT_EQ(FormatDateTime(41395.0 + (13 * 3600 + 5 * 60 + 9) / 86400.0), "2013-05-01 13:05:09");
    EXPECT_EQ(FormatDateTime(0.0), "1899-12-30 00:00:00");
    EXPECT_EQ(FormatDateTime(-693593.0), "0001-01-01 00:00:00");
}

TEST(DayTime, NumbersThatAreNoDateFailToDecode)
{
    // 2958466 is one past 2958465, the last accepted day (9999-12-31), and -693594 is one before
    // -693593, which is 0001-01-01.
    const double bad[] = {
        std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        1e300,
        -1e300,
        2958466.0,                       // 10000-01-01
        -693594.0,
        std::numeric_limits<double>::max(),
    };
    for (double d : bad) {
        EXPECT_FALSE(DecodeDateTime(d).has_value()) << d;
        EXPECT_EQ(FormatDateTime(d), "") << d;
        EXPECT_FALSE(TimeFromDayNumber(d).has_value()) << d;
    }
}

TEST(DayTime, FieldsOutOfRangeFailToEncode)
{
    const DateTimeParts bad[] = {
        {2013, 2, 29, 0, 0, 0}, {1900, 2, 29, 0, 0, 0}, {2013, 13, 1, 0, 0, 0}, {2013, 0, 1, 0, 0, 0},
        {2013, 4, 31, 0, 0, 0}, {2013, 5, 0, 0, 0, 0},  {2013, 5, 1, 24, 0, 0}, {2013, 5, 1, 0, 60, 0},
        {2013, 5, 1, 0, 0, 60}, {2013, 5, 1, -1, 0, 0}, {0, 1, 1, 0, 0, 0},     {10000, 1, 1, 0, 0, 0},
    };
    // Each case breaks one field: February 29 in 2013 and in 1900, which is not a leap year, month
    // 0 or 13, April 31, day 0, hour 24 or -1, minute or second 60, and the years 0 and 10000.
    for (const DateTimeParts& p : bad)
        EXPECT_FALSE(EncodeDateTime(p).has_value())
            << p.Year << "-" << p.Month << "-" << p.Day << " " << p.Hour << ":" << p.Minute << ":" << p.Second;
}

TEST(DayTime, LocalClockUsesWallTimeAcrossSummerTime)
{
    {
        // Central European rules written out, so no time zone database is needed.
        test::ScopedEnv tz("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
        ::tzset();
        // 2013-03-31 01:30 CET and 03:30 CEST are one hour of real time apart.
        std::tm before{};
        // tm_year counts from 1900 and tm_mon from 0, so these fields mean 2013-03-31; tm_isdst =
        // -1 lets mktime decide whether summer time applies.
        before.tm_year = 113;
        before.tm_mon = 2;
        before.tm_mday = 31;
        before.tm_hour = 1;
        before.tm_min = 30;
        before.tm_isdst = -1;
        const std::time_t t = std::mktime(&before);
        EXPECT_EQ(FormatDateTime(DayNumberFromTime(t)), "2013-03-31 01:30:00");
        // One real hour later the clock has jumped from 01:30 to 03:30, so the two day numbers
        // differ by two hours of wall time, 2 / 24, not by one.
        EXPECT_EQ(FormatDateTime(DayNumberFromTime(t + 3600)), "2013-03-31 03:30:00");
        EXPECT_NEAR(DayNumberFromTime(t + 3600) - DayNumberFromTime(t), 2.0 / 24, 1e-9);
        const auto back = TimeFromDayNumber(*EncodeDateTime({2013, 3, 31, 3, 30, 0}));
        ASSERT_TRUE(back.has_value());
        // Going back, the wall time 03:30 on that day must map to the same time_t as t + 3600.
        EXPECT_EQ(*back, t + 3600);
    }
    ::tzset();
}

TEST(DayTime, NowAgreesWithTheCLibraryClock)
{
    const std::time_t before = std::time(nullptr);
    const double now = Now();
    const std::time_t after = std::time(nullptr);
    EXPECT_GE(now, DayNumberFromTime(before) - 1e-9);
    // time() drops the fraction of a second, so Now() may run up to one second past the later
    // reading; the 1e-9 on the lower bound allows for floating error.
    EXPECT_LE(now, DayNumberFromTime(after) + 1.0 / 86400);
}

}  // namespace
}  // namespace pellor
