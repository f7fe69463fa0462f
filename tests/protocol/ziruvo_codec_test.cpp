/*
 * Exercises the Ziruvo ASCII codec through the shared ASCII codec fixture. Requests are built with
 * BuildRequest or the fixture's Poll and read back with Sent; replies go in through Feed, and then
 * the fixture's device table and error counters are checked. Table-driven tests rerun SetUp for
 * each case so that one case's device state and counters do not carry into the next. Positions
 * given to InfoAt and AlarmInfo count from the start of the reply frame, whose INFO begins at
 * position 13. The first InfoAt argument is where INFO ends, so InfoAt(103, ...) carries 90
 * characters.
 */
#include "protocol/ziruvo_codec.h"

#include "protocol/ascii_codec_fixture.h"
#include "protocol/link_state.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace pellor {
namespace {

using test::FieldValue;
using test::InfoAt;
using test::Reply;

class ZiruvoCodecTest : public test::AsciiCodecTest
{
protected:
    // The codec writes into the fixture's transmit buffer and reads from its receive buffer, which
    // is how Sent and Feed reach it.
    TZiruvoProtocol Codec{TxBuffer.data(), RxBuffer.data()};

    // Version "11" marks a Ziruvo frame; the same helper with "31" builds a YD/T 1363 reply, which
    // the codec refuses.
    static std::string ZiruvoReply(int adr, const std::string& info) { return Reply("11", adr, info); }

