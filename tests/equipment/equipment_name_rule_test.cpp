/*
 * Tests the check of a typed UTF-8 name before it is stored. Length is measured after conversion
 * to GBK, against the 40-byte field, and an empty text is refused. An accepted text is stored
 * GBK-encoded and padded with 0x0D. For a rename, a text equal to what the stored bytes show keeps
 * those bytes as they are, so a name ending in a cut character survives an unchanged dialog.
 */
#include "equipment/equipment_name_rule.h"

#include <gtest/gtest.h>

namespace pellor {
namespace {

std::string Repeat(const std::string& piece, int times)
{
    std::string s;
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}

TEST(CheckEquipmentName, LengthIsMeasuredInGbkBytes)
{
    struct Case
    {
        const char* what;
        std::string utf8;
        NameCheck expected;
    } cases[] = {
        {"empty", "", NameCheck::Empty},
        {"one letter", "U", NameCheck::Ok},
        {"40 bytes", Repeat("x", 40), NameCheck::Ok},
        {"41 bytes", Repeat("x", 41), NameCheck::TooLong},
        // 20 characters are 60 bytes in UTF-8 but 40 in GBK.
        {"20 Chinese characters", Repeat("机", 20), NameCheck::Ok},
        {"21 Chinese characters", Repeat("机", 21), NameCheck::TooLong},
        {"19 Chinese and 2 letters", Repeat("机", 19) + "ab", NameCheck::Ok},
        {"19 Chinese and 3 letters", Repeat("机", 19) + "abc", NameCheck::TooLong},
        {"a blank is a name", " ", NameCheck::Ok},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckEquipmentName(c.utf8).check, c.expected) << c.what;
}

TEST(CheckEquipmentName, StoresGbkPaddedWithCarriageReturns)
{
    EquipmentName three;
    three.fill(0x0D);
    three[0] = 'U';
    three[1] = 'P';
    three[2] = 'S';
    // Three letters, then 37 bytes of 0x0D.
    EXPECT_EQ(CheckEquipmentName("UPS").name, three);

    // "机" is BB FA in GBK; twenty of them fill the field with no padding at all.
    const EquipmentName full = CheckEquipmentName(Repeat("机", 20)).name;
    for (int i = 0; i < 40; i += 2) {
        EXPECT_EQ(full[i], 0xBB) << i;
        EXPECT_EQ(full[i + 1], 0xFA) << i;
    }

    EquipmentName forty;
    forty.fill('x');
    EXPECT_EQ(CheckEquipmentName(Repeat("x", 40)).name, forty) << "no terminator, no padding";
}

TEST(CheckRenamedEquipmentName, AnUnchangedTextKeepsTheStoredBytes)
{
    // 39 letters and a lone GBK lead byte: what a byte cut of a two-byte character leaves.
    EquipmentName legacy;
    legacy.fill('x');
    legacy[39] = 0xBB;
    // shown is the text the stored bytes read as, with '?' standing for the lone lead byte.
    const std::string shown = Repeat("x", 39) + "?";

    const CheckedName kept = CheckRenamedEquipmentName(shown, legacy);
    EXPECT_EQ(kept.check, NameCheck::Ok);
    EXPECT_EQ(kept.name, legacy) << "the lead byte stays, no '?' written in its place";

    // Dropping the last character makes the text differ, so it is encoded afresh: 39 letters, then
    // 0x0D.
    const CheckedName edited = CheckRenamedEquipmentName(Repeat("x", 39), legacy);
    EXPECT_EQ(edited.check, NameCheck::Ok);
    EXPECT_EQ(edited.name[38], 'x');
    EXPECT_EQ(edited.name[39], 0x0D) << "an edited text is stored as typed";

    EquipmentName plain;
    plain.fill(0x0D);
    plain[0] = 'U';
    // A changed short name is stored afresh, and an empty one is refused on rename too.
    EXPECT_EQ(CheckRenamedEquipmentName("V", plain).name[0], 'V');
    EXPECT_EQ(CheckRenamedEquipmentName("", plain).check, NameCheck::Empty);
}

} // namespace
} // namespace pellor
