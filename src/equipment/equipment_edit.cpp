/*
 * Applies the operator's edits to the equipment list. Each edit changes the entries in place, then
 * CommitEquipmentList rebuilds the tree state before writing the file. The tree state therefore
 * matches the list even when the save throws.
 */
#include "equipment/equipment_edit.h"

#include "equipment/equipment_file.h"

namespace pellor {

void CommitEquipmentList(TEquipmentList& list, TEquipmentSelection& sel,
                         const std::filesystem::path& recordDir)
{
    RebuildTreeState(list, sel);
    SaveEquipmentFile(list, recordDir);
}

bool AddEquipment(TEquipmentList& list, TEquipmentSelection& sel, const EquipmentEntry& entry,
                  const std::filesystem::path& recordDir)
{
    // At 252 units a new entry would fall beyond Entries, so it returns before anything changes.
    if (list.Count >= kMaxEquipment)
        return false;
    list.Entries[list.Count] = entry;
    ++list.Count;
    CommitEquipmentList(list, sel, recordDir);
    return true;
}

void DeleteEquipment(TEquipmentList& list, TEquipmentSelection& sel, const std::filesystem::path& recordDir)
{
    // Compacts in place and keeps the order. For example, addresses 5, 7, 5, 9 with 5 selected
    // leave kept at 2, holding 7 and 9.
    int kept = 0;
    for (int i = 0; i < list.Count; ++i) {
        if (list.Entries[i].Address != sel.FSelDevAddr)
            list.Entries[kept++] = list.Entries[i];
    }
    // Clear the vacated slots so no removed unit lingers behind the count.
    for (int i = kept; i < list.Count; ++i)
        list.Entries[i] = EquipmentEntry{};
    // kept never exceeds the old Count, so the cast cannot overflow.
    list.Count = static_cast<uint8_t>(kept);
    CommitEquipmentList(list, sel, recordDir);
}

void RenameEquipment(TEquipmentList& list, TEquipmentSelection& sel, int32_t nodeIndex,
                     const EquipmentName& name, const std::filesystem::path& recordDir)
{
    for (int i = 0; i < list.Count; ++i) {
        // Only the first match is renamed; later entries with the same node index keep their
        // names.
        if (list.Entries[i].NodeIndex == nodeIndex) {
            list.Entries[i].Name = name;
            break;
        }
    }
    CommitEquipmentList(list, sel, recordDir);
}

}  // namespace pellor
