/*
 * Turns a frame into one trace-console line, either as hex or as filtered characters.
 */
#include "engine/trace_line.h"

#include "protocol/hex_helpers.h"

namespace pellor {

namespace {

char TraceChar(uint8_t b)
{
    // The range '0' to 'z' covers digits, letters and some punctuation. The blank 0x20 lies
    // outside it, so it becomes 0x7F like the control bytes.
    const bool kept = b == 0x0A || b == 0x0D || (b >= 0x30 && b <= 0x7A) || b == 0x7E;
    return kept ? static_cast<char>(b) : '\x7F';
}

} // namespace

std::string TraceLine(const uint8_t* bytes, int n, bool hex)
{
    // A count of zero or less returns before bytes is read, so bytes is never touched then.
    if (n <= 0)
        return {};
    if (hex)
        return BytesToHex(bytes, n, " ");
    std::string line(static_cast<std::size_t>(n), '\0');
    for (int i = 0; i < n; ++i)
        line[static_cast<std::size_t>(i)] = TraceChar(bytes[i]);
    return line;
}

} // namespace pellor
