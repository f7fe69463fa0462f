/*
 * Parses and builds the simulator's ASCII-hex frames. A request passes four checks before its
 * fields and INFO are copied out: its start mark and CR, its header hex digits, the nibble check
 * and INFO size in LENGTH, and the 16-bit checksum. Replies are built by the same rules in
 * reverse. HexByte, HexWord and HexFloat give the upper-case hex text that responders put in INFO.
 */
#include "ascii_hex_frame.h"

#include <cstring>

namespace pellor::sim {

namespace {

// A frame has 1 + 8 + 4 + 4 + 1 characters besides INFO, so the INFO length is the frame size
// minus 18.
constexpr std::size_t kSmallestFrame = 18;  // a frame without INFO, carriage return included

// The value of one hex digit in either case, or -1 for any other character.
int Digit(uint8_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The hex number in frame[at, at + digits), or -1 when a character is not a hex digit.
long HexAt(const std::vector<uint8_t>& frame, std::size_t at, std::size_t digits)
{
    long value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        const int d = Digit(frame[at + i]);
        if (d < 0)
            return -1;
        value = value * 16 + d;
    }
    return value;
}

// Adds the three hex digits of the 12-bit LENID. LCHKSUM, the top nibble of LENGTH, makes all four
// nibbles add up to a multiple of 16.
unsigned NibbleSum(unsigned lenid)
{
    return (lenid >> 8 & 15) + (lenid >> 4 & 15) + (lenid & 15);
}

// Returns the value that brings the character sum to 0 modulo 0x10000. The outer modulo turns a
// sum that is already a multiple of 0x10000 into 0. For example, a body of "1" (0x31) gives
// 0xFFCF.
unsigned Checksum(const uint8_t* body, std::size_t n)
{
    unsigned sum = 0;
    for (std::size_t i = 0; i < n; ++i)
        sum += body[i];
    return (0x10000u - sum % 0x10000u) % 0x10000u;
}

}  // namespace

std::string HexByte(unsigned value)
{
    static const char digits[] = "0123456789ABCDEF";
    // Only the low eight bits of value count.
    return {digits[value >> 4 & 15], digits[value & 15]};
}

std::string HexWord(unsigned value)
{
    return HexByte(value >> 8 & 0xFF) + HexByte(value & 0xFF);
}

std::string HexFloat(float value)
{
    uint32_t bits = 0;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    std::string text;
    // Writes the bytes of the float's bit pattern from the least significant up, so 1.0f
    // (0x3F800000) gives "0000803F".
    for (int k = 0; k < 4; ++k)
        text += HexByte(bits >> (8 * k) & 0xFF);
    return text;
}

AsciiParse ParseAsciiRequest(const std::vector<uint8_t>& frame, AsciiRequest& out)
{
    if (frame.size() < kSmallestFrame || frame.front() != '~' || frame.back() != '\r')
        return AsciiParse::NotAFrame;
    const long ver = HexAt(frame, 1, 2), adr = HexAt(frame, 3, 2), cid1 = HexAt(frame, 5, 2),
               cid2 = HexAt(frame, 7, 2), length = HexAt(frame, 9, 4);
    if (ver < 0 || adr < 0 || cid1 < 0 || cid2 < 0 || length < 0)
        return AsciiParse::NotAFrame;
    out.Ver = static_cast<uint8_t>(ver);
    out.Adr = static_cast<uint8_t>(adr);
    out.Cid1 = static_cast<uint8_t>(cid1);
    out.Cid2 = static_cast<uint8_t>(cid2);

    // This cannot underflow, because the size was checked above to be at least 18.
    const std::size_t infoLength = frame.size() - kSmallestFrame;
    const unsigned lenid = static_cast<unsigned>(length) & 0xFFF;
    const unsigned lchksum = static_cast<unsigned>(length) >> 12;
    // Example: an INFO of 16 characters has LENID 0x010 with nibble sum 1. LCHKSUM must then be
    // 15, so LENGTH reads "F010".
    if ((lchksum + NibbleSum(lenid)) % 16 != 0 || lenid != infoLength)
        return AsciiParse::BadLength;
    // CHKSUM is the four characters before the CR. It covers everything after "~" up to itself.
    const std::size_t checksumAt = frame.size() - 5;
    if (HexAt(frame, checksumAt, 4) != static_cast<long>(Checksum(frame.data() + 1, checksumAt - 1)))
        return AsciiParse::BadChecksum;
    // INFO starts at position 13, after the 1 + 8 + 4 header characters.
    out.Info.assign(frame.begin() + 13, frame.begin() + static_cast<std::ptrdiff_t>(checksumAt));
    return AsciiParse::Ok;
}

std::vector<uint8_t> AsciiFrame(uint8_t ver, uint8_t adr, uint8_t cid1, uint8_t rtn, const std::string& info)
{
    const unsigned lenid = static_cast<unsigned>(info.size()) & 0xFFF;
    // The outer % 16 turns 16 into 0, so an empty INFO gets LCHKSUM 0 and LENGTH "0000".
    const unsigned lchksum = (16 - NibbleSum(lenid) % 16) % 16;
    const std::string body =
        HexByte(ver) + HexByte(adr) + HexByte(cid1) + HexByte(rtn) + HexWord(lchksum << 12 | lenid) + info;
    const std::string text =
        "~" + body + HexWord(Checksum(reinterpret_cast<const uint8_t*>(body.data()), body.size())) + "\r";
    return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace pellor::sim
