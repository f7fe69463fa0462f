#pragma once
// The entries of a choice row for a unit, the entry its current value selects, and the text of
// a current value as a row shows it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "settings/device_context.h"
#include "state/language.h"

namespace pellor {

struct TChoice
{
    std::string Text;
    uint16_t Value; // the word written; negative values in two's complement
    friend bool operator==(const TChoice&, const TChoice&) = default;
};

// The entries of the choice row at position (empty for a row that is not a choice row).
// Only row 22 follows the language.
std::vector<TChoice> RowChoices(int position, const TDeviceContext& context, TLanguage language);

// The entry a current register value selects; -1 when it selects none.
int SelectedChoice(int position, const TDeviceContext& context, int32_t current);

// The value of entry in the list a row was opened with (shown), provided the unit's settings
// still give that same list (now); nothing when no entry is picked or when the list changed
// meanwhile (a voltage level that arrived after the row was opened changes the battery numbers),
// since an entry of the new list at the same place would write another value than the one shown.
std::optional<uint16_t> PickedChoiceValue(const std::vector<TChoice>& shown, const std::vector<TChoice>& now,
                                          int entry);

} // namespace pellor
