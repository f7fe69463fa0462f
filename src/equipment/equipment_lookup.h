#pragma once
// Questions the equipment dialogs ask of the list: which addresses are taken or free, and which
// unit a tree node stands for.
#include <cstdint>
#include <vector>

#include "equipment/equipment_list.h"

namespace pellor {

constexpr uint8_t kFirstBusAddress = 1;
constexpr uint8_t kLastBusAddress = 252;

bool IsListedAddress(const TEquipmentList& list, uint8_t address);

// The listed units' addresses in list order.
std::vector<uint8_t> ListedAddresses(const TEquipmentList& list);

// Every address from 1 to 252 that no listed unit has, ascending.
std::vector<uint8_t> FreeAddresses(const TEquipmentList& list);

// The first unit whose device node has this absolute index, or null.
const EquipmentEntry* FindEntryByNode(const TEquipmentList& list, int32_t nodeIndex);

} // namespace pellor
