/*
 * Answers address and node queries with linear scans over the first Count entries; entries past
 * Count are never consulted.
 */
#include "equipment/equipment_lookup.h"

namespace pellor {

bool IsListedAddress(const TEquipmentList& list, uint8_t address)
{
    for (int i = 0; i < list.Count; ++i)
        if (list.Entries[i].Address == address)
            return true;
    return false;
}

std::vector<uint8_t> ListedAddresses(const TEquipmentList& list)
{
    std::vector<uint8_t> out;
    for (int i = 0; i < list.Count; ++i)
        out.push_back(list.Entries[i].Address);
    return out;
}

std::vector<uint8_t> FreeAddresses(const TEquipmentList& list)
{
    std::vector<uint8_t> out;
    // Each address costs a full scan of the list. For example, units at 1 and 3 give 2, then 4 to
    // 252.
    for (int a = kFirstBusAddress; a <= kLastBusAddress; ++a)
        if (!IsListedAddress(list, static_cast<uint8_t>(a)))
            out.push_back(static_cast<uint8_t>(a));
    return out;
}

const EquipmentEntry* FindEntryByNode(const TEquipmentList& list, int32_t nodeIndex)
{
    // The pointer points into list.Entries; after an edit it may point at a different unit or a
    // cleared slot.
    for (int i = 0; i < list.Count; ++i)
        if (list.Entries[i].NodeIndex == nodeIndex)
            return &list.Entries[i];
    return nullptr;
}

} // namespace pellor
