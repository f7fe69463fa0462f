/*
 * Drives the YD/T codec TYdtV31Protocol through the AsciiCodecTest fixture. BuildRequest picks the
 * next address and command from the device list, the link states and the search and manual flags.
 * Feed checks a reply's envelope and decodes its INFO into that address's DeviceRecord, following
 * the pending CommandStep. The tests cover the read cycle, search probes, manual mode, rejection
 * with per-class error counters, each step's fixed positions, short or repeated replies and the
 * MeasurementsDecoded flag. Request frames are 18 characters, with the address in hex at
 * characters 3..4 and the command at 7..8.
 */
#include "protocol/ydt_codec.h"

#include "protocol/ascii_codec_fixture.h"
#include "protocol/link_state.h"
#include "state/engine_state.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace pellor {
namespace {

using test::FieldValue;
using test::InfoAt;
using test::Reply;

class YdtCodecTest : public test::AsciiCodecTest
{
protected:
    // The codec writes into the same global buffers that the tests inspect directly, as
    // TxBuffer[0] is inspected below.
    TYdtV31Protocol Codec{TxBuffer.data(), RxBuffer.data()};

    // Wraps a reply with version 31 to match this codec; a reply built with version 11 is the
    // class B rejection below.
    static std::string YdtReply(int adr, const std::string& info) { return Reply("31", adr, info); }
};

TEST_F(YdtCodecTest, FirstRequestIsStepOneToAddressOne)
{
    EXPECT_EQ(Codec.Version, "31");
    // With nothing listed or searched, the first request goes to address 1 with the step-one
    // command 42.
    Codec.BuildRequest();
    EXPECT_EQ(Sent(Codec), "~31012A420000FDA2\r");
    EXPECT_EQ(Codec.TxLength, 18);
    EXPECT_EQ(Codec.TargetAddress, 1);
}

TEST_F(YdtCodecTest, ReadCycleWalksTheListFiveCommandsPerDevice)
{
    ListDevices({5, 10});
    DeviceAt(5).LinkState = kLinkOk;
    DeviceAt(10).LinkState = kLinkError;  // a communication error still gets the whole cycle
    // Address 1 is not communicating after start, so it gets one request before the first wrap.
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "42"},  {5, "42"},  {5, "43"},  {5, "44"},  {5, "80"},  {5, "82"},
        {10, "42"}, {10, "43"}, {10, "44"}, {10, "80"}, {10, "82"}, {5, "42"},
    };
    // Each frame's address field is parsed as hex and its command compared; the last pair shows
    // the walk wrapping from 10 back to 5, not to 1.
    for (const auto& [address, cid2] : expected) {
        Codec.BuildRequest();
        const std::string frame = Sent(Codec);
        ASSERT_EQ(frame.size(), 18u);
        EXPECT_EQ(std::stoi(frame.substr(3, 2), nullptr, 16), address);
        EXPECT_EQ(frame.substr(7, 2), cid2) << "to address " << address;
        EXPECT_EQ(Codec.TargetAddress, address);
    }
}

TEST_F(YdtCodecTest, LostDeviceIsAskedOnlyTheFirstCommand)
{
    ListDevices({5, 10});
    DeviceAt(10).LinkState = kLinkOk;
    std::vector<std::string> sent;
    for (int i = 0; i < 8; ++i) {
        Codec.BuildRequest();
        const std::string frame = Sent(Codec);
        sent.push_back(frame.substr(3, 2) + ":" + frame.substr(7, 2));
        // After the fourth frame, 0A:43, unit 10 turns lost mid-cycle, so its later turns carry
        // only command 42; unit 5, never given a link state here, also gets one command per turn.
        if (sent.size() == 4)
            DeviceAt(10).LinkState = kLinkLost;  // lost in the middle of its cycle
    }
    const std::vector<std::string> expected = {"01:42", "05:42", "0A:42", "0A:43",
                                               "05:42", "0A:42", "05:42", "0A:42"};
    EXPECT_EQ(sent, expected);
    // The last request went to lost unit 10, and CycleLength is expected at 1 at that point.
    EXPECT_EQ(CycleLength, 1);
}

TEST_F(YdtCodecTest, RequestFramesCarryAddressAndCommand)
{
    // Poll sends the given step to the given address: step 3 is command 44 and step 5 is 82, with
    // address fields 0A and FC.
    Poll(Codec, 10, 3);
    EXPECT_EQ(Sent(Codec), "~310A2A440000FD90\r");
    Poll(Codec, 252, 5);
    EXPECT_EQ(Sent(Codec), "~31FC2A820000FD76\r");
}

