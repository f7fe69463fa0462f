#include "equipment/equipment_list.h"

#include <algorithm>

#include "platform/code_page.h"

namespace pellor {

TEquipmentList EquipmentList;

void AdvancePollCursor()
{
    AdvancePollCursor(EquipmentList);
}

void AdvancePollCursor(TEquipmentList& list)
{
    const int count = std::min<int>(list.Count, kMaxEquipment);
    if (count == 0) {
        list.PollIndex = 0;
        list.PollAddress = 0;
        return;
    }
    // A deletion can leave the cursor past the end; it then starts over at the first unit.
    list.PollIndex = list.PollIndex >= count ? 1 : list.PollIndex + 1;
    list.PollAddress = list.Entries[list.PollIndex - 1].Address;
}

namespace {

constexpr uint8_t kNamePadding = 0x0D;

}  // namespace

EquipmentName MakeEquipmentName(std::string_view bytes)
{
    // Cutting inside a double-byte character would leave a stray lead byte that garbles the
    // name's last character on every display.
    const std::string kept = TruncateGbk(std::string(bytes), kEquipmentNameSize);
    EquipmentName name;
    name.fill(kNamePadding);
    std::copy(kept.begin(), kept.end(), name.begin());
    return name;
}

std::string EquipmentNameText(const EquipmentName& name)
{
    const auto end = std::find(name.begin(), name.end(), uint8_t{0});
    return std::string(name.begin(), end);
}

std::string EquipmentDisplayName(const EquipmentName& name)
{
    // GBK trail bytes are 0x40 or above, so a 0x0D byte is always padding, never part of a
    // character.
    const auto end =
        std::find_if(name.begin(), name.end(), [](uint8_t b) { return b == 0 || b == kNamePadding; });
    return std::string(name.begin(), end);
}

}  // namespace pellor
