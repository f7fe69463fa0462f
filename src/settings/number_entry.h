#pragma once
// The number rows of the parameter table: what the box shows for a current value, and whether
// a typed entry is accepted, with the word it writes or the message and the box's new text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "settings/device_context.h"

namespace pellor {

struct TNumberCheck
{
    bool Accepted = false;
    uint16_t Value = 0;             // the word to store when accepted
    std::string Message;            // the row's message when refused
    std::optional<std::string> Box; // the box's new text, when the row rewrites it
};

// The box text for a row's current value (tenths or hundredths with their decimals).
std::string NumberBoxText(int position, uint16_t current);

// Checks the text typed into the box of number row position against the unit's context.
TNumberCheck CheckNumberEntry(int position, std::string_view text, const TDeviceContext& context);

} // namespace pellor
