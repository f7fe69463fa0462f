/*
 * Tests CheckNumberEntry, which judges text typed into a numbered settings row against that row's
 * range under a device context. It returns whether the text is accepted, the value to write, a
 * message when it is refused, and sometimes new text for the entry box. NumberBoxText goes the
 * other way, turning a stored value into box text. A value-parameterised table covers ranges,
 * decimal places and oversized input row by row, and the plain tests cover messages and bounds
 * that depend on the context.
 */
#include "settings/number_entry.h"

#include <gtest/gtest.h>

namespace pellor {
namespace {

// One table row: the row position, the typed text and what CheckNumberEntry must return for it;
// Value is compared only when Accepted is true.
struct EntryCase
{
    int Position;
    const char* Text;
    bool Accepted;
    uint16_t Value;  // when accepted
    const char* Box; // the box's new text, or null when the row keeps it
};

// Some row bounds follow this context, so changing it changes which table cases pass: row 13
// refuses with box "10", which is 100 * 2 * 5 / 100 by the formula traced in
// ChargeCurrentLimitsKeepSixteenBits.
TDeviceContext Context()
{
    TDeviceContext c{"IBN0874"};
    c.BattCap = 100;
    c.BattGroup = 2;
    c.ParaNum = 3;
    return c;
}

class EntryTable : public ::testing::TestWithParam<EntryCase>
{
};

TEST_P(EntryTable, AcceptsOrRefuses)
{
    const EntryCase& c = GetParam();
    const TNumberCheck r = CheckNumberEntry(c.Position, c.Text, Context());
    EXPECT_EQ(r.Accepted, c.Accepted);
    if (c.Accepted) {
        EXPECT_EQ(r.Value, c.Value);
        EXPECT_TRUE(r.Message.empty());
    } else {
        EXPECT_FALSE(r.Message.empty());
    }
    // A null Box means no box may come back. Otherwise the box must match, and value_or makes a
    // missing box fail showing "<kept>".
    if (c.Box)
        EXPECT_EQ(r.Box.value_or("<kept>"), c.Box);
    else
        EXPECT_FALSE(r.Box.has_value());
}

// Row 11 reads hundredths: 1.6 becomes 160, shown as "1.60". 1.899 becomes 189, its third digit
// dropped rather than rounded. Anything outside 1.60 to 1.90, or unreadable, puts "1.80" in the
// box. Row 21 reads tenths from 0.5 to 2.0. Oversized numbers such as 65536 are refused rather
// than wrapped into range.
INSTANTIATE_TEST_SUITE_P(
    Rows, EntryTable,
    ::testing::Values(EntryCase{8, "1", true, 1, nullptr}, EntryCase{8, "8", true, 8, nullptr},
                      EntryCase{8, "9", false, 0, nullptr}, EntryCase{8, "", false, 0, nullptr},
                      EntryCase{8, "1.5", false, 0, nullptr}, // not a whole number reads as 0
                      EntryCase{11, "1.75", true, 175, "1.75"}, EntryCase{11, "1.6", true, 160, "1.60"},
                      EntryCase{11, "1.9", true, 190, "1.90"}, // exactly, not 189 through a binary double
                      EntryCase{11, "1.15", false, 0, "1.80"}, EntryCase{11, "1.95", false, 0, "1.80"},
                      EntryCase{11, "1.905", false, 0, "1.80"}, EntryCase{11, "1.899", true, 189, "1.89"},
                      EntryCase{11, "1..7", false, 0, "1.80"}, EntryCase{11, "", false, 0, "1.80"},
                      EntryCase{12, "2000", true, 2000, nullptr}, EntryCase{12, "0", false, 0, nullptr},
                      EntryCase{13, "10", true, 10, nullptr}, EntryCase{13, "20", true, 20, nullptr},
                      EntryCase{13, "30", true, 30, nullptr}, EntryCase{13, "31", false, 0, "10"},
                      EntryCase{13, "9", false, 0, "10"}, EntryCase{14, "0", true, 0, nullptr},
                      EntryCase{14, "999", true, 999, nullptr}, EntryCase{14, "1000", false, 0, "60"},
                      EntryCase{14, "65536", false, 0, "60"}, // not 0 modulo 65536
                      EntryCase{15, "2", true, 2, nullptr}, EntryCase{15, "7", false, 0, nullptr},
                      EntryCase{16, "0", true, 0, nullptr}, EntryCase{16, "2", true, 2, nullptr},
                      EntryCase{16, "3", false, 0, "2"}, EntryCase{16, "65536", false, 0, "2"},
                      EntryCase{17, "14", true, 14, nullptr}, EntryCase{17, "15", false, 0, nullptr},
                      EntryCase{17, "0", false, 0, nullptr}, EntryCase{17, "", false, 0, nullptr},
                      EntryCase{17, "65537", false, 0, nullptr}, // not 1 modulo 65536
                      EntryCase{17, "99999999999999999999999", false, 0, nullptr},
                      EntryCase{21, "2", true, 20, "2.0"}, EntryCase{21, "0.5", true, 5, "0.5"},
                      EntryCase{21, "0.4", false, 0, "0.5"}, EntryCase{21, "2.01", false, 0, "0.5"},
                      EntryCase{23, "3", true, 3, nullptr}, EntryCase{23, "11", false, 0, nullptr}));

// Most rows name themselves in brackets in the message; row 21's message carries no name.
TEST(NumberEntry, MessagesAreTheRowsOwn)
{
    EXPECT_EQ(CheckNumberEntry(11, "1.95", Context()).Message, "[EOD Volt] value is invalid");
    EXPECT_EQ(CheckNumberEntry(21, "0.4", Context()).Message, "value is invalid");
    EXPECT_EQ(CheckNumberEntry(17, "0", Context()).Message, "[Parallel ID] value is invalid");
    EXPECT_EQ(CheckNumberEntry(13, "31", Context()).Message, "[Max Charge current] value is invalid");
}

// Row 16's upper bound follows ParaNum: with 3 the table accepts 2 and refuses 3, and with 0 only
// 0 is left, which the box then shows.
TEST(NumberEntry, RedundancyWithoutParallelUnitsAcceptsOnlyZero)
{
    TDeviceContext c = Context();
    c.ParaNum = 0;
    EXPECT_TRUE(CheckNumberEntry(16, "0", c).Accepted);
    const TNumberCheck r = CheckNumberEntry(16, "1", c);
    EXPECT_FALSE(r.Accepted);
    EXPECT_EQ(r.Box, "0");
}

TEST(NumberEntry, ChargeCurrentLimitsKeepSixteenBits)
{
    TDeviceContext c = Context();
    c.BattCap = 2000;
    c.BattGroup = 65535; // 2000 * 65535 * 5 / 100 = 6553500, whose low 16 bits are 65436
    EXPECT_EQ(CheckNumberEntry(13, "0", c).Box, "65436");
}

// Rows 11 and 21 show two and one decimal places, with a leading zero below one; row 13 shows the
// plain integer.
TEST(NumberEntry, BoxShowsTenthsAndHundredths)
{
    EXPECT_EQ(NumberBoxText(11, 175), "1.75");
    EXPECT_EQ(NumberBoxText(11, 5), "0.05");
    EXPECT_EQ(NumberBoxText(21, 20), "2.0");
    EXPECT_EQ(NumberBoxText(13, 20), "20");
}

} // namespace
} // namespace pellor
