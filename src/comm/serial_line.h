#pragma once
// Puts a serial line (an open terminal descriptor) into raw mode with the given settings.
#include "comm/serial_settings.h"

namespace pellor {

// Speed, frame, flow control and the DTR/RTS lines in one step; any rate the driver accepts,
// also those without a standard constant (14400). False when the driver refused the frame
// settings; refusals of the modem-line requests are ignored (a pseudo-terminal has no lines).
//
// Where termios has no counterpart: Outx_DsrFlow, DsrSensitivity, TxContinueOnXoff, XonLimit,
// XoffLimit and IgnoreNullChar are not applied; DtrHandshake holds DTR asserted; RtsHandshake
// and Outx_CtsFlow both mean CRTSCTS (one switch for both directions on Linux);
// RtsTransmissionAvailable asks the driver's RS-485 mode to raise RTS while sending; one and a
// half stop bits is CSTOPB (UARTs send 1.5 with 5 data bits). A byte received with a parity or
// framing error reads as 0 whether or not ReplaceWhenParityError is set, whatever ReplacedChar is.
// False with errno set when the driver refuses them.
bool ApplyLineSettings(int fd, const TLineSettings& settings);

}  // namespace pellor
