/*
 * Converts between hex text, bytes and numbers for the ASCII-hex frames. HexDigitValue is the one
 * digit decoder, and its 16 means "not a digit": HexToInt stops there, Hex4ToWord skips it, and
 * HexTextToBytes never meets it because KeepHexChars filters first. Every encoder takes its digits
 * from kHexDigits, so all hex produced here is upper case.
 */
#include "protocol/hex_helpers.h"

#include <cstring>

namespace pellor {

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

uint8_t HexDigitValue(uint8_t ch)
{
    if (ch >= '0' && ch <= '9')
        return static_cast<uint8_t>(ch - '0');
    if (ch >= 'A' && ch <= 'F')
        return static_cast<uint8_t>(ch - 'A' + 10);
    if (ch >= 'a' && ch <= 'f')
        return static_cast<uint8_t>(ch - 'a' + 10);
    return 16;
}

int32_t HexToInt(const std::string& text, int len)
{
    if (len <= 0)
        return 0;
    const size_t want = static_cast<size_t>(len);
    // Missing characters count as leading zeros and extra ones are never read: "1F" with len 4
    // reads as "001F", giving 31; "12345" with len 2 gives 0x12, which is 18.
    const size_t pad = text.size() < want ? want - text.size() : 0;
    // Unsigned so that more than 8 digits wrap instead of overflowing.
    uint32_t value = 0;
    for (size_t i = 0; i < want; ++i) {
        const uint8_t ch = i < pad ? '0' : static_cast<uint8_t>(text[i - pad]);
        const uint8_t digit = HexDigitValue(ch);
        // A non-digit ends the number with the digits read so far: "12G4" with len 4 gives 0x12.
        if (digit > 15)
            break;
        value = value * 16 + digit;
    }
    return static_cast<int32_t>(value);
}

uint16_t Hex4ToWord(const uint8_t* p)
{
    uint16_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const uint8_t digit = HexDigitValue(p[i]);
        if (digit <= 15)
            value = static_cast<uint16_t>(value * 16 + digit);
    }
    return value;
}

std::string WordToHex4(int32_t value)
{
    const uint32_t word = static_cast<uint32_t>(value) & 0xFFFF;
    std::string text(4, '0');
    for (int i = 0; i < 4; ++i)
        text[i] = kHexDigits[(word >> (12 - 4 * i)) & 0xF];
    return text;
}

bool BitIsSet(int32_t value, uint8_t bit)
{
    return ((static_cast<uint32_t>(value) >> (bit % 32)) & 1) != 0;
}

std::string LengthField(int32_t length)
{
    const uint32_t l = static_cast<uint32_t>(length);
    // LCHKSUM comes from the three low nibbles: length 18 is 0x012, its nibbles sum to 3, (16 - 3)
    // % 16 = 13 gives 'D', and the field is "D012". The outer % 16 turns a sum that is a multiple
    // of 16 into '0'.
    const uint32_t sum = ((l >> 8) & 0xF) + ((l >> 4) & 0xF) + (l & 0xF);
    std::string field = WordToHex4(length);
    field[0] = kHexDigits[(16 - sum % 16) % 16];
    return field;
}

std::string FrameChecksum(const uint8_t* frame, int n)
{
    uint32_t sum = 0;
    for (int i = 1; i <= n; ++i)
        sum += frame[i];
    // This is the two's complement of the byte sum in 16 bits, so sum plus checksum is 0 modulo
    // 65536: a byte sum of 0x0100 gives "FF00".
    return WordToHex4(static_cast<int32_t>((0u - sum) & 0xFFFF));
}

std::string KeepHexChars(const std::string& text)
{
    std::string kept;
    kept.reserve(text.size());
    for (char c : text) {
        // ASCII-only upper-casing: the locale must not turn other 8-bit bytes into digits.
        if (c >= 'a' && c <= 'f')
            c = static_cast<char>(c - 'a' + 'A');
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))
            kept.push_back(c);
    }
    return kept;
}

std::string HexTextToBytes(const std::string& text)
{
    const std::string clean = KeepHexChars(text);
    // The size rounds down: "4a 0b 7" cleans to "4A0B7" and gives only the bytes 0x4A 0x0B.
    std::string bytes(clean.size() / 2, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(HexDigitValue(static_cast<uint8_t>(clean[2 * i])) * 16 +
                                     HexDigitValue(static_cast<uint8_t>(clean[2 * i + 1])));
    return bytes;
}

std::string BytesToHex(const uint8_t* bytes, int n, const std::string& sep)
{
    std::string text;
    if (n <= 0)
        return text;
    text.reserve(static_cast<size_t>(n) * (2 + sep.size()));
    for (int i = 0; i < n; ++i) {
        text.push_back(kHexDigits[bytes[i] >> 4]);
        text.push_back(kHexDigits[bytes[i] & 0xF]);
        text += sep;
    }
    return text;
}

std::string SmallIntToStr(int32_t value)
{
    // The low 16 bits are taken as signed: 65535 prints "-1" and 0x18000 prints "-32768".
    return std::to_string(static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFF)));
}

float HexToSingle(const uint8_t* p)
{
    uint8_t bytes[4];
    for (int k = 0; k < 4; ++k) {
        const std::string pair(reinterpret_cast<const char*>(p + 2 * k), 2);
        bytes[k] = static_cast<uint8_t>(HexToInt(pair, 2));
    }
    // Byte k is the k-th least significant byte of the bit pattern, whatever the host order.
    const uint32_t bits = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                          static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    float value;
    static_assert(sizeof value == sizeof bits);
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string ZeroPad(int32_t number, int count)
{
    if (count <= 0)
        return {};
    std::string text = std::to_string(number);
    const size_t want = static_cast<size_t>(count);
    if (text.size() < want)
        text.insert(0, want - text.size(), '0');
    // Only the last count characters are kept: 7 with count 3 gives "007", and 12345 with count 3
    // gives "345".
    return text.substr(text.size() - want);
}

}  // namespace pellor
