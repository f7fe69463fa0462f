#include "protocol/ascii_frame.h"

#include "protocol/ascii_test_frames.h"

#include <gtest/gtest.h>

#include <string>

namespace pellor {
namespace {

using test::Bytes;

struct RequestCase
{
    uint8_t Ver;
    unsigned Adr;
    uint8_t Cid1;
    uint8_t Cid2;
    const char* Expected;
};

TEST(AsciiFrameTest, RequestsMatchPublishedFrames)
{
    const RequestCase cases[] = {
        {0x31, 1, 0x2A, 0x42, "~31012A420000FDA2\r"},
        {0x11, 1, 0x2A, 0x41, "~11012A410000FDA5\r"},
        // Frames of other devices with the same framing rules.
        {0x21, 1, 0x2A, 0x50, "~21012A500000FDA4\r"},
        {0x21, 1, 0x60, 0x42, "~210160420000FDB0\r"},
        // Address 10, status alarm command: ADR is two upper-case digits.
        {0x31, 10, 0x2A, 0x44, "~310A2A440000FD90\r"},
    };
    for (const RequestCase& c : cases) {
        uint8_t tx[32] = {};
        const int n = BuildAsciiRequest(tx, c.Ver, c.Adr, c.Cid1, c.Cid2);
        EXPECT_EQ(n, 18);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(tx), static_cast<size_t>(n)), c.Expected);
    }
}

TEST(AsciiFrameTest, PublishedFramesPassLengthAndChecksum)
{
    const char* frames[] = {
        "~21012A500000FDA4\r",   "~21012A000000FDA9\r", "~210160420000FDB0\r", "~20004642E00200FD37\r",
        "~20014642E00201FD35\r", "~31012A420000FDA2\r", "~11012A410000FDA5\r",
    };
    for (const char* f : frames) {
        const auto bytes = Bytes(f);
        const int n = static_cast<int>(bytes.size());
        EXPECT_TRUE(AsciiLengthMatches(bytes.data(), n)) << f;
        EXPECT_TRUE(AsciiChecksumMatches(bytes.data(), n)) << f;
    }
}

TEST(AsciiFrameTest, DamagedFramesFailLengthOrChecksum)
{
    struct Case
    {
        const char* Frame;
        bool LengthOk;
        bool ChecksumOk;
    };
    const Case cases[] = {
        {"~20004642E00200FD38\r", true, false},     // last checksum digit off by one
        {"~20004642E00201FD37\r", true, false},     // INFO changed under the same checksum
        {"~20004642E00300FD37\r", false, false},    // LENGTH says 3 characters, 2 are there
        {"~20004642F00200FD37\r", false, false},    // wrong LCHKSUM digit
        {"~20004642E00200fd37\r", true, false},     // lower-case checksum digits
        {"~20004642e00200FD37\r", false, false},    // lower-case LENGTH digit
        {"~20004642E00200FD37", false, false},      // carriage return missing: INFO length is 1
        {"~20004642E00200FD37\r\n", false, false},  // one byte too many
    };
    for (const Case& c : cases) {
        const auto bytes = Bytes(c.Frame);
        const int n = static_cast<int>(bytes.size());
        EXPECT_EQ(AsciiLengthMatches(bytes.data(), n), c.LengthOk) << c.Frame;
        EXPECT_EQ(AsciiChecksumMatches(bytes.data(), n), c.ChecksumOk) << c.Frame;
    }
}

TEST(AsciiFrameTest, LengthFieldsForInfoLengths)
{
    struct Case
    {
        int InfoLength;
        const char* Field;
    };
    const Case cases[] = {
        {0, "0000"}, {2, "E002"}, {18, "D012"}, {0x088, "0088"}, {0x0F0, "10F0"}, {0xFFE, "4FFE"},
    };
    for (const Case& c : cases) {
        // The check only looks at characters 9..12 and the total length.
        for (int extra : {-1, 0, 1}) {
            std::string frame = "~31012A00" + std::string(c.Field);
            frame.resize(static_cast<size_t>(c.InfoLength + 18 + extra), '0');
            const auto bytes = Bytes(frame);
            EXPECT_EQ(AsciiLengthMatches(bytes.data(), static_cast<int>(bytes.size())), extra == 0)
                << c.Field << " with " << c.InfoLength + extra << " INFO characters";
        }
    }
}

