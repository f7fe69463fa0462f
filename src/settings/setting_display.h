#pragma once
// How the user settings view writes a unit's setting values: signed percentages, tenths and
// hundredths, the work and operation mode names and the Enable/Disable words of switch bits.
#include <cstdint>
#include <string>

#include "state/language.h"

namespace pellor {

// "Single", "ECO", "Master", "Slave", "Parallel" for 0..4, empty for anything else.
std::string WorkModeText(int32_t mode);
// The word as a signed 16-bit number followed by "%" (65491 -> "-45%").
std::string SignedPercentText(uint16_t word);
// The word as signed tenths with one decimal followed by "%" (65531 -> "-0.5%").
std::string SignedTenthsPercentText(uint16_t word);
// The word in tenths or hundredths with one or two decimals ("1.0", "2.30").
std::string TenthsText(uint16_t word);
std::string HundredthsText(uint16_t word);
// "Enable" or "Disable" for one bit of a word; setMeansEnable says which a set bit shows.
std::string SwitchText(uint16_t word, uint16_t bit, bool setMeansEnable);
// Operation mode 0, 1, 2 by name in the language, anything else in decimal.
std::string OperationModeText(uint8_t mode, TLanguage language);

} // namespace pellor
