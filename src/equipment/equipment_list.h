#pragma once
// The monitored units (at most 252), their file "TreeNode.dat", and the poll cursor the
// codecs advance through them.
#include <array>
#include <cstdint>

namespace pellor {

constexpr int kMaxEquipment = 252;
constexpr int kEquipmentNameSize = 40;

struct EquipmentEntry
{
    // Absolute tree node index; wider than the file's byte so units past the 86th are found.
    int32_t NodeIndex = 0;
    uint8_t Address = 0;
    std::array<uint8_t, kEquipmentNameSize> Name{};   // GBK bytes, NUL- or 0x0D-padded
};

struct TEquipmentList
{
    std::array<EquipmentEntry, kMaxEquipment> Entries{};
    uint8_t Count = 0;
    uint8_t PollIndex = 0;     // 1-based position of the unit being polled; 0 when empty
    uint8_t PollAddress = 0;   // address of the unit the current request is for
};

extern TEquipmentList EquipmentList;

// Moves the poll cursor to the next listed unit and sets PollAddress (0 when the list is empty).
void AdvancePollCursor();

}  // namespace pellor
