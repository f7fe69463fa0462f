#include "equipment/equipment_selection.h"

#include <gtest/gtest.h>

namespace pellor {
namespace {

TEquipmentList ListOfCount(int count)
{
    TEquipmentList list;
    for (int i = 0; i < count; ++i) {
        list.Entries[i].Address = static_cast<uint8_t>(i + 1);
        list.Entries[i].NodeIndex = 0xFF; // stale, as read from a file
    }
    list.Count = static_cast<uint8_t>(count);
    return list;
}

TEST(RebuildTreeState, NumbersDeviceNodesInStepsOfThree)
{
    TEquipmentList list = ListOfCount(100);
    TEquipmentSelection sel;
    RebuildTreeState(list, sel);
    EXPECT_EQ(list.Entries[0].NodeIndex, 0);
    EXPECT_EQ(list.Entries[1].NodeIndex, 3);
    EXPECT_EQ(list.Entries[85].NodeIndex, 255);
    EXPECT_EQ(list.Entries[86].NodeIndex, 258) << "past one byte the index must stay exact";
    EXPECT_EQ(list.Entries[99].NodeIndex, 297);
}

TEST(RebuildTreeState, ClampsSelectionIntoTheList)
{
    struct Case
    {
        int Count;
        int32_t SelItemBefore;
        int32_t SelItem, SelNode;
        uint8_t SelAddr;
    };
    const Case cases[] = {
        {0, 2, 0, -1, 0},                           // empty list: nothing selected
        {3, 0, 1, 0, 1},                            // at start the first unit is selected
        {3, -4, 1, 0, 1},          {3, 2, 2, 3, 2}, // the position is kept
        {3, 3, 3, 6, 3},           {2, 3, 2, 3, 2}, // the last unit was deleted: the new last one
        {120, 100, 100, 297, 100},
    };
    for (const Case& c : cases) {
        TEquipmentList list = ListOfCount(c.Count);
        TEquipmentSelection sel{123, c.SelItemBefore, 99};
        RebuildTreeState(list, sel);
        EXPECT_EQ(sel.FSelItem, c.SelItem) << "count " << c.Count << " item " << c.SelItemBefore;
        EXPECT_EQ(sel.FidxSelNode, c.SelNode) << "count " << c.Count << " item " << c.SelItemBefore;
        EXPECT_EQ(sel.FSelDevAddr, c.SelAddr) << "count " << c.Count << " item " << c.SelItemBefore;
    }
}

TEST(SelectTreeNode, SelectsTheUnitOfTheClickedNode)
{
    TEquipmentList list = ListOfCount(100);
    TEquipmentSelection sel;
    RebuildTreeState(list, sel);

    struct Case
    {
        int32_t Clicked;
        int32_t SelItem;
        uint8_t SelAddr;
    };
    const Case cases[] = {
        {0, 1, 1},                    // device node
        {4, 2, 2},                    // first page node of the second unit
        {5, 2, 2},                    // its second page node
        {255, 86, 86},                // the 86th unit, the last one a byte can name
        {258, 87, 87},                // the 87th unit
        {260, 87, 87},                // a page node of it
        {299, 100, 100}, {300, 0, 0}, // past the list
        {-1, 0, 0},
    };
    for (const Case& c : cases) {
        SelectTreeNode(list, sel, c.Clicked);
        EXPECT_EQ(sel.FidxSelNode, c.Clicked);
        EXPECT_EQ(sel.FSelItem, c.SelItem) << "node " << c.Clicked;
        EXPECT_EQ(sel.FSelDevAddr, c.SelAddr) << "node " << c.Clicked;
    }
}

TEST(GetSelDevAddr, AnswersTheGlobalSelection)
{
    EquipmentSelection.FSelDevAddr = 42;
    EXPECT_EQ(GetSelDevAddr(), 42);
    EquipmentSelection = TEquipmentSelection{};
    EXPECT_EQ(GetSelDevAddr(), 0);
}

}  // namespace
}  // namespace pellor
