/*
 * Tests the rows that pick from fixed entries. RowChoices builds the entries, each a display text
 * and the value to write, from the row, the model in the context, its voltage level and the
 * language. SelectedChoice maps a value read from the device back to an entry index, or -1 when
 * none matches. PickedChoiceValue decides whether an entry picked from an earlier list may still
 * be written. Negative settings travel as 16-bit two's complement, so -45 appears as 65536 - 45 =
 * 65491.
 */
#include "settings/parameter_choices.h"

#include <gtest/gtest.h>

#include <vector>

namespace pellor {
namespace {

constexpr TLanguage kEn = TLanguage::English;
constexpr TLanguage kZh = TLanguage::Chinese;

// Keeps only the texts, so a whole list can be compared in one EXPECT_EQ.
std::vector<std::string> Texts(const std::vector<TChoice>& choices)
{
    std::vector<std::string> out;
    for (const TChoice& c : choices)
        out.push_back(c.Text);
    return out;
}

// Name is printed on failure; Expected is the entry index, or -1 for none.
struct SelectionCase
{
    const char* Name;
    int Position;
    TDeviceContext Context;
    int32_t Current;
    int Expected;
};

class SelectionTable : public ::testing::TestWithParam<SelectionCase>
{
};

TEST_P(SelectionTable, CurrentValueSelectsEntry)
{
    const SelectionCase& c = GetParam();
    EXPECT_EQ(SelectedChoice(c.Position, c.Context, c.Current), c.Expected) << c.Name;
}

const TDeviceContext kIbn{"IBN0874"};
const TDeviceContext kZna{"ZNA208"};
// An IBN0874 context with the given voltage level; the row 4 and row 7 lists depend on it.
TDeviceContext Ibn(uint16_t volt)
{
    TDeviceContext c{"IBN0874"};
    c.VoltLevel = volt;
    return c;
}

// Row 6 values are tenths of a percent and select the smallest entry at or above them in 0.5%
// steps. So -7 selects -0.5% at index 9, 1 selects 0.5% at index 11, and -300 selects the first
// entry. 51 selects nothing because no entry is that high. Row 4 on ZNA208 follows another rule:
// 10 or less selects 10% and 25 or more selects 25%, but 21 to 24 match nothing.
INSTANTIATE_TEST_SUITE_P(
    Rows, SelectionTable,
    ::testing::Values(
        SelectionCase{"work mode parallel", 0, kIbn, 4, 2}, SelectionCase{"work mode master", 0, kIbn, 2, -1},
        SelectionCase{"ZNA208 voltage 230 selects nothing", 1, kZna, 230, -1},
        SelectionCase{"ZNA208 voltage 127", 1, kZna, 127, 1},
        SelectionCase{"IBN0874 voltage 240", 1, kIbn, 240, 2}, SelectionCase{"frequency 60", 2, kIbn, 60, 1},
        SelectionCase{"bypass range 3", 3, kIbn, 3, -1},
        SelectionCase{"upper limit 10 or less", 4, kZna, 0, 0},
        SelectionCase{"upper limit 11", 4, kZna, 11, 1}, SelectionCase{"upper limit 20", 4, kZna, 20, 2},
        SelectionCase{"upper limit 21 to 24", 4, kZna, 24, -1},
        SelectionCase{"upper limit 25 or more", 4, kZna, 200, 3},
        SelectionCase{"IBN0874 at 240 V: 20 has no entry", 4, Ibn(240), 20, -1},
        SelectionCase{"IBN0874 at 230 V: 25 has no entry", 4, Ibn(230), 30, -1},
        SelectionCase{"IBN0874 lower limit -45", 5, kIbn, 65491, 0},
        SelectionCase{"ZNA208 lower limit -45 is not offered", 5, kZna, 65491, -1},
        SelectionCase{"ZNA208 lower limit -40", 5, kZna, 65496, 0},
        SelectionCase{"lower limit -10", 5, kZna, 65526, 3},
        SelectionCase{"adjustment -7 selects -0.5%", 6, kIbn, 65529, 9},
        SelectionCase{"adjustment 0", 6, kIbn, 0, 10},
        SelectionCase{"adjustment 1 rounds up", 6, kIbn, 1, 11},
        SelectionCase{"adjustment 50", 6, kIbn, 50, 20}, SelectionCase{"adjustment 51", 6, kIbn, 51, -1},
        SelectionCase{"adjustment -50", 6, kIbn, 65486, 0},
        SelectionCase{"adjustment -300", 6, kIbn, 65236, 0},
        SelectionCase{"IBN0874 at 230 V, 40 batteries", 7, Ibn(230), 40, 5},
        SelectionCase{"IBN0874 below 220 V, short list", 7, Ibn(208), 26, 5},
        SelectionCase{"ZNA208 40 batteries: none", 7, kZna, 40, -1},
        SelectionCase{"ZNA208 odd count", 7, kZna, 17, 0}, SelectionCase{"boost 2.40", 9, kIbn, 240, 10},
        SelectionCase{"boost 2.41", 9, kIbn, 241, -1}, SelectionCase{"float 2.29", 10, kIbn, 229, 9},
        SelectionCase{"float 2.30", 10, kIbn, 230, -1}, SelectionCase{"operation mode 2", 22, kIbn, 2, 1},
        SelectionCase{"operation mode 1", 22, kIbn, 1, -1}));

// The IBN0874 row 4 list shortens as the voltage level rises: 240 V offers 10% and 15%, 230 V adds
// 20%, and 220 V adds 25%. Row 8 is a typed number, so it has no list.
TEST(RowChoices, ListsFollowModelAndVoltageLevel)
{
    EXPECT_EQ(Texts(RowChoices(1, kZna, kEn)), (std::vector<std::string>{"120V", "127V", "133V"}));
    EXPECT_EQ(Texts(RowChoices(4, Ibn(240), kEn)), (std::vector<std::string>{"10%", "15%"}));
    EXPECT_EQ(Texts(RowChoices(4, Ibn(230), kEn)), (std::vector<std::string>{"10%", "15%", "20%"}));
    EXPECT_EQ(Texts(RowChoices(4, Ibn(220), kEn)), (std::vector<std::string>{"10%", "15%", "20%", "25%"}));
    EXPECT_EQ(Texts(RowChoices(5, kIbn, kEn)), (std::vector<std::string>{"-45%", "-30%", "-20%", "-10%"}));
    EXPECT_EQ(Texts(RowChoices(7, kZna, kEn)), (std::vector<std::string>{"16", "18", "20", "22", "24", "26"}));
    EXPECT_EQ(RowChoices(7, Ibn(230), kEn).size(), 11u);
    EXPECT_EQ(RowChoices(7, Ibn(230), kEn).back().Value, 50);
    EXPECT_EQ(Texts(RowChoices(22, kIbn, kZh)), (std::vector<std::string>{"普通模式", "变频模式"}));
    EXPECT_EQ(Texts(RowChoices(22, kIbn, kEn)), (std::vector<std::string>{"Normal", "Freq Variable"}));
    EXPECT_TRUE(RowChoices(8, kIbn, kEn).empty());
}

// -5% is -50 tenths, written as 65536 - 50 = 65486, and 1.5% at index 13 is 15 tenths. The last
// checks pin single entries of rows 5, 0, 9 and 10 on ZNA208.
TEST(RowChoices, AdjustmentEntriesWriteTenthsInTwosComplement)
{
    const std::vector<TChoice> adj = RowChoices(6, kIbn, kEn);
    ASSERT_EQ(adj.size(), 21u);
    EXPECT_EQ(adj[0].Text, "-5%");
    EXPECT_EQ(adj[0].Value, 65486);
    EXPECT_EQ(adj[9].Text, "-0.5%");
    EXPECT_EQ(adj[10].Text, "0%");
    EXPECT_EQ(adj[13].Text, "1.5%");
    EXPECT_EQ(adj[13].Value, 15);
    EXPECT_EQ(adj[20].Text, "5%");
    EXPECT_EQ(RowChoices(5, kZna, kEn)[0].Value, 65496);
    EXPECT_EQ(RowChoices(0, kZna, kEn)[2].Value, 4);
    EXPECT_EQ(RowChoices(9, kZna, kEn)[0].Text, "2.30");
    EXPECT_EQ(RowChoices(10, kZna, kEn)[9].Value, 229);
}

// Row 7 of an IBN0874 opened before its voltage level was read lists 16..26; once 230 V arrives
// the list is 30..50, and the third entry would be 34 instead of the "20" the operator picked.
TEST(PickedChoiceValue, TheEntryShownIsWrittenOnlyWhileItsListStillApplies)
{
    // The list the operator saw is kept next to the list for the current context. Entry 2 reads
    // "20" in the first but holds 34 in the second, and writing that 34 is what the check must
    // prevent.
    const std::vector<TChoice> opened = RowChoices(7, Ibn(0), kEn);
    const std::vector<TChoice> later = RowChoices(7, Ibn(230), kEn);
    ASSERT_EQ(opened.at(2).Text, "20");
    ASSERT_EQ(later.at(2).Value, 34);
    struct Case
    {
        const char* name;
        const std::vector<TChoice>& now;
        int entry;
        std::optional<uint16_t> expected;
    };
    // A value comes back only when the current list still equals the opened one and the index lies
    // inside it. A changed list, -1 or an index equal to the size all give nullopt.
    const Case cases[] = {
        {"list unchanged", opened, 2, 20},
        {"voltage level arrived meanwhile", later, 2, std::nullopt},
        {"no entry picked", opened, -1, std::nullopt},
        {"past the end", opened, static_cast<int>(opened.size()), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PickedChoiceValue(opened, c.now, c.entry), c.expected) << c.name;
    // Only the language changes row 22's texts: a list in the other language is another list.
    EXPECT_EQ(PickedChoiceValue(RowChoices(22, kIbn, kEn), RowChoices(22, kIbn, kZh), 1), std::nullopt);
}

} // namespace
} // namespace pellor
