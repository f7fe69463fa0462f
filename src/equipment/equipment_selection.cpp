#include "equipment/equipment_selection.h"

namespace pellor {

TEquipmentSelection EquipmentSelection;

uint8_t GetSelDevAddr()
{
    return EquipmentSelection.FSelDevAddr;
}

void RebuildTreeState(TEquipmentList& list, TEquipmentSelection& sel)
{
    const int32_t count = list.Count;
    for (int32_t k = 0; k < count; ++k)
        list.Entries[k].NodeIndex = kNodesPerDevice * k;

    if (count == 0) {
        sel = TEquipmentSelection{};
        return;
    }
    // The selection keeps its position, not its unit: after a deletion the unit that moved up
    // into the position is selected.
    if (sel.FSelItem <= 0)
        sel.FSelItem = 1;
    if (sel.FSelItem > count)
        sel.FSelItem = count;
    const EquipmentEntry& selected = list.Entries[sel.FSelItem - 1];
    sel.FSelDevAddr = selected.Address;
    sel.FidxSelNode = selected.NodeIndex;
}

void SelectTreeNode(const TEquipmentList& list, TEquipmentSelection& sel, int32_t clickedNode)
{
    sel.FidxSelNode = clickedNode;
    // A page node belongs to the device node right above it.
    const int32_t deviceNode = clickedNode - clickedNode % kNodesPerDevice;
    sel.FSelItem = 0;
    sel.FSelDevAddr = 0;
    if (clickedNode < 0)
        return;
    for (int32_t k = 0; k < list.Count; ++k) {
        if (list.Entries[k].NodeIndex == deviceNode) {
            sel.FSelItem = k + 1;
            sel.FSelDevAddr = list.Entries[k].Address;
            return;
        }
    }
}

}  // namespace pellor
