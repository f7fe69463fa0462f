/*
 * Tests lookups over an equipment list: the addresses 1 to 252 that no unit uses, the first unit
 * at a given device node, and the listed addresses in list order. ListOf numbers nodes as the tree
 * does, three per position.
 */
#include "equipment/equipment_lookup.h"

#include <gtest/gtest.h>

namespace pellor {
namespace {

TEquipmentList ListOf(std::initializer_list<uint8_t> addresses)
{
    TEquipmentList list;
    for (uint8_t a : addresses) {
        list.Entries[list.Count].Address = a;
        list.Entries[list.Count].NodeIndex = 3 * list.Count;
        ++list.Count;
    }
    return list;
}

TEST(FreeAddresses, OffersEveryAddressNoUnitHas)
{
    // With 1 and 3 taken, 250 of the 252 remain, in ascending order: 2, 4, 5 and so on up to 252.
    const std::vector<uint8_t> free = FreeAddresses(ListOf({1, 3}));
    ASSERT_EQ(free.size(), 250u);
    EXPECT_EQ(free[0], 2);
    EXPECT_EQ(free[1], 4);
    EXPECT_EQ(free[2], 5);
    EXPECT_EQ(free.back(), 252);

    EXPECT_EQ(FreeAddresses(TEquipmentList{}).size(), 252u);

    TEquipmentList full;
    // All 252 addresses, added in descending order, leave none free whatever the order.
    for (int a = 252; a >= 1; --a)
        full.Entries[full.Count++].Address = static_cast<uint8_t>(a);
    EXPECT_TRUE(FreeAddresses(full).empty());
}

TEST(FindEntryByNode, FindsTheFirstUnitOfThatNode)
{
    TEquipmentList list = ListOf({4, 9, 6});
    ASSERT_NE(FindEntryByNode(list, 3), nullptr);
    EXPECT_EQ(FindEntryByNode(list, 3)->Address, 9);
    EXPECT_EQ(FindEntryByNode(list, 4), nullptr) << "a page node's index is no unit";
    EXPECT_EQ(FindEntryByNode(list, 9), nullptr) << "past the list";
    // When the third unit also gets node 3, the earlier unit is still the one returned.
    list.Entries[2].NodeIndex = 3;
    EXPECT_EQ(FindEntryByNode(list, 3)->Address, 9);
}

TEST(ListedAddresses, InListOrder)
{
    EXPECT_EQ(ListedAddresses(ListOf({9, 2, 40})), (std::vector<uint8_t>{9, 2, 40}));
    EXPECT_TRUE(IsListedAddress(ListOf({9, 2}), 2));
    EXPECT_FALSE(IsListedAddress(ListOf({9, 2}), 3));
}

} // namespace
} // namespace pellor
