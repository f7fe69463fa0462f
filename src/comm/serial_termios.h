#pragma once
// How line settings become the kernel's terminal flags (termios2, which carries any rate).
// The kernel header clashes with <termios.h>: include this only where that one is not.
#include "comm/serial_settings.h"

#include <asm/termbits.h>

namespace pellor {

// Rewrites the flags, control characters and rates of t that the settings decide (raw mode,
// frame, flow control, rate); leaves the rest as read from the line.
void BuildLineTermios(const TLineSettings& settings, termios2& t);

}  // namespace pellor
