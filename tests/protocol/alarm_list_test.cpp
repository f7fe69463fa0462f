/*
 * Checks the alarm-bit table and the builder that turns a record's status words into its alarm
 * list. LookupAlarmBit answers a key with a row holding an alarm code and that bit's mask, looked
 * up in AlarmBitTable, which is kept sorted by key. BuildAlarmList walks the set bits of the
 * StatusBlock words in a fixed word order, from bit 15 down. It merges neighbouring bits of one
 * alarm into a single {code, mask} entry and rewrites AlarmList and AlarmCount, stopping at
 * kMaxAlarms. Every test starts from a default-constructed DeviceRecord and compares only the
 * counted entries.
 */
#include "protocol/alarm_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "protocol/alarm_entry_print.h"

namespace pellor {
namespace {

// Several keys can answer the same code with different masks: keys 5 and 6 both give code 5, with
// masks 1 and 2, and key 133 gives code 129 with mask 16.
TEST(LookupAlarmBit, AnswersEveryKeyOfAnAlarmWithItsCodeAndMask)
{
    struct Case
    {
        int32_t Key, Code;
        uint8_t Mask;
    };
    const Case cases[] = {
        {2, 2, 1},     {5, 5, 1},     {6, 5, 2},      {9, 7, 4},     {28, 25, 8},
        {80, 77, 8},   {129, 129, 1}, {133, 129, 16}, {157, 157, 1}, {259, 259, 1},
        {292, 289, 8}, {324, 324, 2}, {333, 332, 2},  {385, 385, 1}, {392, 392, 1},
    };
    for (const Case& c : cases) {
        const AlarmBitRow* row = LookupAlarmBit(c.Key);
        // ASSERT leaves the test at the first missing row, so row is never dereferenced when null.
        ASSERT_NE(row, nullptr) << "key " << c.Key;
        EXPECT_EQ(row->Code, c.Code) << "key " << c.Key;
        EXPECT_EQ(row->Mask, c.Mask) << "key " << c.Key;
    }
}

TEST(LookupAlarmBit, KeysWithoutRowGiveNothing)
{
    // 393 has a name but no bit produces it; the others are gaps and the ends of the table.
    for (int32_t key : {-1, 0, 1, 3, 33, 64, 93, 98, 105, 158, 258, 272, 338, 384, 393, 400, 401, 100000})
        EXPECT_EQ(LookupAlarmBit(key), nullptr) << "key " << key;
}

// The lookup depends on strictly rising keys, so a duplicate or swapped key fails here with its
// row index.
TEST(AlarmBitTable, IsSortedForBinarySearch)
{
    for (size_t i = 1; i < AlarmBitTable.size(); ++i)
        EXPECT_LT(AlarmBitTable[i - 1].Key, AlarmBitTable[i].Key) << "row " << i;
    // The two ends fix the table's range at 2 to 392, which the test above probes from both sides
    // with -1, 0, 1, 393 and 400.
    EXPECT_EQ(AlarmBitTable.front().Key, 2);
    EXPECT_EQ(AlarmBitTable.back().Key, 392);
}

// Only the first AlarmCount slots are copied, so stale slots past the count never enter a
// comparison.
std::vector<AlarmEntry> ListOf(const DeviceRecord& rec)
{
    return {rec.AlarmList.begin(), rec.AlarmList.begin() + rec.AlarmCount};
}

struct ListCase
{
    const char* Name;
    // A pointer to a uint16_t member of StatusBlock, so one table of cases can set any status word
    // through rec.Status.*Word.
    uint16_t StatusBlock::*Word;
    uint16_t Value;
    std::vector<AlarmEntry> Expected;
};

TEST(BuildAlarmList, TurnsSetBitsIntoAlarms)
{
    // In RecFaultA1, bit 15 is key 1 and bit 0 is key 16. So 0x0C00 sets keys 5 and 6, rows of
    // code 5 with masks 1 and 2, which combine into {5, 3}. 0x6401 sets keys 2, 3, 6 and 16,
    // giving {2, 1}, an unnamed {0, 0}, {5, 2} and {14, 4}.
    const ListCase cases[] = {
        {"no bits", &StatusBlock::RecFaultA1, 0x0000, {}},
        {"two bits of one alarm combine", &StatusBlock::RecFaultA1, 0x0C00, {{5, 3}}},
        {"bit without row gives code 0", &StatusBlock::RecFaultA1, 0x8000, {{0, 0}}},
        {"battery fault", &StatusBlock::SysAlarm, 0x8000, {{385, 1}}},
        {"bit 7 of the system word has no row", &StatusBlock::SysAlarm, 0x0080, {{0, 0}}},
        {"single bit with mask 2", &StatusBlock::ECUAlarm1, 0x1000, {{324, 2}}},
        {"five-bit alarm", &StatusBlock::ECUFaultA1, 0xF800, {{129, 31}}},
        {"second bit alone keeps its mask", &StatusBlock::INVFaultA1, 0x0004, {{77, 2}}},
        {"bits in order from bit 15", &StatusBlock::RecFaultA1, 0x6401, {{2, 1}, {0, 0}, {5, 2}, {14, 4}}},
        {"unnamed bits in a row merge", &StatusBlock::RecFaultB1, 0xFFFF, {{0, 0}}},
    };
    for (const ListCase& c : cases) {
        // A fresh record for each case keeps the words set by earlier cases out of its list.
        DeviceRecord rec;
        rec.Status.*c.Word = c.Value;
        BuildAlarmList(rec);
        EXPECT_EQ(ListOf(rec), c.Expected) << c.Name;
    }
}

TEST(BuildAlarmList, VisitsWordsInTheirFixedOrder)
{
    // The words are assigned out of order, and the result still follows the builder's fixed word
    // order.
    DeviceRecord rec;
    rec.Status.SysAlarm = 0x8000;   // 385, last word
    rec.Status.RecAlarm1 = 0x1000;  // 260
    rec.Status.ECUFaultB2 = 0x0001; // key 192: no row
    rec.Status.RecFaultA1 = 0x0004; // key 14: fan fault, first bit
    BuildAlarmList(rec);
    const std::vector<AlarmEntry> expected = {{14, 1}, {0, 0}, {260, 1}, {385, 1}};
    EXPECT_EQ(ListOf(rec), expected);
}

// The second build must both lower the count and clear the slot it no longer uses.
TEST(BuildAlarmList, ReplacesTheWholeList)
{
    DeviceRecord rec;
    rec.Status.RecFaultA1 = 0x0C00;
    rec.Status.SysAlarm = 0x8000;
    BuildAlarmList(rec);
    ASSERT_EQ(rec.AlarmCount, 2);

    rec.Status.RecFaultA1 = 0;
    BuildAlarmList(rec);
    EXPECT_EQ(ListOf(rec), (std::vector<AlarmEntry>{{385, 1}}));
    // AlarmEntry{} is the default value, so the slot behind the new count was actually overwritten
    // and not just left outside the count.
    EXPECT_EQ(rec.AlarmList[1], AlarmEntry{}) << "an old entry left behind the count";
}

TEST(BuildAlarmList, AllBitsSetKeepsTheFirstEightyEntries)
{
    DeviceRecord rec;
    StatusBlock& s = rec.Status;
    for (uint16_t* w :
         {&s.RecFaultA1, &s.RecFaultA2, &s.RecFaultB1, &s.RecFaultB2, &s.INVFaultA1, &s.INVFaultA2,
          &s.INVFaultB1, &s.INVFaultB2, &s.ECUFaultA1, &s.ECUFaultA2, &s.ECUFaultB1, &s.ECUFaultB2,
          &s.RecAlarm1, &s.RecAlarm2, &s.INVAlarm1, &s.INVAlarm2, &s.ECUAlarm1, &s.ECUAlarm2, &s.SysAlarm})
        *w = 0xFFFF;
    // The entry right behind the list must survive a builder that runs past the end.
    rec.PrevAlarmList[0] = AlarmEntry{4242, 9};
    rec.PrevAlarmCount = 1;

    BuildAlarmList(rec);

    // 97 alarms in all; worked out by hand from the table, the 80th is ECU Comm. Error.
    ASSERT_EQ(rec.AlarmCount, kMaxAlarms);
    // Read from bit 15 of RecFaultA1: key 1 has no row, then {2, 1}, key 3 unnamed, then {4, 1},
    // keys 5 and 6 merged as {5, 3}, keys 7 to 9 as {7, 7}, and then {10, 3}.
    const std::vector<AlarmEntry> head = {{0, 0}, {2, 1}, {0, 0}, {4, 1}, {5, 3}, {7, 7}, {10, 3}};
    EXPECT_EQ(std::vector<AlarmEntry>(rec.AlarmList.begin(), rec.AlarmList.begin() + 7), head);
    EXPECT_EQ(rec.AlarmList[17], (AlarmEntry{0, 0})) << "keys 33 to 64 merge into one unnamed entry";
    EXPECT_EQ(rec.AlarmList[18], (AlarmEntry{65, 7}));
    EXPECT_EQ(rec.AlarmList[39], (AlarmEntry{129, 31}));
    EXPECT_EQ(rec.AlarmList[77], (AlarmEntry{324, 2}));
    EXPECT_EQ(rec.AlarmList[79], (AlarmEntry{326, 1}));
    // PrevAlarmList is still intact, which shows the cap at kMaxAlarms kept every write inside
    // AlarmList.
    EXPECT_EQ(rec.PrevAlarmList[0], (AlarmEntry{4242, 9}));
    EXPECT_EQ(rec.PrevAlarmCount, 1);
}

}  // namespace
}  // namespace pellor
