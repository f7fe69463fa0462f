#include "protocol/protocol_kind.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace pellor {
namespace {

// What each stored value of the Protocol setting has always meant: the codec it selects, what it
// takes and shows, and how the panels follow it. Written out here, value by value.
struct Row
{
    uint8_t stored;
    int codecSlot;
    bool listed;
    uint8_t listedAs;
    bool commands;
    bool settingWrites;
    bool systemWords;
    bool batteryPipe;
    bool hexFrames;
    bool changesPanels;
    bool battCapacity;
    bool tabs;
    const char* name;
};

constexpr Row kRows[] = {
    {0, 0, true, 0, false, false, true, true, false, true, true, true, "YD/T 1363"},
    {1, 1, true, 1, false, false, false, false, false, true, false, false, "Ziruvo"},
    {2, 2, true, 2, true, true, true, true, true, true, true, true, "Modbus RTU"},
    // The older Modbus number: the same codec, listed as Modbus, its system words left blank.
    {3, 2, false, 2, true, true, false, true, true, true, true, true, "Modbus RTU"},
    {4, -1, false, 0xFF, false, false, false, false, false, false, true, true, ""},
    {255, -1, false, 0xFF, false, false, false, false, false, false, true, true, ""},
};

TEST(ProtocolTraits, EachStoredValueKeepsWhatItHasAlwaysMeant)
{
    for (const Row& r : kRows) {
        SCOPED_TRACE("stored " + std::to_string(r.stored));
        const TProtocolTraits& t = ProtocolTraitsOf(r.stored);
        EXPECT_EQ(t.CodecSlot, r.codecSlot);
        EXPECT_EQ(t.Listed, r.listed);
        EXPECT_EQ(StoredProtocol(t.ListedAs), r.listedAs);
        EXPECT_EQ(t.TakesCommands, r.commands);
        EXPECT_EQ(t.TakesSettingWrites, r.settingWrites);
        EXPECT_EQ(t.ReadsSettings, r.settingWrites);
        EXPECT_EQ(t.ShowsSystemWords, r.systemWords);
        EXPECT_EQ(t.HasBatteryPipe, r.batteryPipe);
        EXPECT_EQ(t.BinaryFrames, r.hexFrames);
        EXPECT_EQ(t.Panels.ChangesPanels, r.changesPanels);
        EXPECT_EQ(t.Panels.BattCapacityVisible, r.battCapacity);
        EXPECT_TRUE(t.Panels.BackupTimeVisible);
        EXPECT_EQ(t.Panels.TabsReachable, r.tabs);
        EXPECT_STREQ(Pick(t.Name, TLanguage::English), r.name);
        EXPECT_STREQ(Pick(t.Name, TLanguage::Chinese), r.name);
    }
}

TEST(ProtocolTraits, KindsKeepTheStoredValueAndOnlyListedRowsStandForThemselves)
{
    for (const TProtocolKind kind : kProtocolKinds) {
        EXPECT_EQ(ProtocolKindOf(StoredProtocol(kind)), kind);
        const TProtocolTraits& t = ProtocolTraits(kind);
        EXPECT_TRUE(ProtocolTraits(t.ListedAs).Listed);
        EXPECT_EQ(t.Listed, t.ListedAs == kind);
    }
    EXPECT_EQ(ProtocolKindOf(4), TProtocolKind::None);
    EXPECT_EQ(ProtocolKindOf(0xFF), TProtocolKind::None);
}

}  // namespace
}  // namespace pellor
