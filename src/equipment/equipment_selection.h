#pragma once
// Which unit the main window has selected, and the list-side rules of the tree: device k
// has node index 3k (followed by its two page nodes), and the selection follows the position.
#include <cstdint>

#include "equipment/equipment_list.h"

namespace pellor {

constexpr int32_t kNodesPerDevice = 3; // the device node and its two page nodes

struct TEquipmentSelection
{
    int32_t FidxSelNode = -1; // absolute index of the selected node; -1 when the list is empty
    int32_t FSelItem = 0;     // 1-based list position of the selected unit; 0 when none
    uint8_t FSelDevAddr = 0;  // address of the selected unit; 0 when none
};

extern TEquipmentSelection EquipmentSelection;

// The address of the unit selected in the tree, the one every command and settings window acts on.
uint8_t GetSelDevAddr();

// The list side of a tree rebuild: numbers the device nodes 3k and moves the selection into
// the list (the same position, or the last one when the list got shorter; none when empty).
// The caller then builds the widget in list order and highlights node sel.FidxSelNode.
void RebuildTreeState(TEquipmentList& list, TEquipmentSelection& sel);

// A click on the node with absolute index clickedNode (a device node or one of its page nodes)
// selects the unit it belongs to; a node that belongs to no listed unit leaves no unit selected.
void SelectTreeNode(const TEquipmentList& list, TEquipmentSelection& sel, int32_t clickedNode);

}  // namespace pellor