TEST_F(YdtCodecTest, SearchProbeIsTheStatusCommandAndLeavesTheCycle)
{
    // CycleStep is preset to 3 so the test can show that the probe leaves the read cycle's
    // position alone.
    CycleStep = 3;
    SearchMode = 0xFF;
    SearchAddress = 10;
    Codec.BuildRequest();
    EXPECT_EQ(Sent(Codec), "~310A2A430000FD91\r");
    EXPECT_EQ(Codec.TargetAddress, 10);
    // The probe counts as step 2, the status command 43, and that step decides how its answer is
    // decoded.
    EXPECT_EQ(Codec.CommandStep, 2);
    EXPECT_EQ(CycleStep, 3);

    // The probe's answer is decoded as a status reply into the probed address's record.
    EXPECT_TRUE(Feed(Codec, YdtReply(10, InfoAt(35, {{19, "04"}}))));
    EXPECT_EQ(DeviceAt(10).Mode, 4);
    // Address 1, the usual first target, keeps its reset mode of -1.
    EXPECT_EQ(DeviceAt(1).Mode, -1);
}

TEST_F(YdtCodecTest, ManualModeBuildsNothing)
{
    // With ManualMode set, BuildRequest writes nothing: the length is 0, the cycle step does not
    // advance, and the first buffer byte stays 0 from the reset.
    ManualMode = 0xFF;
    Codec.BuildRequest();
    EXPECT_EQ(Codec.TxLength, 0);
    EXPECT_EQ(CycleStep, 0);
    EXPECT_EQ(TxBuffer[0], 0);
}

TEST_F(YdtCodecTest, CommandQueueIsNeitherSentNorCleared)
{
    QueueCommand(kSettingSlot, 5, 6, 40005);
    ListDevices({5});
    // Every frame still begins with '~', so the queued setting command is never sent by this
    // codec, and its slot stays active.
    for (int i = 0; i < 3; ++i) {
        Codec.BuildRequest();
        EXPECT_EQ(TxBuffer[0], '~');
    }
    EXPECT_NE(CommandQueue[kSettingSlot].Active, 0);
}

TEST_F(YdtCodecTest, RejectedRepliesCountOneClassAndChangeNothing)
{
    struct Case
    {
        std::string Frame;
        int Counter;  // 0..5 = A..F
    };
    const std::string info = InfoAt(59, {{15, "55F0"}});
    std::string badChecksum = YdtReply(1, info);
    // Changes the last checksum digit, the character before the trailing carriage return, to a
    // different digit.
    badChecksum[badChecksum.size() - 2] = badChecksum[badChecksum.size() - 2] == '0' ? '1' : '0';
    // A checksum in lower-case hex is refused and counted in class F.
    std::string lowerChecksum = "~31012A000000fda8\r";
    // Classes per the rows: A for a frame starting with the terminator, B for another version, C
    // for another address, D for a different fourth or fifth envelope field, E for a truncated
    // frame and F for a bad checksum.
    const Case cases[] = {
        {"\r~31012A000000FDA8", 0},
        {Reply("11", 1, info), 1},
        {Reply("31", 2, info), 2},
        {Reply("31", 1, info, "2B"), 3},
        {Reply("31", 1, info, "2A", "04"), 3},
        {YdtReply(1, info).substr(0, 30), 4},
        {badChecksum, 5},
        {lowerChecksum, 5},
    };
    for (const Case& c : cases) {
        // SetUp is rerun so each case starts with zero counters and a fresh record, and a failed
        // Feed must leave CommandStep at 1, still waiting for an answer.
        SetUp();
        Poll(Codec, 1, 1);
        const auto before = Snapshot(DeviceAt(1));
        EXPECT_FALSE(Feed(Codec, c.Frame)) << c.Frame;
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(CommDebug.ErrorCount[k], k == c.Counter ? 1 : 0)
                << c.Frame << " class " << char('A' + k);
        EXPECT_EQ(Snapshot(DeviceAt(1)), before) << c.Frame;
        EXPECT_EQ(Codec.CommandStep, 1);
    }
}

