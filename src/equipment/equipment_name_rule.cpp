/*
 * Validates a name the operator typed by converting it to GBK and checking its byte length.
 */
#include "equipment/equipment_name_rule.h"

#include "platform/code_page.h"

namespace pellor {

CheckedName CheckEquipmentName(const std::string& utf8)
{
    CheckedName result;
    const std::string gbk = Utf8ToGbk(utf8);
    if (gbk.empty()) {
        result.check = NameCheck::Empty;
    } else if (gbk.size() > static_cast<std::size_t>(kEquipmentNameSize)) {
        result.check = NameCheck::TooLong;
    } else {
        result.check = NameCheck::Ok;
        result.name = MakeEquipmentName(gbk);
    }
    return result;
}

CheckedName CheckRenamedEquipmentName(const std::string& utf8, const EquipmentName& stored)
{
    const std::string storedText = EquipmentDisplayName(stored);
    // An unchanged name returns the stored field as it is, padding included. An empty stored name
    // never matches, so empty input still reaches the Empty check.
    if (!storedText.empty() && utf8 == GbkToUtf8(storedText))
        return {NameCheck::Ok, stored};
    return CheckEquipmentName(utf8);
}

} // namespace pellor
