#pragma once
// What the search window says when a search found no unit: what it tried and what to check.
#include <QString>
#include <cstdint>
#include "state/language.h"

namespace pellor {

QString NothingFoundText(uint8_t protocol, int32_t baudRate, uint8_t first, uint8_t last, TLanguage language);

}  // namespace pellor