TEST_F(YdtCodecTest, EachStepDecodesItsFixedPositions)
{
    struct Case
    {
        uint8_t Step;
        std::string Info;
        std::vector<FieldValue> Expected;
    };
    // Step 1 words are hundredths: 0x55F0 is 22000, giving 220.00, and 0x9C40 is 40000, giving
    // 400.00. Step 4 sums each pair: 0x01F4 and 0x00C8 give 5.00 and 2.00, so BattCurr is 7.00.
    // The charge currents 1.00 and 0.50 give 1.50. Step 5 keeps BattTemp as the raw 0x00FA, which
    // is 250.
    const Case cases[] = {
        {1,
         InfoAt(59, {{15, "55F0"},
                     {19, "5654"},
                     {23, "56B8"},
                     {27, "5622"},
                     {31, "5686"},
                     {35, "56EA"},
                     {39, "FFFFFFFFFFFF"},
                     {51, "9C40"},
                     {55, "1388"}}),
         {{"InputVoltA", [](const DeviceRecord& r) { return r.Meas.InputVoltA; }, 220.00},
          {"InputVoltB", [](const DeviceRecord& r) { return r.Meas.InputVoltB; }, 221.00},
          {"InputVoltC", [](const DeviceRecord& r) { return r.Meas.InputVoltC; }, 222.00},
          {"OutputVoltA", [](const DeviceRecord& r) { return r.Meas.OutputVoltA; }, 220.50},
          {"OutputVoltB", [](const DeviceRecord& r) { return r.Meas.OutputVoltB; }, 221.50},
          {"OutputVoltC", [](const DeviceRecord& r) { return r.Meas.OutputVoltC; }, 222.50},
          {"BattVolt", [](const DeviceRecord& r) { return r.Meas.BattVolt; }, 400.00},
          {"OutputFreq", [](const DeviceRecord& r) { return r.Meas.OutputFreq; }, 50.00},
          {"InputCurrA", [](const DeviceRecord& r) { return r.Meas.InputCurrA; }, 0}}},
        {2,
         InfoAt(35, {{19, "04"}, {21, "1234"}, {25, "ABCD"}, {29, "0F0F"}, {33, "7E"}}),
         {{"UpsState", [](const DeviceRecord& r) { return double(r.Status.UpsState); }, 4},
          {"YdtState", [](const DeviceRecord& r) { return double(r.Status.YdtState); }, 0x1234},
          {"INVState1", [](const DeviceRecord& r) { return double(r.Status.INVState1); }, 0xABCD},
          {"INVState2", [](const DeviceRecord& r) { return double(r.Status.INVState2); }, 0x0F0F},
          {"SysState", [](const DeviceRecord& r) { return double(r.Status.SysState); }, 0x7E},
          {"Mode", [](const DeviceRecord& r) { return double(r.Mode); }, 4},
          {"ModeArmed", [](const DeviceRecord& r) { return double(r.Status.ModeArmed); }, 1},
          // Switch states follow from the status words (ECUState1 bits 14 and 1 set below).
          {"InputSwitch", [](const DeviceRecord& r) { return double(r.InputSwitch); }, 1},
          {"UpsSupply", [](const DeviceRecord& r) { return double(r.UpsSupply); }, 1}}},
        {3,
         InfoAt(51, {{33, "1111"}, {37, "2222"}, {41, "9000"}, {45, "0000"}, {49, "00"}}),
         {{"YdtAlarm1", [](const DeviceRecord& r) { return double(r.Status.YdtAlarm1); }, 0x1111},
          {"YdtAlarm2", [](const DeviceRecord& r) { return double(r.Status.YdtAlarm2); }, 0x2222},
          {"INVAlarm1", [](const DeviceRecord& r) { return double(r.Status.INVAlarm1); }, 0x9000},
          // INVAlarm1 bits 15 and 12 are the first and fourth bit of the inverter bus alarm.
          {"AlarmCount", [](const DeviceRecord& r) { return double(r.AlarmCount); }, 1},
          {"Alarm code", [](const DeviceRecord& r) { return double(r.AlarmList[0].Code); }, 289},
          {"Alarm mask", [](const DeviceRecord& r) { return double(r.AlarmList[0].Mask); }, 9}}},
        {4,
         InfoAt(159, {{95, "0032"},
                      {99, "004B"},
                      {103, "0064"},
                      {143, "01F4"},
                      {147, "00C8"},
                      {151, "0064"},
                      {155, "0032"}}),
         {{"LoadPctA", [](const DeviceRecord& r) { return r.Meas.LoadPctA; }, 50},
          {"LoadPctB", [](const DeviceRecord& r) { return r.Meas.LoadPctB; }, 75},
          {"LoadPctC", [](const DeviceRecord& r) { return r.Meas.LoadPctC; }, 100},
          {"BattCurrP", [](const DeviceRecord& r) { return r.BattCurrP; }, 5.00},
          {"BattCurrN", [](const DeviceRecord& r) { return r.BattCurrN; }, 2.00},
          {"BattCurr", [](const DeviceRecord& r) { return r.Meas.BattCurr; }, 7.00},
          {"BattChargeCurrP", [](const DeviceRecord& r) { return r.BattChargeCurrP; }, 1.00},
          {"BattChargeCurrN", [](const DeviceRecord& r) { return r.BattChargeCurrN; }, 0.50},
          {"BattChargeCurr", [](const DeviceRecord& r) { return r.Meas.BattChargeCurr; }, 1.50}}},
        {5,
         InfoAt(43, {{23, "00FA"}, {35, "0078"}, {39, "0064"}}),
         {{"BattTemp", [](const DeviceRecord& r) { return r.Meas.BattTemp; }, 250},
          {"BattBackupTime", [](const DeviceRecord& r) { return double(r.Meas.BattBackupTime); }, 120},
          {"BattCapacity", [](const DeviceRecord& r) { return double(r.Meas.BattCapacity); }, 100}}},
    };
    // Step 3's mask 9 is binary 1001, the first and fourth bits of alarm code 289.
    for (const Case& c : cases) {
        SetUp();
        // ECUState1 is preset to 0x4002 so that the status step's switch derivation gives
        // InputSwitch 1 and UpsSupply 1.
        DeviceAt(1).Status.ECUState1 = 0x4002;
        Poll(Codec, 1, c.Step);
        ASSERT_TRUE(Feed(Codec, YdtReply(1, c.Info))) << "step " << int(c.Step);
        // An accepted reply clears CommandStep to 0, which is why a second answer to the same
        // request decodes nothing, as tested further on.
        EXPECT_EQ(Codec.CommandStep, 0);
        for (const FieldValue& f : c.Expected)
            EXPECT_DOUBLE_EQ(f.Get(DeviceAt(1)), f.Value) << "step " << int(c.Step) << " " << f.Name;
    }
}