    // A settled device: status and alarm replies are only believed after four valid replies.
    void PollSettled(uint8_t step)
    {
        Poll(Codec, 1, step);
        DeviceAt(1).ReplyCount = 4;
    }
};

TEST_F(ZiruvoCodecTest, RequestFrames)
{
    EXPECT_EQ(Codec.Version, "11");
    Codec.BuildRequest();
    // The request holds '~', the version, two hex address digits, "2A", two hex command digits,
    // "0000", four checksum digits and a carriage return; the first request goes to address 1 with
    // command 41.
    EXPECT_EQ(Sent(Codec), "~11012A410000FDA5\r");
    EXPECT_EQ(Codec.TargetAddress, 1);

    // Poll picks the unit and the cycle step: step 4 sends E2, step 5 sends E3, and address 252 is
    // written as FC.
    Poll(Codec, 5, 4);
    EXPECT_EQ(Sent(Codec), "~11052AE20000FD8F\r");
    Poll(Codec, 252, 5);
    EXPECT_EQ(Sent(Codec), "~11FC2AE30000FD6A\r");

    // With search on, the request goes to SearchAddress with command 43 instead of the cycle's
    // next step, and TargetAddress follows it.
    SearchMode = 0xFF;
    SearchAddress = 10;
    Codec.BuildRequest();
    EXPECT_EQ(Sent(Codec), "~110A2A430000FD93\r");
    EXPECT_EQ(Codec.TargetAddress, 10);
}

TEST_F(ZiruvoCodecTest, ReadCycleAndLostDevice)
{
    ListDevices({7, 9});
    DeviceAt(7).LinkState = kLinkOk;  // 9 stays lost
    std::vector<std::string> sent;
    for (int i = 0; i < 9; ++i) {
        Codec.BuildRequest();
        const std::string frame = Sent(Codec);
        // Characters 3-4 hold the address and 7-8 the command, so each entry reads
        // "address:command".
        sent.push_back(frame.substr(3, 2) + ":" + frame.substr(7, 2));
    }
    // The first request still goes to address 01. After that, linked unit 7 gets full passes of
    // 41, 43, 44, E2, E3, and lost unit 9 gets a single 41 between them.
    const std::vector<std::string> expected = {"01:41", "07:41", "07:43", "07:44", "07:E2",
                                               "07:E3", "09:41", "07:41", "07:43"};
    EXPECT_EQ(sent, expected);
}

TEST_F(ZiruvoCodecTest, ManualModeAndCommandQueueAreLeftAlone)
{
    QueueCommand(kControlSlot, 1, 6, 20001);
    Codec.BuildRequest();
    EXPECT_EQ(Sent(Codec), "~11012A410000FDA5\r");
    // The queued control command neither changes the read frame nor is consumed by it.
    EXPECT_NE(CommandQueue[kControlSlot].Active, 0);

    ManualMode = 0xFF;
    Codec.BuildRequest();
    // In manual mode no frame is built and CycleStep is left at 1.
    EXPECT_EQ(Codec.TxLength, 0);
    EXPECT_EQ(CycleStep, 1);
}

TEST_F(ZiruvoCodecTest, RejectedRepliesCountOneClass)
{
    struct Case
    {
        std::string Frame;
        int Counter;
    };
    const std::string info = InfoAt(103, {{15, "0000BE43"}});
    std::string badChecksum = ZiruvoReply(1, info);
    // Position size-3 is the third of the four checksum digits, ahead of the last digit and the
    // carriage return; switching it between '0' and '1' keeps the frame hex but breaks the sum.
    badChecksum[badChecksum.size() - 3] = badChecksum[badChecksum.size() - 3] == '0' ? '1' : '0';
    // Counter is the index, A to F, of the one error counter the reply must raise: empty input,
    // wrong version, wrong address, other header codes, an extra trailing byte, then checksum or
    // INFO content.
    const Case cases[] = {
        {"", 0},
        {Reply("31", 1, info), 1},  // a YD/T 1363 answer is not ours
        {Reply("11", 3, info), 2},
        {Reply("11", 1, info, "2A", "04"), 3},
        {ZiruvoReply(1, info) + "\r", 4},
        {badChecksum, 5},
        // Sound envelope, correct checksum, but INFO that is no upper-case hex: the lenient
        // field readers would take it for a unit reading zeros.
        {ZiruvoReply(1, InfoAt(103, {{15, "0000be43"}})), 5},
        {ZiruvoReply(1, InfoAt(103, {{15, "GARBAGE!"}})), 5},
        {ZiruvoReply(1, std::string(90, ' ')), 5},
    };
    for (const Case& c : cases) {
        // Rerun so that the exact counter checks below start from zero in every case.
        SetUp();
        PollSettled(1);
        const auto before = Snapshot(DeviceAt(1));
        EXPECT_FALSE(Feed(Codec, c.Frame)) << c.Frame;
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(CommDebug.ErrorCount[k], k == c.Counter ? 1 : 0)
                << c.Frame << " class " << char('A' + k);
        // A refused reply leaves the device record exactly as it was.
        EXPECT_EQ(Snapshot(DeviceAt(1)), before);
    }
}

TEST_F(ZiruvoCodecTest, AnalogStepsReadLittleEndianFloats)
{
    struct Case
    {
        uint8_t Step;
        std::string Info;
        std::vector<FieldValue> Expected;
    };
    // Line-to-line input voltages become phase voltages: 380 / 1.7320508 = 219.3931,
    // 220 / 1.7320508 = 127.0171.
    const Case cases[] = {
        {1,
         InfoAt(103, {{15, "0000BE43"},
                      {23, "00005C43"},
                      {31, "0000BE43"},
                      {39, "00006643"},
                      {47, "00806743"},
                      {55, "00005C43"},
                      {87, "0000C843"},
                      {95, "00004842"}}),
         {{"InputVoltA", [](const DeviceRecord& r) { return r.Meas.InputVoltA; }, 219.3931},
          {"InputVoltB", [](const DeviceRecord& r) { return r.Meas.InputVoltB; }, 127.0171},
          {"InputVoltC", [](const DeviceRecord& r) { return r.Meas.InputVoltC; }, 219.3931},
          {"OutputVoltA", [](const DeviceRecord& r) { return r.Meas.OutputVoltA; }, 230.0},
          {"OutputVoltB", [](const DeviceRecord& r) { return r.Meas.OutputVoltB; }, 231.5},
          {"OutputVoltC", [](const DeviceRecord& r) { return r.Meas.OutputVoltC; }, 220.0},
          {"BattVolt", [](const DeviceRecord& r) { return r.Meas.BattVolt; }, 400.0},
          {"OutputFreq", [](const DeviceRecord& r) { return r.Meas.OutputFreq; }, 50.0}}},
        {4,
         InfoAt(137, {{113, "0000C842"}, {121, "0000803F"}, {129, "00809642"}}),
         {{"LoadPctA", [](const DeviceRecord& r) { return r.Meas.LoadPctA; }, 100.0},
          {"LoadPctB", [](const DeviceRecord& r) { return r.Meas.LoadPctB; }, 1.0},
          {"LoadPctC", [](const DeviceRecord& r) { return r.Meas.LoadPctC; }, 75.25}}},
        {5,
         InfoAt(121, {{113, "0000F042"}}),
         {{"BattBackupTime", [](const DeviceRecord& r) { return double(r.Meas.BattBackupTime); }, 120}}},
    };
    // Each float is four little-endian bytes written as eight hex digits: "0000BE43" is
    // 0x43BE0000, 380.0, and "00806743" is 0x43678000, 231.5.
    for (const Case& c : cases) {
        SetUp();
        Poll(Codec, 1, c.Step);  // analog values need no settled device
        ASSERT_TRUE(Feed(Codec, ZiruvoReply(1, c.Info))) << "step " << int(c.Step);
        // An accepted reply clears CommandStep.
        EXPECT_EQ(Codec.CommandStep, 0);
        for (const FieldValue& f : c.Expected)
            EXPECT_NEAR(f.Get(DeviceAt(1)), f.Value, 1e-4) << "step " << int(c.Step) << " " << f.Name;
    }
}

TEST_F(ZiruvoCodecTest, BackupTimeRoundsHalfToEvenAndStaysInAWord)
{
    struct Case
    {
        const char* Float;
        int Minutes;
    };
    // Backup minutes round half to even (2.5 to 2, 3.5 to 4) and are clamped to 0..65535; a NaN
    // leaves the preset 77 in place.
    const Case cases[] = {
        {"00002040", 2},      // 2.5
        {"00006040", 4},      // 3.5
        {"000080BF", 0},      // -1.0
        {"00247449", 65535},  // 1000000.0
        {"0000C07F", 77},     // NaN: not stored
    };
    for (const Case& c : cases) {
        // SetUp is not rerun here, so each case polls step 5 again and presets 77 to show when a
        // value was not stored.
        PollSettled(5);
        DeviceAt(1).Meas.BattBackupTime = 77;
        ASSERT_TRUE(Feed(Codec, ZiruvoReply(1, InfoAt(121, {{113, c.Float}}))));
        EXPECT_EQ(DeviceAt(1).Meas.BattBackupTime, c.Minutes) << c.Float;
    }
}

TEST_F(ZiruvoCodecTest, StatusReplyGivesSwitchesAndDerivedMode)
{
    struct Case
    {
        const char* Ups;    // position 15
        const char* Test;   // 19
        const char* Input;  // 25
        const char* Maint;  // 31
        int Mode;
        int UpsSupply, BattTestFlag, InputSupply, MaintSwitch;
    };
    // As the cases show, supply 01 and 02 keep their number and E9 gives 0; test E0 gives 1 and 00
    // gives 0; input E0 gives 1, E1 gives 2 and E3 gives 0; switch E0 and E1 give 0 and 1.
    const Case cases[] = {
        {"01", "00", "E0", "E0", 4, 1, 0, 1, 0},
        {"01", "E0", "E1", "E0", 6, 1, 1, 2, 0},  // test on battery
        {"01", "00", "E1", "E0", 5, 1, 0, 2, 0},
        {"02", "E0", "E0", "E0", 3, 2, 1, 1, 0},
        {"E9", "00", "E3", "E0", 1, 0, 0, 0, 0},
        {"01", "00", "E0", "E1", 10, 1, 0, 1, 1},  // maintenance switch wins
        {"02", "E0", "E1", "E1", 10, 2, 1, 2, 1},
        // Unknown codes keep the fields (preset below); the test flag alone falls to 0. (Lower-case
        // codes never get here: such a reply is refused.)
        {"03", "E1", "E2", "E2", 3, 2, 0, 3, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        DeviceRecord& rec = DeviceAt(1);
        // These presets survive only when the codes are unknown to the codec, as the last case
        // shows.
        rec.UpsSupply = 2;
        rec.InputSupply = 3;
        rec.BattTestFlag = 1;
        PollSettled(2);
        // Positions 29, 33 and 35 hold the input, bypass and output switches, which are fixed at
        // E1, E1 and E0 in every case.
        const std::string info = InfoAt(
            37,
            {{15, c.Ups}, {19, c.Test}, {25, c.Input}, {29, "E1"}, {31, c.Maint}, {33, "E1"}, {35, "E0"}});
        ASSERT_TRUE(Feed(Codec, ZiruvoReply(1, info)));
        const std::string tag = std::string(c.Ups) + c.Test + c.Input + c.Maint;
        EXPECT_EQ(rec.Mode, c.Mode) << tag;
        // The expected modes follow the rules checked in FirstMatchingRuleWins.
        EXPECT_EQ(rec.Status.ModeArmed, 1) << tag;
        EXPECT_EQ(rec.UpsSupply, c.UpsSupply) << tag;
        EXPECT_EQ(rec.BattTestFlag, c.BattTestFlag) << tag;
        EXPECT_EQ(rec.InputSupply, c.InputSupply) << tag;
        EXPECT_EQ(rec.MaintSwitch, c.MaintSwitch) << tag;
        EXPECT_EQ(rec.InputSwitch, 1) << tag;
        EXPECT_EQ(rec.BypassSwitch, 1) << tag;
        EXPECT_EQ(rec.OutputSwitch, 0) << tag;
    }
}

// INFO of an alarm reply: E0..E6 at 15, 17, ..., D0..D55 at 31, 33, ...; every byte 00 except
// D48, which is 01 so that it raises nothing, unless a case sets it.
std::string AlarmInfo(std::initializer_list<std::pair<int, std::string>> dBytes,
                      std::initializer_list<std::pair<int, std::string>> eBytes)
{
    // INFO runs from position 13 to 143, which is 130 characters: seven E bytes at 15 to 27 and 56
    // D bytes at 31 to 141.
    std::string info = InfoAt(143, {{31 + 2 * 48, "01"}});
    // Subtracting 13 turns a frame position into an index within INFO.
    for (const auto& [j, text] : dBytes)
        info.replace(static_cast<size_t>(31 + 2 * j - 13), 2, text);
    for (const auto& [k, text] : eBytes)
        info.replace(static_cast<size_t>(15 + 2 * k - 13), 2, text);
    return info;
}

TEST_F(ZiruvoCodecTest, AlarmReplyBuildsItsOwnCodes)
{
    struct Case
    {
        const char* Name;
        std::string Info;
        std::vector<int32_t> Codes;
    };
    // A nonzero D byte raises 100 plus its index, with two exceptions: D35 raises only on F1, and
    // D48 raises 148 on 00 and 160 on F1. E0 to E4 raise 201 to 205 when nonzero, E5 picks one
    // code from its value, and E6 raises nothing. D codes come before E codes.
    const Case cases[] = {
        {"quiet", AlarmInfo({}, {}), {}},
        {"D35 01", AlarmInfo({{35, "01"}}, {}), {}},
        {"D35 F1", AlarmInfo({{35, "F1"}}, {}), {135}},
        {"D48 00", AlarmInfo({{48, "00"}}, {}), {148}},
        {"D48 F1", AlarmInfo({{48, "F1"}}, {}), {160}},
        {"D bytes", AlarmInfo({{0, "01"}, {5, "FF"}, {55, "02"}}, {}), {100, 105, 155}},
        {"E0 E4", AlarmInfo({}, {{0, "01"}, {4, "80"}}), {201, 205}},
        {"E5 01", AlarmInfo({}, {{5, "01"}}), {206}},
        {"E5 02", AlarmInfo({}, {{5, "02"}}), {207}},
        {"E5 F0", AlarmInfo({}, {{5, "F0"}}), {208}},
        {"E5 E1", AlarmInfo({}, {{5, "E1"}}), {209}},
        {"E5 03", AlarmInfo({}, {{5, "03"}}), {210}},
        {"E6 unused", AlarmInfo({}, {{6, "FF"}}), {}},
        {"order",
         AlarmInfo({{3, "01"}, {35, "F1"}, {48, "00"}}, {{1, "05"}, {5, "E1"}}),
         {103, 135, 148, 202, 209}},
    };
    for (const Case& c : cases) {
        SetUp();
        DeviceRecord& rec = DeviceAt(1);
        // The preset entries have nonzero masks, which shows that the reply replaces the whole
        // list and gives every new entry mask 0.
        rec.AlarmCount = 2;
        rec.AlarmList[0] = {7, 1};
        rec.AlarmList[1] = {8, 2};
        PollSettled(3);
        ASSERT_TRUE(Feed(Codec, ZiruvoReply(1, c.Info))) << c.Name;
        std::vector<int32_t> codes;
        for (int i = 0; i < rec.AlarmCount; ++i) {
            codes.push_back(rec.AlarmList[i].Code);
            EXPECT_EQ(rec.AlarmList[i].Mask, 0) << c.Name;
        }
        EXPECT_EQ(codes, c.Codes) << c.Name;
    }
}

TEST_F(ZiruvoCodecTest, EveryAlarmAtOnceFitsTheList)
{
    std::string info = InfoAt(143, {});
    // Every byte becomes FF; D35 and D48 are then set to F1 so that they raise 135 and 160.
    std::fill(info.begin(), info.end(), 'F');
    info.replace(31 + 2 * 35 - 13, 2, "F1");
    info.replace(31 + 2 * 48 - 13, 2, "F1");
    PollSettled(3);
    ASSERT_TRUE(Feed(Codec, ZiruvoReply(1, info)));
    const DeviceRecord& rec = DeviceAt(1);
    // The list holds 56 D codes, five for E0 to E4 and one for E5; E6 adds none.
    ASSERT_EQ(rec.AlarmCount, 62);
    EXPECT_EQ(rec.AlarmList[0].Code, 100);
    EXPECT_EQ(rec.AlarmList[35].Code, 135);
    EXPECT_EQ(rec.AlarmList[48].Code, 160);  // D48 keeps its place between D47 and D49
    EXPECT_EQ(rec.AlarmList[61].Code, 210);
}

TEST_F(ZiruvoCodecTest, StatusAndAlarmRepliesWaitForASettledDevice)
{
    const std::string status = InfoAt(37, {{15, "01"}, {25, "E0"}, {31, "E1"}});
    const std::string alarms = AlarmInfo({{1, "01"}}, {});
    const std::vector<std::pair<uint8_t, std::string>> replies = {{2, status}, {3, alarms}};
    for (const auto& [step, info] : replies) {
        SetUp();
        Poll(Codec, 1, step);
        // Three valid replies fall one short of a settled device.
        DeviceAt(1).ReplyCount = 3;
        const auto before = Snapshot(DeviceAt(1));
        // The reply is still accepted and ends the command, but nothing from it is stored.
        EXPECT_TRUE(Feed(Codec, ZiruvoReply(1, info))) << "step " << int(step);
        EXPECT_EQ(Snapshot(DeviceAt(1)), before) << "step " << int(step);
        EXPECT_EQ(Codec.CommandStep, 0);
    }
}

TEST_F(ZiruvoCodecTest, ShortRepliesLeaveUnreachedFieldsUnchanged)
{
    DeviceRecord& rec = DeviceAt(1);

    // Only the first float fits before the checksum.
    rec.Meas.InputVoltB = -7;
    // InfoAt(26) gives 13 INFO characters: the float at 15 to 22 fits, but the next one at 23
    // would not.
    Poll(Codec, 1, 1);
    ASSERT_TRUE(Feed(Codec, ZiruvoReply(1, InfoAt(26, {{15, "0000BE43"}}))));
    EXPECT_NEAR(rec.Meas.InputVoltA, 219.3931, 1e-4);
    EXPECT_DOUBLE_EQ(rec.Meas.InputVoltB, -7);

    // A status reply cut before the maintenance switch sets what it carries but no mode.
    PollSettled(2);
    // Cut at 31, the reply carries the supply code at 15 but not the maintenance switch the mode
    // needs, so Mode keeps -1.
    ASSERT_TRUE(Feed(Codec, ZiruvoReply(1, InfoAt(31, {{15, "02"}}))));
    EXPECT_EQ(rec.UpsSupply, 2);
    EXPECT_EQ(rec.Mode, -1);

    // An alarm reply without its last byte cannot tell which alarms cleared.
    rec.AlarmCount = 1;
    rec.AlarmList[0] = {148, 0};
    // rec keeps the state of the earlier parts because SetUp is not rerun. A full alarm reply with
    // D48 at 01 would leave 148 out of the list.
    PollSettled(3);
    const std::string alarms = AlarmInfo({{0, "01"}}, {});
    // Dropping the last character leaves D55 half read, so the list stays as it was.
    ASSERT_TRUE(Feed(Codec, ZiruvoReply(1, alarms.substr(0, alarms.size() - 1))));
    EXPECT_EQ(rec.AlarmCount, 1);
    EXPECT_EQ(rec.AlarmList[0].Code, 148);
}

TEST(ZiruvoDerivedModeTest, FirstMatchingRuleWins)
{
    struct Case
    {
        uint8_t Maint, Ups, Input, Test;
        int32_t Mode;
    };
    // The rules are taken in order: maintenance on gives 10; supply 1 with input 1 gives 4; supply
    // 1 with input 2 gives 6 under test and 5 otherwise; supply 2 gives 3; anything else gives 1.
    const Case cases[] = {
        {1, 1, 1, 0, 10}, {0, 1, 1, 1, 4}, {0, 1, 2, 1, 6}, {0, 1, 2, 0, 5},
        {0, 2, 2, 1, 3},  {0, 0, 1, 0, 1}, {0, 1, 0, 0, 1}, {0, 1, 3, 0, 1},
    };
    for (const Case& c : cases) {
        DeviceRecord rec;
        rec.MaintSwitch = c.Maint;
        rec.UpsSupply = c.Ups;
        rec.InputSupply = c.Input;
        rec.BattTestFlag = c.Test;
        // The rule table reads only these four fields of a default-constructed record.
        EXPECT_EQ(ZiruvoDerivedMode(rec), c.Mode)
            << int(c.Maint) << " " << int(c.Ups) << " " << int(c.Input) << " " << int(c.Test);
    }
}

}  // namespace
}  // namespace pellor
