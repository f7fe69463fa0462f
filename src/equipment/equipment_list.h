#pragma once
// The monitored units (at most 252), their file "TreeNode.dat", and the poll cursor the
// codecs advance through them.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pellor {

constexpr int kMaxEquipment = 252;
constexpr int kEquipmentNameSize = 40;

using EquipmentName = std::array<uint8_t, kEquipmentNameSize>;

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
void AdvancePollCursor(TEquipmentList& list);

// A name field as the dialogs store it: the bytes, cut to whole GBK characters within 40
// bytes, then padded with 0x0D to the full field (so a 40-byte name has no terminator).
EquipmentName MakeEquipmentName(std::string_view bytes);
// The field's bytes up to the first NUL (at most 40), padding included.
std::string EquipmentNameText(const EquipmentName& name);
// The name as the tree and the property dialog show it: the bytes up to the first NUL or 0x0D.
std::string EquipmentDisplayName(const EquipmentName& name);

}  // namespace pellor
