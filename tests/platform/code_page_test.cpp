/*
 * Checks the conversions between UTF-8 and GBK: round trips of known text, and one question mark
 * for each part that cannot be converted in either direction. An exact GBK decoder refuses such
 * input instead of replacing it. Truncation to a byte count never splits a two-byte pair.
 */
#include "platform/code_page.h"

#include <gtest/gtest.h>

#include <string>

namespace pellor {
namespace {

// Builds a string from every byte of a literal except its terminator, so an embedded NUL is kept
// where a plain char pointer would end the string.
template <size_t N>
std::string Bytes(const char (&text)[N])
{
    return std::string(text, N - 1);
}

TEST(CodePage, KnownCharactersHaveTheirGbkCodes)
{
    struct Case
    {
        const char* utf8;
        std::string gbk;
    };
    const Case cases[] = {
        {"\xE4\xBD\xA0\xE5\xA5\xBD", "\xC4\xE3\xBA\xC3"},   // 你好
        {"\xE4\xB8\xAD\xE5\x9B\xBD", "\xD6\xD0\xB9\xFA"},   // 中国
        {"UPS-1 \xE4\xB8\x80", "UPS-1 \xD2\xBB"},            // 一 after ASCII
        {"\xE2\x82\xAC", "\x80"},                        // the euro sign of code page 936
        {"", ""},
        {"plain ASCII", "plain ASCII"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToGbk(c.utf8), c.gbk) << c.utf8;
        // Each case is checked in both directions, so the mapping must be exact both ways.
        EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8) << c.utf8;
    }
}

TEST(CodePage, TwentyChineseCharactersAreFortyBytes)
{
    // 不间断电源监控系统一号机房主柜设备名称甲
    const std::string name = "\xE4\xB8\x8D\xE9\x97\xB4\xE6\x96\xAD\xE7\x94\xB5\xE6\xBA\x90"
                             "\xE7\x9B\x91\xE6\x8E\xA7\xE7\xB3\xBB\xE7\xBB\x9F\xE4\xB8\x80"
                             "\xE5\x8F\xB7\xE6\x9C\xBA\xE6\x88\xBF\xE4\xB8\xBB\xE6\x9F\x9C"
                             "\xE8\xAE\xBE\xE5\xA4\x87\xE5\x90\x8D\xE7\xA7\xB0\xE7\x94\xB2";
    // These twenty characters take three UTF-8 bytes each and two GBK bytes each, so 60 bytes
    // become 40.
    ASSERT_EQ(name.size(), 60u);
    const std::string gbk = Utf8ToGbk(name);
    EXPECT_EQ(gbk.size(), 40u);
    EXPECT_EQ(GbkToUtf8(gbk), name);

    // One more character does not fit a 40-byte field and must not be cut in half.
    const std::string longer = Utf8ToGbk(name + "\xE4\xB9\x99");   // 乙
    // The extra character's pair would be bytes 41 and 42, so a 40-byte limit drops it whole.
    EXPECT_EQ(TruncateGbk(longer, 40), gbk);
    // At 39 the twentieth pair would be cut, so it goes too, leaving 38 bytes.
    EXPECT_EQ(TruncateGbk(longer, 39), gbk.substr(0, 38));
}

TEST(CodePage, WhatCannotBeConvertedBecomesAQuestionMark)
{
    struct Case
    {
        const char* what;
        std::string input;
        std::string expected;
    };
    const Case toGbk[] = {
        {"emoji", "A\xF0\x9F\x98\x80" "B", "A?B"},
        {"lone continuation byte", "A\x80" "B", "A?B"},
        {"cut-off sequence at the end", "A\xE4\xB8", "A?"},
        {"bad continuation", "\xE4\xB8" "A", "?A"},
        {"byte FF", "\xFF", "?"},
        {"embedded NUL kept", Bytes("A\x00" "B"), Bytes("A\x00" "B")},
    };
    for (const Case& c : toGbk)
        EXPECT_EQ(Utf8ToGbk(c.input), c.expected) << c.what;

    const Case toUtf8[] = {
        {"byte FF alone", "\xFF", "?"},
        {"byte FF", "A\xFF" "B", "A?B"},
        {"lead byte at the end", "A\x81", "A?"},
        {"lead byte before a blank", "\x81 x", "? x"},
        {"valid after invalid", "\xFF\xC4\xE3", "?\xE4\xBD\xA0"},
    };
    for (const Case& c : toUtf8)
        EXPECT_EQ(GbkToUtf8(c.input), c.expected) << c.what;
}

TEST(CodePage, ExactConversionRefusesWhatIsNotGbkInsteadOfReplacingIt)
{
    EXPECT_EQ(GbkToUtf8Exact("\xBB\xFA\xB7\xBF"), "\xE6\x9C\xBA\xE6\x88\xBF");   // 机房
    EXPECT_EQ(GbkToUtf8Exact("Hall ?"), "Hall ?") << "a question mark of the name is no failure";
    EXPECT_EQ(GbkToUtf8Exact(""), "");
    // Each of these inputs is one that the lossy decoder turns into question marks.
    for (const std::string bad : {"A\xFF", "A\x81", "\x81 x", "\xFF\xC4\xE3"})
        EXPECT_EQ(GbkToUtf8Exact(bad), std::nullopt) << bad;
}

TEST(CodePage, TruncateGbkKeepsSingleBytesAndWholePairs)
{
    const std::string mixed = "A\xD6\xD0" "B";   // A中B
    EXPECT_EQ(TruncateGbk(mixed, 0), "");
    EXPECT_EQ(TruncateGbk(mixed, 1), "A");
    // With room for two bytes only A fits, since the pair cannot be split.
    EXPECT_EQ(TruncateGbk(mixed, 2), "A");
    EXPECT_EQ(TruncateGbk(mixed, 3), "A\xD6\xD0");
    EXPECT_EQ(TruncateGbk(mixed, 10), mixed);
}

}  // namespace
}  // namespace pellor
