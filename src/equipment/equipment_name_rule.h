#pragma once
// The name rule of the add and property dialogs: the typed text in the GBK code page must not be
// empty and must fit the 40-byte name field whole, never cut.
#include <string>

#include "equipment/equipment_list.h"

namespace pellor {

enum class NameCheck { Ok, Empty, TooLong };

struct CheckedName
{
    NameCheck check = NameCheck::Empty;
    EquipmentName name{}; // the field to store (0x0D-padded); meaningful only when check is Ok
};

// utf8 is the text as the edit box holds it.
CheckedName CheckEquipmentName(const std::string& utf8);

// The rule of a rename: a text left as the dialog showed the stored name keeps the stored bytes,
// even those the shown text cannot carry (a lone GBK lead byte at the end of a name cut by another
// program shows as '?', which would otherwise be written in its place).
CheckedName CheckRenamedEquipmentName(const std::string& utf8, const EquipmentName& stored);

} // namespace pellor
