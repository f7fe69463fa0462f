#pragma once
// Changes the operator makes to the equipment list. Each one changes the list, rebuilds the
// tree state and saves the whole file. A failed save throws std::runtime_error after the list
// and selection have changed, so the caller should rebuild its tree widget before reporting it.
#include <filesystem>

#include "equipment/equipment_list.h"
#include "equipment/equipment_selection.h"

namespace pellor {

// Appends the unit; a full list (252 units) ignores it and returns false without saving.
bool AddEquipment(TEquipmentList& list, TEquipmentSelection& sel, const EquipmentEntry& entry,
                  const std::filesystem::path& recordDir);

// Removes every unit with the selected address; the unit that moves into its position (or the
// new last unit) becomes selected.
void DeleteEquipment(TEquipmentList& list, TEquipmentSelection& sel, const std::filesystem::path& recordDir);

// Gives the first unit with this node index the new name; saves even when none matched.
void RenameEquipment(TEquipmentList& list, TEquipmentSelection& sel, int32_t nodeIndex,
                     const EquipmentName& name, const std::filesystem::path& recordDir);

// For callers that changed the list themselves (the bus search appends units): rebuild the tree
// state and save.
void CommitEquipmentList(TEquipmentList& list, TEquipmentSelection& sel,
                         const std::filesystem::path& recordDir);

}  // namespace pellor
