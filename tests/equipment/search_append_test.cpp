/*
 * Tests the steps that turn a grid of address and name cells into new equipment list entries.
 * ParseBusAddress reads one cell, MoveFoundAddress and MoveAllFound fill grid rows from bus
 * addresses that were found, CheckAppendRows reports the first faulty row, and AppendRows writes
 * the rows into a TEquipmentList. Listed addresses are refused at each step, so a grid is checked
 * against the same list it is later appended to.
 */
#include "equipment/search_append.h"

#include <gtest/gtest.h>

#include <ostream>

namespace pellor {

// Lets googletest print an AppendRow in failure messages as its two cells in quotes, so a blank or
// space-padded cell can be seen.
void PrintTo(const AppendRow& row, std::ostream* os)
{
    *os << "{'" << row.address << "', '" << row.name << "'}";
}

namespace {

// Builds a list that holds the given addresses in order, all with the same name, for tests that
// only care which addresses are listed.
TEquipmentList ListOf(std::initializer_list<uint8_t> addresses)
{
    TEquipmentList list;
    for (uint8_t a : addresses) {
        list.Entries[list.Count].Address = a;
        list.Entries[list.Count].Name = MakeEquipmentName("listed");
        ++list.Count;
    }
    return list;
}

TEST(ParseBusAddress, OnlyDecimalNumbersFrom1To252)
{
    struct Case
    {
        const char* cell;
        int expected; // 0: refused
    } cases[] = {
        {"1", 1},  {"252", 252}, {" 17 ", 17}, {"007", 7},
        {"0", 0},  {"253", 0},   {"257", 0},   {"-5", 0},
        {"+5", 0}, {"5a", 0},    {"abc", 0},   {"", 0},
        {"  ", 0}, {"1 2", 0},   {"0x10", 0},  {"99999999999999999999", 0},
        {"٣", 0},
    };
    // A refused cell is counted as 0 in the table, which is unambiguous because the cell "0" is
    // itself refused.
    for (const Case& c : cases) {
        const auto a = ParseBusAddress(c.cell);
        EXPECT_EQ(a ? int(*a) : 0, c.expected) << "cell '" << c.cell << "'";
    }
}

TEST(MoveFoundAddress, RefusesListedAndDuplicatesAndAddsTheRest)
{
    const TEquipmentList list = ListOf({3});
    std::vector<AppendRow> rows{{"9", "Hall"}, {"x", "typo"}};

    // Address 3 is refused because the list holds it, even though no grid row does; address 9 is
    // refused because the first row already holds it.
    EXPECT_EQ(MoveFoundAddress(list, rows, 3), MoveResult::AlreadyListed);
    EXPECT_EQ(MoveFoundAddress(list, rows, 9), MoveResult::AlreadyInGrid);
    EXPECT_EQ(rows.size(), 2u) << "a refused move changes no row";
    // The cell "x" names no address; it must not stand for address 1.
    EXPECT_EQ(MoveFoundAddress(list, rows, 1), MoveResult::Moved);
    // A moved address fills both cells with its decimal text.
    EXPECT_EQ(rows.back(), (AppendRow{"1", "1"}));
}

TEST(MoveAllFound, StartsOverAndSkipsListedUnits)
{
    const TEquipmentList list = ListOf({5});
    // Each call builds a fresh set of rows rather than adding to earlier ones, and the listed
    // address 5 is left out; when only listed units are found the result is empty.
    EXPECT_EQ(MoveAllFound(list, {2, 5, 7}), (std::vector<AppendRow>{{"2", "2"}, {"7", "7"}}));
    EXPECT_TRUE(MoveAllFound(list, {5}).empty());
}

TEST(CheckAppendRows, RefusesEveryFaultyGridAndNamesTheRow)
{
    struct Case
    {
        const char* what;
        std::vector<AppendRow> rows;
        AppendProblem problem;
        // Index of the reported row within rows, or -1 when no single row is at fault, as for an
        // empty grid.
        int row;
    } cases[] = {
        {"no rows", {}, AppendProblem::NothingToAppend, -1},
        {"only blank rows", {{"", ""}, {" ", " "}}, AppendProblem::NothingToAppend, -1},
        {"good rows", {{"10", "A"}, {"11", "B"}}, AppendProblem::None, -1},
        {"blank rows are passed over", {{"10", "A"}, {"", ""}, {"11", "B"}}, AppendProblem::None, -1},
        {"missing name", {{"10", "A"}, {"11", ""}}, AppendProblem::MissingName, 1},
        {"name before address", {{"zz", "A"}, {"11", ""}}, AppendProblem::MissingName, 1},
        {"text for an address", {{"10", "A"}, {"abc", "B"}}, AppendProblem::BadAddress, 1},
        {"address 0", {{"0", "A"}}, AppendProblem::BadAddress, 0},
        {"address 253", {{"253", "A"}}, AppendProblem::BadAddress, 0},
        {"address 257 (low byte 1)", {{"257", "A"}}, AppendProblem::BadAddress, 0},
        {"name without address", {{"", "A"}}, AppendProblem::BadAddress, 0},
        {"listed address", {{"10", "A"}, {"3", "B"}}, AppendProblem::AlreadyListed, 1},
        {"entered twice", {{"10", "A"}, {"11", "B"}, {" 10", "C"}}, AppendProblem::EnteredTwice, 2},
        {"252 is an address", {{"252", "last"}}, AppendProblem::None, -1},
    };
    const TEquipmentList list = ListOf({3});
    for (const Case& c : cases) {
        // The cases show the order of checks: blank rows are skipped, a missing name in a later
        // row is reported before a bad address in an earlier one ("name before address"), and "
        // 10" is trimmed before it is compared, so it repeats the first row.
        const AppendCheck check = CheckAppendRows(list, c.rows);
        EXPECT_EQ(check.problem, c.problem) << c.what;
        EXPECT_EQ(check.row, c.row) << c.what;
    }
}

TEST(AppendRows, StoresAddressAndPaddedName)
{
    TEquipmentList list = ListOf({3});
    // The blank middle row is skipped without being counted either way, and the spaces around 40
    // are trimmed; the new entries follow the listed one at index 0.
    const AppendOutcome outcome = AppendRows(list, {{"12", "Room 1"}, {"", ""}, {" 40 ", "机房"}});
    EXPECT_EQ(outcome.appended, 2);
    EXPECT_EQ(outcome.notAppended, 0);
    ASSERT_EQ(list.Count, 3);

    EXPECT_EQ(list.Entries[1].Address, 12);
    // A stored name is the text's bytes, with 0x0D in every unused byte of the fixed-size field.
    EquipmentName six;
    six.fill(0x0D);
    for (int i = 0; i < 6; ++i)
        six[i] = static_cast<uint8_t>("Room 1"[i]);
    EXPECT_EQ(list.Entries[1].Name, six) << "6 bytes and 34 bytes 0x0D";

    EXPECT_EQ(list.Entries[2].Address, 40);
    // The UTF-8 name is stored in GBK: the expected field is its four GBK bytes followed by
    // padding.
    EquipmentName gbk;
    gbk.fill(0x0D);
    const uint8_t room[] = {0xBB, 0xFA, 0xB7, 0xBF};
    std::copy(std::begin(room), std::end(room), gbk.begin());
    EXPECT_EQ(list.Entries[2].Name, gbk);
}

TEST(AppendRows, LongNameIsCutOnAWholeCharacter)
{
    TEquipmentList list;
    // 41 bytes in GBK: one ASCII letter and 20 two-byte characters; the last one does not fit.
    const std::string name = "A" + [] {
        std::string s;
        for (int i = 0; i < 20; ++i)
            s += "电";
        return s;
    }();
    // "A" takes byte 0 and 19 characters take bytes 1 to 38; the 20th would need bytes 39 and 40,
    // so it is dropped whole and byte 39 stays padding.
    AppendRows(list, {{"1", name}});
    const EquipmentName& stored = list.Entries[0].Name;
    EXPECT_EQ(stored[0], 'A');
    for (int i = 0; i < 19; ++i) {
        EXPECT_EQ(stored[1 + 2 * i], 0xB5) << i;
        EXPECT_EQ(stored[2 + 2 * i], 0xE7) << i;
    }
    EXPECT_EQ(stored[39], 0x0D) << "half a character is not kept";
}

TEST(AppendRows, FullListTakesWhatFitsAndCountsTheRest)
{
    // Distinct addresses from 1 to 252 always fit; a file with repeated addresses (the loader
    // takes it as it is) can leave less room than the grid has free addresses.
    TEquipmentList list;
    // 250 entries that share one address fill all but two of the 252 places, while the grid's four
    // addresses are unlisted and distinct.
    for (int i = 0; i < 250; ++i)
        list.Entries[list.Count++].Address = 200;
    const std::vector<AppendRow> rows{{"1", "a"}, {"2", "b"}, {"3", "c"}, {"4", "d"}};
    // The grid passes the check although only two places are left; AppendRows then stores rows in
    // grid order until the list is full and counts the rest as not appended.
    ASSERT_EQ(CheckAppendRows(list, rows).problem, AppendProblem::None);

    const AppendOutcome outcome = AppendRows(list, rows);
    EXPECT_EQ(outcome.appended, 2);
    EXPECT_EQ(outcome.notAppended, 2);
    EXPECT_EQ(list.Count, 252);
    EXPECT_EQ(list.Entries[251].Address, 2);
}

} // namespace
} // namespace pellor
