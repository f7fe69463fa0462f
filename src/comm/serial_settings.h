#pragma once
// Line settings and timeouts of the serial port, with the component's defaults, and the flag
// values its error and modem-state events carry.
#include <cstdint>

namespace pellor {

enum class TDtrControl : uint8_t { DtrEnable, DtrDisable, DtrHandshake };
enum class TRtsControl : uint8_t { RtsEnable, RtsDisable, RtsHandshake, RtsTransmissionAvailable };
enum class TByteSize : uint8_t { _5, _6, _7, _8 };
enum class TParity : uint8_t { None, Odd, Even, Mark, Space };
enum class TStopBits : uint8_t { _1, _1_5, _2 };

// Everything from BaudRate through ReplacedChar; applied to the line as one set.
struct TLineSettings
{
    int32_t BaudRate = 9600;
    bool ParityCheck = false;
    bool Outx_CtsFlow = false;
    bool Outx_DsrFlow = false;  // no termios counterpart
    TDtrControl DtrControl = TDtrControl::DtrEnable;
    bool DsrSensitivity = false;   // no termios counterpart
    bool TxContinueOnXoff = true;  // no termios counterpart
    bool Outx_XonXoffFlow = true;
    bool Inx_XonXoffFlow = true;
    bool ReplaceWhenParityError = false;
    bool IgnoreNullChar = false;  // no termios counterpart
    TRtsControl RtsControl = TRtsControl::RtsEnable;
    int16_t XonLimit = 500;   // no termios counterpart: the driver keeps its own
    int16_t XoffLimit = 500;  // no termios counterpart: the driver keeps its own
    TByteSize ByteSize = TByteSize::_8;
    TParity Parity = TParity::None;
    TStopBits StopBits = TStopBits::_1;
    char XonChar = 0x11;
    char XoffChar = 0x13;
    char ReplacedChar = 0x00;
};

// Milliseconds. A read ends after ReadIntervalTimeout of silence once a byte has come (0 or less:
// no such limit); the read-total pair, when not both 0, also ends it Multiplier * 2048 + Constant
// after it began. The write pair has no effect: every block is written out completely.
struct TCommTimeouts
{
    int32_t ReadIntervalTimeout = 100;
    uint32_t ReadTotalTimeoutMultiplier = 0;
    uint32_t ReadTotalTimeoutConstant = 0;
    uint32_t WriteTotalTimeoutMultiplier = 0;
    uint32_t WriteTotalTimeoutConstant = 0;
};

// Line-error flags of OnReceiveError.
constexpr uint32_t kLineErrorRxOver = 0x01;   // input buffer overflowed
constexpr uint32_t kLineErrorOverrun = 0x02;  // the UART lost a byte
constexpr uint32_t kLineErrorParity = 0x04;
constexpr uint32_t kLineErrorFrame = 0x08;
constexpr uint32_t kLineErrorBreak = 0x10;

// Bits of OnModemStateChange.
constexpr uint32_t kModemCarrierDetect = 8;
constexpr uint32_t kModemRing = 4;

// Longest chunk one read delivers.
constexpr int kReadChunkSize = 2048;

}  // namespace pellor
