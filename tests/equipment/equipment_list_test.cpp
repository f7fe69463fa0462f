/*
 * Tests the round-robin poll cursor and the fixed 40-byte equipment name. AdvancePollCursor moves
 * PollIndex, a 1-based position, to the next unit and copies that unit's address into PollAddress.
 * It wraps after Count and stays at 0 on an empty list, and an overload without arguments drives
 * the shared EquipmentList. The name tests check that MakeEquipmentName pads with 0x0D, cuts at 40
 * bytes and never splits a two-byte character. They also check that the text form stops at a NUL
 * while the display form also stops at padding.
 */
#include "equipment/equipment_list.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace pellor {
namespace {

// Sets addresses only; Count grows with each one.
TEquipmentList ListWithAddresses(std::initializer_list<uint8_t> addresses)
{
    TEquipmentList list;
    for (uint8_t a : addresses)
        list.Entries[list.Count++].Address = a;
    return list;
}

TEST(AdvancePollCursor, EmptyListKeepsCursorAtZero)
{
    TEquipmentList list;
    for (int i = 0; i < 3; ++i) {
        AdvancePollCursor(list);
        // With no units both fields stay 0 rather than naming a slot.
        EXPECT_EQ(list.PollIndex, 0);
        EXPECT_EQ(list.PollAddress, 0);
    }
}

TEST(AdvancePollCursor, VisitsUnitsRoundRobinInListOrder)
{
    TEquipmentList list = ListWithAddresses({12, 5, 200});
    // PollIndex is 1-based: it reaches 3 for the last of three units, then returns to 1.
    const std::vector<std::pair<int, int>> expected = {{1, 12}, {2, 5}, {3, 200}, {1, 12}, {2, 5}};
    for (const auto& [index, address] : expected) {
        AdvancePollCursor(list);
        EXPECT_EQ(list.PollIndex, index);
        EXPECT_EQ(list.PollAddress, address);
    }
}

TEST(AdvancePollCursor, CursorLeftPastTheEndStartsOver)
{
    TEquipmentList list = ListWithAddresses({9, 8});
    list.PollIndex = 5; // as after deleting units behind the cursor
    list.PollAddress = 77;
    // An index at or past Count wraps to the first unit, and the stale address is replaced.
    AdvancePollCursor(list);
    EXPECT_EQ(list.PollIndex, 1);
    EXPECT_EQ(list.PollAddress, 9);

    list.Count = 0; // a list emptied under the cursor
    AdvancePollCursor(list);
    EXPECT_EQ(list.PollIndex, 0);
    EXPECT_EQ(list.PollAddress, 0);
}

TEST(AdvancePollCursor, FullListWrapsAfterTheLastUnit)
{
    TEquipmentList list;
    for (int i = 0; i < kMaxEquipment; ++i)
        list.Entries[i].Address = static_cast<uint8_t>(i + 1);
    list.Count = kMaxEquipment;
    // From 251 one step reaches 252, so an index equal to kMaxEquipment is a valid position; the
    // next step wraps to 1.
    list.PollIndex = kMaxEquipment - 1;
    AdvancePollCursor(list);
    EXPECT_EQ(list.PollIndex, 252);
    EXPECT_EQ(list.PollAddress, 252);
    AdvancePollCursor(list);
    EXPECT_EQ(list.PollIndex, 1);
    EXPECT_EQ(list.PollAddress, 1);
}

TEST(AdvancePollCursor, GlobalListVersionMovesTheGlobalCursor)
{
    // The global list is reset at the end so that other tests find it empty.
    EquipmentList = ListWithAddresses({3, 4});
    AdvancePollCursor();
    AdvancePollCursor();
    EXPECT_EQ(EquipmentList.PollIndex, 2);
    EXPECT_EQ(EquipmentList.PollAddress, 4);
    EquipmentList = TEquipmentList{};
}

std::vector<uint8_t> Bytes(const EquipmentName& name)
{
    return {name.begin(), name.end()};
}

// Expected field: the given bytes, then pad up to kEquipmentNameSize.
std::vector<uint8_t> Padded(std::vector<uint8_t> head, uint8_t pad = 0x0D)
{
    head.resize(kEquipmentNameSize, pad);
    return head;
}

TEST(EquipmentName, DialogNamesArePaddedWithCarriageReturns)
{
    struct Case
    {
        const char* Name;
        std::string Input;
        std::vector<uint8_t> Expected;
    };
    const std::string forty(40, 'x');
    // GBK for two Chinese characters: C9 CF, BA A3.
    const std::string gbk = "\xC9\xCF\xBA\xA3";
    const Case cases[] = {
        {"three bytes", "UPS", Padded({'U', 'P', 'S'})},
        {"empty", "", Padded({})},
        {"exactly forty bytes, no terminator", forty, std::vector<uint8_t>(40, 'x')},
        {"longer names are cut", forty + "yz", std::vector<uint8_t>(40, 'x')},
        {"double-byte characters kept whole", gbk, Padded({0xC9, 0xCF, 0xBA, 0xA3})},
        // 39 single bytes then a two-byte character: the character does not fit and is dropped.
        {"character straddling the end dropped", std::string(39, 'a') + gbk,
         Padded(std::vector<uint8_t>(39, 'a'))},
        {"38 bytes and one character fill the field", std::string(38, 'a') + "\xC9\xCF",
         [] {
             std::vector<uint8_t> v(38, 'a');
             v.push_back(0xC9);
             v.push_back(0xCF);
             return v;
         }()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bytes(MakeEquipmentName(c.Input)), c.Expected) << c.Name;
}

TEST(EquipmentName, TextEndsAtFirstNulAndDisplayDropsPadding)
{
    EquipmentName nulTerminated{};
    nulTerminated[0] = 'A';
    nulTerminated[1] = 'b';
    EXPECT_EQ(EquipmentNameText(nulTerminated), "Ab");
    EXPECT_EQ(EquipmentDisplayName(nulTerminated), "Ab");

    const EquipmentName padded = MakeEquipmentName("UPS 1");
    EXPECT_EQ(EquipmentNameText(padded), "UPS 1" + std::string(35, '\r')) << "padding is part of the text";
    EXPECT_EQ(EquipmentDisplayName(padded), "UPS 1");

    EquipmentName strayAfterPadding = MakeEquipmentName("UPS");
    // A stray byte after the padding is not shown.
    strayAfterPadding[10] = 'x';
    EXPECT_EQ(EquipmentDisplayName(strayAfterPadding), "UPS") << "display ends at the first padding byte";

    EquipmentName full;
    full.fill('z');
    EXPECT_EQ(EquipmentNameText(full), std::string(40, 'z')) << "a name without terminator is read whole";
}

}  // namespace
}  // namespace pellor
