#pragma once
// The switch rows of the parameter table (18, 19, 20): which bits of their register each
// Enable/Disable group owns, what a group shows for a current word, and the word written.
#include <cstdint>
#include <span>

#include "state/language.h"

namespace pellor {

struct TSwitchGroup
{
    TText Label;
    uint16_t Bit;         // the bit's value (2, 4, 8 ...)
    bool SetMeansDisable; // else a set bit means "Enable"
};

// The groups of switch row position, in the order they are shown; empty for any other row.
std::span<const TSwitchGroup> SwitchGroups(int position);

// Whether the group shows "Enable" for the register's current word.
bool GroupEnabled(const TSwitchGroup& group, uint16_t current);

// The word to write: current with the row's own bits set or cleared by enabled (one flag per
// group, in order) and every other bit kept.
uint16_t SwitchWord(int position, uint16_t current, std::span<const bool> enabled);

} // namespace pellor