TEST_F(YdtCodecTest, InfoWithForeignCharactersIsRefusedLikeABadChecksum)
{
    // The word readers would skip or stop at such characters and store what is left; the
    // reply is refused instead, whatever its envelope says.
    DeviceAt(1).Meas.InputVoltA = -7;
    DeviceAt(1).Status.INVState1 = 0x1234;
    Poll(Codec, 1, 1);
    // A space inside one word makes the whole reply fail, not just that field, and InputVoltA
    // keeps its preset.
    EXPECT_FALSE(Feed(Codec, YdtReply(1, InfoAt(59, {{15, "0 1A"}}))));
    EXPECT_DOUBLE_EQ(DeviceAt(1).Meas.InputVoltA, -7);

    Poll(Codec, 1, 2);
    // Both a non-hex letter and lower-case hex are refused, and this second failure brings the
    // checksum counter to 2.
    EXPECT_FALSE(Feed(Codec, YdtReply(1, InfoAt(35, {{21, "12G4"}, {25, "abcd"}}))));
    EXPECT_EQ(DeviceAt(1).Status.INVState1, 0x1234);
    EXPECT_EQ(CommDebug.ErrorCount[kFrameErrorChksum], 2) << "counted as CHKSUM errors";
}

TEST_F(YdtCodecTest, ShortReplyLeavesUnreachedFieldsUnchanged)
{
    DeviceRecord& rec = DeviceAt(1);
    rec.Meas.OutputVoltB = -7;
    rec.Meas.BattVolt = -7;
    rec.Meas.OutputFreq = -7;

    // LENGTH D012: INFO 13..30, so OutputVoltB at 31 would fall on the checksum.
    Poll(Codec, 1, 1);
    // Only fields whose four characters end before the checksum are decoded, here the ones at 15
    // and 27.
    ASSERT_TRUE(Feed(Codec, YdtReply(1, InfoAt(31, {{15, "55F0"}, {27, "5622"}}))));
    EXPECT_DOUBLE_EQ(rec.Meas.InputVoltA, 220.0);
    EXPECT_DOUBLE_EQ(rec.Meas.OutputVoltA, 220.5);
    EXPECT_DOUBLE_EQ(rec.Meas.OutputVoltB, -7);
    EXPECT_DOUBLE_EQ(rec.Meas.BattVolt, -7);
    EXPECT_DOUBLE_EQ(rec.Meas.OutputFreq, -7);

    // A pair's sum follows only when its second value arrived.
    rec.BattCurrN = -7;
    rec.Meas.BattCurr = -7;
    Poll(Codec, 1, 4);
    // INFO ends before position 147, so BattCurrN is not read and BattCurr keeps its preset
    // instead of taking BattCurrP alone.
    ASSERT_TRUE(Feed(Codec, YdtReply(1, InfoAt(147, {{95, "0032"}, {143, "01F4"}}))));
    EXPECT_DOUBLE_EQ(rec.Meas.LoadPctA, 50);
    EXPECT_DOUBLE_EQ(rec.BattCurrP, 5.0);
    EXPECT_DOUBLE_EQ(rec.BattCurrN, -7);
    EXPECT_DOUBLE_EQ(rec.Meas.BattCurr, -7);

    // A status reply that stops before the mode byte decodes no mode.
    Poll(Codec, 1, 2);
    // INFO ending before 19 leaves Mode at its reset value of -1 and ModeArmed at 0.
    ASSERT_TRUE(Feed(Codec, YdtReply(1, InfoAt(19, {}))));
    EXPECT_EQ(rec.Mode, -1);
    EXPECT_EQ(rec.Status.ModeArmed, 0);

    // No INFO at all: valid, and nothing read.
    for (uint8_t step : {1, 4, 5}) {
        Poll(Codec, 1, step);
        const auto before = Snapshot(rec);
        // An empty INFO still passes the envelope checks, and steps 1, 4 and 5 each store nothing
        // from it.
        EXPECT_TRUE(Feed(Codec, YdtReply(1, "")));
        EXPECT_EQ(Snapshot(rec), before) << "step " << int(step);
    }
}

