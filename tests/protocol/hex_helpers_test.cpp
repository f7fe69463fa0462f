/*
 * Pins the edge behaviour of the hex and text helpers: digit values, fixed-width hex reads and
 * writes, the LENGTH field, the frame checksum, hex filtering and byte conversion, and small
 * number formatting. Each test is a table of cases, with the input echoed in the failure message.
 */
#include "protocol/hex_helpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pellor {
namespace {

TEST(HexHelpers, HexDigitValue)
{
    struct Case { uint8_t ch; int expected; };
    // Either case of letter is accepted, and any other byte gives 16. The bytes next to the digit
    // ranges ('/', ':', '@', 'G') catch off-by-one range tests.
    const Case cases[] = {
        {'0', 0}, {'9', 9}, {'A', 10}, {'F', 15}, {'a', 10}, {'f', 15},
        {'g', 16}, {'G', 16}, {' ', 16}, {0, 16}, {'/', 16}, {':', 16}, {'@', 16}, {0xFF, 16}, {0xC1, 16},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexDigitValue(c.ch), c.expected) << "byte " << int(c.ch);
}

TEST(HexHelpers, HexToInt)
{
    struct Case { std::string text; int len; int32_t expected; };
    // HexToInt reads exactly len characters and pads short text with leading zeros. It stops at
    // the first non-digit, returns 0 for len of zero or less, and keeps only the low 32 bits, so
    // "FFFFFFFF" is -1.
    const Case cases[] = {
        {"1A", 2, 26},
        {"F", 2, 15},            // read as 0F
        {"ABCDEF", 2, 171},      // characters beyond len are ignored
        {"12G4", 4, 18},         // stops at the first non-digit
        {"", 2, 0},              // padded to 00
        {"1a", 2, 26},
        {"FF", 0, 0},
        {"FF", -3, 0},
        {"G1", 2, 0},
        {"FFFFFFFF", 8, -1},
        {"123456789", 9, 0x23456789},   // the ninth digit pushes the 1 out of 32 bits
        {"7", 4, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexToInt(c.text, c.len), c.expected) << "'" << c.text << "' len " << c.len;
}

TEST(HexHelpers, Hex4ToWordLooksAtExactlyFourCharacters)
{
    struct Case { const char* text; uint16_t expected; };
    // Unlike HexToInt, a non-digit here is skipped rather than ending the read, so "0 1A" reads as
    // 0x01A = 26.
    const Case cases[] = {
        {"01A0", 416},
        {"0 1A", 26},       // a non-digit is skipped
        {"FFFF", 65535},
        {"ffff", 65535},
        {"ghij", 0},
        {"    ", 0},
        {"12345", 0x1234},  // the fifth character is not read
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hex4ToWord(c.text), c.expected) << c.text;

    // In the byte overload, a NUL counts as just another non-digit and does not end the four
    // characters.
    const uint8_t bytes[] = {'0', 0x00, '1', 'A'};
    EXPECT_EQ(Hex4ToWord(bytes), 26);
}

TEST(HexHelpers, WordToHex4)
{
    struct Case { int32_t value; const char* expected; };
    // Only the low 16 bits are written, so 0x12345 gives "2345" and -1 gives "FFFF".
    const Case cases[] = {
        {416, "01A0"}, {-1, "FFFF"}, {0, "0000"}, {0x12345, "2345"}, {0xABCD, "ABCD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WordToHex4(c.value), c.expected) << c.value;
}

TEST(HexHelpers, BitIsSetTakesTheBitNumberModulo32)
{
    struct Case { int32_t value; uint8_t bit; bool expected; };
    // The bit number is taken modulo 32: 32 is bit 0, 33 is bit 1 and 255 is bit 31, so 1 is false
    // and INT32_MIN is true at bit 255.
    const Case cases[] = {
        {5, 0, true}, {5, 1, false}, {5, 2, true},
        {INT32_MIN, 31, true}, {-1, 31, true}, {0x40000000, 31, false},
        {1, 32, true}, {2, 33, true}, {1, 255, false}, {INT32_MIN, 255, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BitIsSet(c.value, c.bit), c.expected) << c.value << " bit " << int(c.bit);
}

TEST(HexHelpers, LengthField)
{
    struct Case { int32_t length; const char* expected; };
    // The first digit is the negated nibble sum modulo 16, and only 12 bits of length are kept, so
    // 0x1012 gives the same field as 18.
    const Case cases[] = {
        {18, "D012"},   // 0+1+2 = 3, -3 mod 16 = 13
        {0, "0000"},
        {255, "20FF"},  // 0+15+15 = 30, -30 mod 16 = 2
        {1, "F001"},
        {4095, "3FFF"}, // 15+15+15 = 45, -45 mod 16 = 3
        {4096, "0000"}, // bit 12 is overwritten by the checksum digit
        {0x1012, "D012"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LengthField(c.length), c.expected) << c.length;
}

TEST(HexHelpers, FrameChecksumSkipsTheStartMark)
{
    struct Case { std::string frame; int n; const char* expected; };
    // n counts the bytes after the leading byte, so "~1" with n 1 sums only '1', and n 0 gives
    // 65536 mod 65536 = "0000".
    const Case cases[] = {
        {"~1", 1, "FFCF"},   // 0x31 = 49, 65536 - 49 = 0xFFCF
        {"~1", 0, "0000"},
        // '1','2','0','3','4','0','0','4','5','6' = 505, 'A','B','C','E','F','E' = 406;
        // 65536 - 911 = 64625 = 0xFC71
        {"~1203400456ABCEFE", 16, "FC71"},
        {"~1203400456ABCEFE\r", 16, "FC71"},   // bytes past n are not counted
        {"\x7E\xFF", 1, "FF01"},               // bytes count unsigned: 65536 - 255
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrameChecksum(c.frame.data(), c.n), c.expected) << c.frame << " n " << c.n;

    // With the uint8_t overload, two 0x80 bytes sum to 256, and 65536 - 256 = 0xFF00.
    const uint8_t bytes[] = {0x7E, 0x80, 0x80};
    EXPECT_EQ(FrameChecksum(bytes, 2), "FF00");
}

TEST(HexHelpers, KeepHexCharsAndHexTextToBytes)
{
    // Non-hex bytes are dropped and letters come out upper-case; each byte of a multibyte UTF-8
    // character is dropped as well.
    EXPECT_EQ(KeepHexChars("7e 01-a0,zz"), "7E01A0");
    EXPECT_EQ(KeepHexChars(""), "");
    EXPECT_EQ(KeepHexChars("\xE4\xB8\xAD\xFF g"), "");

    struct Case { std::string text; std::string expected; };
    // HexTextToBytes filters like KeepHexChars and then pairs the digits, so "ff-0 0" becomes
    // "FF00", the two bytes FF and 00.
    const Case cases[] = {
        {"01 03 00 00 00 0a", std::string("\x01\x03\x00\x00\x00\x0A", 6)},
        {"ABC", "\xAB"},   // the odd trailing digit is dropped
        {"", ""},
        {"zz", ""},
        {"f", ""},
        {"ff-0 0", std::string("\xFF\x00", 2)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexTextToBytes(c.text), c.expected) << "'" << c.text << "'";
}

TEST(HexHelpers, BytesToHexPutsTheSeparatorAfterEveryByte)
{
    const uint8_t bytes[] = {0x01, 0xA0, 0xFF};
    EXPECT_EQ(BytesToHex(bytes, 2, " "), "01 A0 ");
    EXPECT_EQ(BytesToHex(bytes, 3, ""), "01A0FF");
    EXPECT_EQ(BytesToHex(bytes, 3, ", "), "01, A0, FF, ");
    EXPECT_EQ(BytesToHex(bytes, 0, " "), "");
    // The char overload prints 0x80 as "80", which shows the bytes are read as unsigned.
    EXPECT_EQ(BytesToHex("\x7E\x80", 2, " "), "7E 80 ");
}

TEST(HexHelpers, SmallIntToStr)
{
    struct Case { int32_t value; const char* expected; };
    // The low 16 bits are read as a signed value: 65535 gives -1, 32768 gives -32768, and 65536
    // and INT32_MIN both give 0.
    const Case cases[] = {
        {65535, "-1"}, {32767, "32767"}, {32768, "-32768"}, {65536, "0"},
        {-1, "-1"}, {0x1FFFF, "-1"}, {1234, "1234"}, {INT32_MIN, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SmallIntToStr(c.value), c.expected) << c.value;
}

TEST(HexHelpers, HexToSingleReadsTheLeastSignificantByteFirst)
{
    struct Case { const char* text; float expected; };
    // The eight digits are four bytes with the least significant first, so "0000803F" is
    // 0x3F800000, which is 1.0. Lower-case digits are accepted too.
    const Case cases[] = {
        {"0000803F", 1.0f}, {"0000C842", 100.0f}, {"000080BF", -1.0f},
        {"00000000", 0.0f}, {"0000003F", 0.5f}, {"0000c842", 100.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexToSingle(c.text), c.expected) << c.text;

    // The byte overload gives '0','0','0','0','2','0','4','1', read as 0x41200000, which is 10.0.
    const uint8_t bytes[] = {'0', '0', '0', '0', '2', '0', '4', '1'};
    EXPECT_EQ(HexToSingle(bytes), 10.0f);
}

TEST(HexHelpers, ZeroPadKeepsTheLastCountCharacters)
{
    struct Case { int32_t number; int count; const char* expected; };
    // The number is padded with zeros and then cut to its last count characters, so 1234 gives
    // "234". The minus sign is kept as an ordinary character in "0-5", and a count of zero or less
    // gives "".
    const Case cases[] = {
        {7, 3, "007"}, {1234, 3, "234"}, {-5, 3, "0-5"}, {42, 2, "42"},
        {2013, 4, "2013"}, {5, 1, "5"}, {5, 0, ""}, {5, -1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZeroPad(c.number, c.count), c.expected) << c.number << " count " << c.count;
}

}  // namespace
}  // namespace pellor
