#pragma once
// The 24 device parameters a setting write can change, in the order the setting dialog lists
// them: labels, holding register, the kind of editor and the message shown when an entry fails.
#include <cstdint>
#include <span>

#include "state/language.h"

namespace pellor {

enum class TEditorKind : uint8_t {
    Choice,  // a fixed drop-down list
    Number,  // a whole number typed into a box
    Decimal, // a decimal number typed into a box, kept in tenths or hundredths
    Switch,  // one to four Enable/Disable groups over bits of the register
};

struct TParameterRow
{
    TText Label;
    uint16_t Register; // five-digit holding register number
    TEditorKind Kind;
    const char* Message; // shown when the entry is refused; the same in both languages
};

constexpr int kParameterRows = 24;

// Every row, position 0 to 23.
std::span<const TParameterRow> ParameterRows();
// The row at a list position; null outside 0..23.
const TParameterRow* ParameterRow(int position);
// The row's label in the language.
const char* RowLabel(const TParameterRow& row, TLanguage language);

} // namespace pellor
