#pragma once
// Hex digit and number conversions, the YD/T 1363 length and frame checksums and small text
// formatters for the ASCII-hex protocols and the trace console. Pure functions; none throws:
// invalid input gives the documented fallback value. Text is 8-bit, one byte per character.
#include <cstdint>
#include <string>

namespace pellor {

// 0..15 for a hex digit of either case, 16 for every other byte.
uint8_t HexDigitValue(uint8_t ch);

// The first len characters (the text left-padded with '0' to len) read as hex up to the first
// non-digit. len <= 0 gives 0; more than 8 digits wrap in 32 bits.
int32_t HexToInt(const std::string& text, int len);

// Exactly the 4 characters at p read as hex; non-digits are skipped.
uint16_t Hex4ToWord(const uint8_t* p);
inline uint16_t Hex4ToWord(const char* p) { return Hex4ToWord(reinterpret_cast<const uint8_t*>(p)); }

// The low 16 bits of value as 4 upper-case hex digits.
std::string WordToHex4(int32_t value);

// Bit (bit mod 32) of value.
bool BitIsSet(int32_t value, uint8_t bit);

// The YD/T 1363 LENGTH field: WordToHex4(length) with its first digit replaced by LCHKSUM.
std::string LengthField(int32_t length);

// The YD/T 1363 CHKSUM field over frame[1] .. frame[n] (frame[0], the start mark, is not counted).
std::string FrameChecksum(const uint8_t* frame, int n);
inline std::string FrameChecksum(const char* frame, int n)
{
    return FrameChecksum(reinterpret_cast<const uint8_t*>(frame), n);
}

// The text upper-cased with everything but 0-9 and A-F dropped.
std::string KeepHexChars(const std::string& text);

// Hex text (any separators) to bytes; a trailing odd digit is dropped.
std::string HexTextToBytes(const std::string& text);

// Each byte as two upper-case hex digits followed by sep (also after the last byte).
std::string BytesToHex(const uint8_t* bytes, int n, const std::string& sep);
inline std::string BytesToHex(const char* bytes, int n, const std::string& sep)
{
    return BytesToHex(reinterpret_cast<const uint8_t*>(bytes), n, sep);
}

// The low 16 bits of value as a signed decimal number.
std::string SmallIntToStr(int32_t value);

// 8 hex characters, four byte pairs with the least significant byte first, as an IEEE-754 single.
float HexToSingle(const uint8_t* p);
inline float HexToSingle(const char* p) { return HexToSingle(reinterpret_cast<const uint8_t*>(p)); }

// The decimal text of number left-padded with '0' to count characters; the last count are kept.
std::string ZeroPad(int32_t number, int count);

}  // namespace pellor