TEST_F(YdtCodecTest, RepeatedReplyDecodesNothingAndLateReplyTakesTheCurrentStep)
{
    DeviceRecord& rec = DeviceAt(1);
    Poll(Codec, 1, 1);
    ASSERT_TRUE(Feed(Codec, YdtReply(1, InfoAt(59, {{15, "55F0"}}))));
    // A second answer to the same request is valid but stores nothing.
    EXPECT_TRUE(Feed(Codec, YdtReply(1, InfoAt(59, {{15, "5654"}}))));
    EXPECT_DOUBLE_EQ(rec.Meas.InputVoltA, 220.0);

    // An answer to step 1 arriving after step 2 was sent is read as a status reply.
    Poll(Codec, 1, 1);
    // Step 2 is sent before the step 1 answer arrives, so the late answer is read with the status
    // layout: its 0300 at 19 gives mode 3, and the voltage stays 220.0.
    Poll(Codec, 1, 2);
    ASSERT_TRUE(Feed(Codec, YdtReply(1, InfoAt(59, {{15, "5654"}, {19, "0300"}}))));
    EXPECT_DOUBLE_EQ(rec.Meas.InputVoltA, 220.0);
    EXPECT_EQ(rec.Mode, 3);
}

// The voltages come with step 1 alone: a search probe (the status step), a later step, a repeated
// answer and a refused frame all leave the unit without measurements for a data-log snapshot.
TEST_F(YdtCodecTest, OnlyAnAnswerToStepOneReportsMeasurements)
{
    Poll(Codec, 1, 1);
    ASSERT_TRUE(Feed(Codec, YdtReply(1, InfoAt(59, {{15, "55F0"}}))));
    // The flag is true only after an accepted first answer to step 1 and falls back to false on
    // the next Feed.
    EXPECT_TRUE(Codec.MeasurementsDecoded);
    ASSERT_TRUE(Feed(Codec, YdtReply(1, InfoAt(59, {{15, "55F0"}}))));
    EXPECT_FALSE(Codec.MeasurementsDecoded) << "a second answer to the same request stores nothing";

    Poll(Codec, 1, 1);
    // A refused reply leaves the flag false as well.
    EXPECT_FALSE(Feed(Codec, YdtReply(2, InfoAt(59, {{15, "55F0"}})))) << "another address";
    EXPECT_FALSE(Codec.MeasurementsDecoded);

    Poll(Codec, 1, 4);
    ASSERT_TRUE(Feed(Codec, YdtReply(1, InfoAt(59, {{15, "55F0"}}))));
    // Step 4's answer is accepted but reports no measurements.
    EXPECT_FALSE(Codec.MeasurementsDecoded);

    SearchMode = 0xFF;
    SearchAddress = 10;
    Codec.BuildRequest();
    ASSERT_TRUE(Feed(Codec, YdtReply(10, InfoAt(35, {{19, "04"}}))));
    EXPECT_FALSE(Codec.MeasurementsDecoded) << "a search probe's answer";
}

}  // namespace
}  // namespace pellor