TEST(AsciiFrameTest, ChecksFailInTheirOrder)
{
    struct Case
    {
        std::string Frame;
        AsciiCheck Expected;
    };
    const std::string good = "~31012A000000FDA8\r";
    const Case cases[] = {
        {good, AsciiCheck::Ok},
        {"", AsciiCheck::Soi},
        {"!31012A000000FDA8\r", AsciiCheck::Soi},
        {"~", AsciiCheck::Ver},
        {"~3", AsciiCheck::Ver},
        {"~32012A000000FDA8\r", AsciiCheck::Ver},
        {"~11012A000000FDA8\r", AsciiCheck::Ver},
        {"~31022A000000FDA8\r", AsciiCheck::Adr},
        {"~31012B000000FDA8\r", AsciiCheck::Cid},
        // A device's error answer (RTN 04) is counted with a wrong CID1.
        {test::Reply("31", 1, "", "2A", "04"), AsciiCheck::Cid},
        {"~31012A00", AsciiCheck::Length},
        {"~31012A000000FDA8", AsciiCheck::Length},
        {"~31012A000001FDA8\r", AsciiCheck::Length},
        {"~31012A000000FDA9\r", AsciiCheck::Chksum},
        // Several faults: the first in order is the one reported.
        {"~31022A000001FDA9\r", AsciiCheck::Adr},
        // Lower-case hex passes the numeric reads but not the text comparisons.
        {"~31012a000000FD88\r", AsciiCheck::Ok},
        {"~31012A000000fda8\r", AsciiCheck::Chksum},
        {"~31012A00D012ABCDEF0123456789ABF96C\r", AsciiCheck::Ok},
        {"~31012A00d012ABCDEF0123456789ABF94C\r", AsciiCheck::Length},
        {"~31012A00D012ABCDEF0123456789ABf96c\r", AsciiCheck::Chksum},
        // INFO must be upper-case hex even under a matching checksum.
        {test::Reply("31", 1, "abcdef012345"), AsciiCheck::Chksum},
        {test::Reply("31", 1, "0000 00000000"), AsciiCheck::Chksum},
        {test::Reply("31", 1, "00G0"), AsciiCheck::Chksum},
        {test::Reply("31", 1, "0123456789ABCDEF"), AsciiCheck::Ok},
    };
    for (const Case& c : cases) {
        const auto bytes = Bytes(c.Frame);
        EXPECT_EQ(CheckAsciiReply(bytes.data(), static_cast<int>(bytes.size()), 0x31, 1, 0x2A), c.Expected)
            << c.Frame;
    }
}

TEST(AsciiFrameTest, LengthD012AcceptedOnlyAtThirtySixBytes)
{
    const std::string reply = test::Reply("31", 1, std::string(18, '7'));
    ASSERT_EQ(reply.size(), 36u);
    ASSERT_EQ(reply.substr(9, 4), "D012");
    const auto bytes = Bytes(reply);
    EXPECT_EQ(CheckAsciiReply(bytes.data(), 36, 0x31, 1, 0x2A), AsciiCheck::Ok);
    EXPECT_EQ(CheckAsciiReply(bytes.data(), 35, 0x31, 1, 0x2A), AsciiCheck::Length);
    const auto longer = Bytes(reply + "\r");
    EXPECT_EQ(CheckAsciiReply(longer.data(), 37, 0x31, 1, 0x2A), AsciiCheck::Length);
}

TEST(AsciiFrameTest, InfoFieldsEndBeforeTheChecksum)
{
    // INFO is positions 13..20; CHKSUM 21..24; carriage return 25.
    const std::string reply = test::Reply("31", 1, "01A00 1A");
    const auto bytes = Bytes(reply);
    const AsciiInfo info(bytes.data(), static_cast<int>(bytes.size()));

    EXPECT_EQ(info.Hex4(13), 0x01A0);
    EXPECT_EQ(info.Hex4(17), 0x1A);     // the blank is skipped
    EXPECT_EQ(info.Hex4Prefix(17), 0);  // the blank stops the reading
    EXPECT_EQ(info.Hex2(14), 0x1A);
    EXPECT_EQ(info.Text2(19), "1A");
    EXPECT_FALSE(info.Hex4(18).has_value());  // would take a checksum character
    EXPECT_FALSE(info.Hex2(21).has_value());
    EXPECT_TRUE(info.Single(13).has_value());  // exactly the whole INFO
    EXPECT_FALSE(info.Single(14).has_value());
    EXPECT_FALSE(info.Hex2(11).has_value());  // LENGTH is not INFO
}

}  // namespace
}  // namespace pellor
