/*
 * Tests the Modbus codec, which frames requests into the global transmit buffer and decodes
 * replies into the device table. The fixture resets the global program state around each test and
 * lists units with their link state. It then either builds requests one at a time, unpacking each
 * 8-byte frame into a Sent, or presets the codec's address, function, register and count as if a
 * read step had just gone out, so that a hex reply can be decoded against it. Request tests cover
 * the model-dependent read cycle, lost devices, queued setting and control writes that jump ahead
 * of the cycle, and search and manual modes. Reply tests cover the fields of each read step,
 * byte-count and CRC checks, write echoes, and which accepted replies raise MeasurementsDecoded.
 */
#include "protocol/modbus_codec.h"

#include "equipment/equipment_list.h"
#include "protocol/device_table.h"
#include "protocol/link_state.h"
#include "protocol/modbus_frame.h"
#include "protocol/program_state.h"
#include "protocol/setting_values.h"
#include "state/command_queue.h"
#include "state/engine_state.h"
#include "state/model_name.h"
#include "support/hex_bytes.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace pellor {
namespace {

using test::HexBytes;

// What one built request asks: the device, the function, the wire register and the count word.
struct Sent
{
    int Address;
    int Function;
    // Register and Count are rebuilt big-endian from bytes 2–3 and 4–5 of the frame; for a
    // function 6 write, Count holds the written value rather than a register count.
    int Register;
    int Count;
    friend bool operator==(const Sent&, const Sent&) = default;
};

// Lets gtest print mismatched Sent values as braces when a vector comparison fails.
std::ostream& operator<<(std::ostream& os, const Sent& s)
{
    return os << "{" << s.Address << ", " << s.Function << ", " << s.Register << ", " << s.Count << "}";
}

class ModbusCodecTest : public ::testing::Test
{
protected:
    // ReadCycleOrderDependsOnTheModel calls this again between cases, so it must bring both the
    // globals and the codec's own address and length back to their start.
    void SetUp() override
    {
        ResetProgramState();
        codec.Address = 0;
        codec.TxLength = 0;
    }
    // Resetting again on the way out keeps the global tables, queue and modes from leaking into
    // the next test.
    void TearDown() override { ResetProgramState(); }

    // Lists the units and marks the given ones as communicating.
    static void ListUnits(std::initializer_list<uint8_t> addresses, std::initializer_list<uint8_t> talking)
    {
        // Appends after the current EquipmentList.Count without clearing it, so a second call
        // without a reset adds to the list instead of replacing it.
        for (uint8_t a : addresses)
            EquipmentList.Entries[EquipmentList.Count++].Address = a;
        for (uint8_t a : talking)
            DeviceAt(a).LinkState = kLinkOk;
    }

    // Copies only the TxLength bytes the last BuildRequest wrote; a refused or suppressed request
    // gives an empty vector.
    std::vector<uint8_t> Frame() const { return {TxBuffer.begin(), TxBuffer.begin() + codec.TxLength}; }

    Sent Build()
    {
        codec.BuildRequest();
        // Reads and function 6 writes both take 8 bytes: address, function, register word, count
        // or value word, and two CRC bytes.
        EXPECT_EQ(codec.TxLength, 8);
        const auto& b = TxBuffer;
        // For example, "01 04 75 30 00 11 ..." comes back as {1, 4, 0x7530, 17}.
        return {b[0], b[1], b[2] << 8 | b[3], b[4] << 8 | b[5]};
    }

    std::vector<Sent> BuildMany(int n)
    {
        std::vector<Sent> out;
        for (int i = 0; i < n; ++i)
            out.push_back(Build());
        return out;
    }

    // Returns whatever DecodeReply decides, so each test can assert acceptance or refusal of a
    // frame.
    bool Decode(const std::string& hex)
    {
        const auto bytes = HexBytes(hex);
        return codec.DecodeReply(bytes.data(), static_cast<int>(bytes.size()));
    }

    // Makes device 1 the polled device with the given read step under way.
    void Polling(int step)
    {
        // The step's Register is kept one-based (such as 30001) in the codec; only the built frame
        // carries it minus one.
        const ModbusReadStep& s = ModbusCycleStep(step);
        codec.Address = 1;
        codec.Function = s.Function;
        codec.Register = s.Register;
        codec.Count = s.Count;
    }

    // The codec writes into and reads from the global TxBuffer and RxBuffer, which Frame and Build
    // read back.
    TMModbus codec{TxBuffer.data(), RxBuffer.data()};
};

// The wire registers of the read steps: 30001, 30021, 30071, 40001, 40101, 40029 minus one.
const Sent kStep1{1, 4, 0x7530, 17};
// Expected Sent for a read step, subtracting one from the step's register so it matches the wire
// word that Build unpacks.
Sent Step(int address, int step)
{
    const ModbusReadStep& s = ModbusCycleStep(step);
    return {address, s.Function, static_cast<int>(s.Register - 1), s.Count};
}

TEST_F(ModbusCodecTest, FirstStepForDeviceOneIsTheKnownFrame)
{
    ListUnits({1}, {});
    codec.BuildRequest(); // the very first request already goes to the first unit, never to 0
    // The first read step for device 1 must match byte for byte, CRC included, even though unit 1
    // is not marked as communicating.
    EXPECT_EQ(Frame(), HexBytes("01 04 75 30 00 11 2A 05"));
    EXPECT_EQ(codec.TargetAddress, 1);
    EXPECT_EQ(EquipmentList.PollAddress, 1);
}

// An empty model and any unlisted name get five read steps per device; the three listed models get
// a sixth.
TEST_F(ModbusCodecTest, ReadCycleOrderDependsOnTheModel)
{
    struct Case
    {
        const char* model;
        std::vector<int> steps;
    };
    const std::vector<Case> cases{
        {"", {1, 2, 3, 4, 5}},          {"IBN0874", {1, 2, 3, 4, 5, 6}},
        {"ZNA208", {1, 2, 3, 4, 5, 6}}, {"TRV220SF", {1, 2, 3, 4, 5, 6}},
        {"ibn0874", {1, 2, 3, 4, 5}}, // the comparison is case-sensitive
    };
    for (const Case& c : cases) {
        // Reset per case because ListUnits appends, and the cycle position carried over from the
        // last case would shift the expected order.
        SetUp();
        ModelName = c.model;
        ListUnits({1, 2}, {1, 2});
        std::vector<Sent> expected;
        for (int a : {1, 2})
            for (int s : c.steps)
                expected.push_back(Step(a, s));
        // After device 2's last step the cycle wraps back to the first listed unit at step 1.
        expected.push_back(Step(1, 1));
        EXPECT_EQ(BuildMany(static_cast<int>(expected.size())), expected) << c.model;
    }
}

TEST_F(ModbusCodecTest, LostDeviceIsOnlyAskedForTheFirstStep)
{
    ListUnits({3, 4}, {4}); // 3 stays lost
    // With an empty model, device 4 gets its five steps each round, while lost device 3 only gets
    // step 1 between them.
    EXPECT_EQ(BuildMany(8), (std::vector<Sent>{Step(3, 1), Step(4, 1), Step(4, 2), Step(4, 3), Step(4, 4),
                                               Step(4, 5), Step(3, 1), Step(4, 1)}));
}

// The codec has nobody else to name; the engine sends none of these (broadcast address).
TEST_F(ModbusCodecTest, EmptyListKeepsAskingAddressZero)
{
    // With nothing listed, every request is step 1 to address 0, and PollAddress never moves.
    EXPECT_EQ(BuildMany(3), (std::vector<Sent>{Step(0, 1), Step(0, 1), Step(0, 1)}));
    EXPECT_EQ(EquipmentList.PollAddress, 0);
}

TEST_F(ModbusCodecTest, QueuedWriteGoesFirstAndTheCycleFollowsItsDevice)
{
    ListUnits({5, 7, 9}, {5, 7, 9});
    // Two requests leave the cycle at device 5 with step 2 done.
    EXPECT_EQ(BuildMany(2), (std::vector<Sent>{Step(5, 1), Step(5, 2)}));

    SettingValues.MaxChgCurr = 12;
    // Arguments are slot, device address, function and one-based register; the write is taken
    // ahead of step 3 and moves PollAddress to its device.
    QueueCommand(kSettingSlot, 7, 6, 40023);
    codec.BuildRequest();
    EXPECT_EQ(Frame(), HexBytes("07 06 9C 56 00 78 47 CE")); // 40023 with 12 A sent as 120
    EXPECT_EQ(codec.TargetAddress, 7);
    EXPECT_EQ(EquipmentList.PollAddress, 7);
    // Once framed, the slot is marked inactive so the same write does not go out again.
    EXPECT_EQ(CommandQueue[kSettingSlot].Active, 0);

    // The read cycle carries on at its own step, now for device 7, until it wraps to the unit
    // after 5 in the list.
    EXPECT_EQ(BuildMany(4), (std::vector<Sent>{Step(7, 3), Step(7, 4), Step(7, 5), Step(7, 1)}));
}

TEST_F(ModbusCodecTest, ControlCommandsCarryTheControlValue)
{
    ListUnits({1}, {1});
    // A negative int16 still goes out as its 16-bit pattern, A0 01, to wire register 20000.
    ControlValue = static_cast<int16_t>(0xA001);
    QueueCommand(kControlSlot, 1, 6, 20001);
    codec.BuildRequest();
    EXPECT_EQ(Frame(), HexBytes("01 06 4E 20 A0 01 26 E8"));
}

// A write sends the word it was queued with, whatever the setting values and ControlValue hold
// when the codec frames it (another row of the setting dialog opened meanwhile rewrites them).
TEST_F(ModbusCodecTest, QueuedWriteSendsTheWordItCarries)
{
    ListUnits({7}, {7});
    SettingValues.OutputVFine = 0;
    // OutputVFine is zeroed first, so only the word carried by QueueWrite can put FF CE on the
    // wire.
    QueueWrite(kSettingSlot, 7, 40014, 0xFFCE); // -5.0 %
    codec.BuildRequest();
    const std::vector<uint8_t> write = Frame();
    ASSERT_EQ(write.size(), 8u);
    EXPECT_EQ(std::vector<uint8_t>(write.begin(), write.begin() + 6), HexBytes("07 06 9C 4D FF CE"));
    // A CRC over the whole frame, including its own two bytes, comes out 0, which checks the tail
    // without spelling it.
    EXPECT_EQ(Crc16(write.data(), 8), 0);

    ControlValue = 0;
    // ControlValue is 0, yet the queued 60 is what goes out as 00 3C.
    QueueWrite(kControlSlot, 7, 20003, 60);
    codec.BuildRequest();
    const std::vector<uint8_t> test = Frame();
    ASSERT_EQ(test.size(), 8u);
    EXPECT_EQ(std::vector<uint8_t>(test.begin(), test.begin() + 6), HexBytes("07 06 4E 22 00 3C"));
}

TEST_F(ModbusCodecTest, SettingWriteGoesBeforeControlCommand)
{
    ListUnits({1}, {1});
    QueueCommand(kControlSlot, 1, 6, 20002);
    QueueCommand(kSettingSlot, 1, 6, 40005);
    // The setting slot is served first although the control command was queued earlier; the value
    // word is whatever GetWriteValue gives 40005, which is 0 after the reset.
    EXPECT_EQ(Build(), (Sent{1, 6, 40004, 0}));
    // The control register 20002 goes out as wire 20001, carrying ControlValue as its 16-bit
    // pattern.
    EXPECT_EQ(Build(), (Sent{1, 6, 20001, static_cast<uint16_t>(ControlValue)}));
}

TEST_F(ModbusCodecTest, UnframeableCommandIsConsumedAndSendsNothing)
{
    ListUnits({1}, {1});
    // Function 5 cannot be framed, so the slot is consumed and TxLength stays 0 rather than
    // sending a partial frame.
    QueueCommand(kSettingSlot, 1, 5, 40005);
    codec.BuildRequest();
    EXPECT_EQ(codec.TxLength, 0);
    EXPECT_EQ(CommandQueue[kSettingSlot].Active, 0);
    // The fifth argument is the register count; 124 registers need a 257-byte frame.
    QueueCommand(kSettingSlot, 1, 16, 40001, 124); // would not fit the transmit buffer
    codec.BuildRequest();
    EXPECT_EQ(codec.TxLength, 0);
}

TEST_F(ModbusCodecTest, SearchProbeAndManualMode)
{
    ListUnits({1}, {1});
    QueueCommand(kSettingSlot, 1, 6, 40005);
    // Search mode overrides both the queued write and the cycle; the probe reads step 1's register
    // at SearchAddress with a count word of 0x0E rather than 17.
    SearchMode = 0xFF;
    SearchAddress = 9;
    codec.BuildRequest();
    EXPECT_EQ(Frame(), HexBytes("09 04 75 30 00 0E 6A 85"));
    EXPECT_EQ(codec.TargetAddress, 9);
    EXPECT_EQ(CycleStep, 0);                         // the read cycle is not touched
    EXPECT_NE(CommandQueue[kSettingSlot].Active, 0); // nor the queue

    SearchMode = 0;
    // Manual mode builds nothing at all and leaves the queued write for later.
    ManualMode = 0xFF;
    codec.BuildRequest();
    EXPECT_EQ(codec.TxLength, 0);
    EXPECT_NE(CommandQueue[kSettingSlot].Active, 0);
}

TEST_F(ModbusCodecTest, WriteValuesByRegister)
{
    ControlValue = 300;
    SettingValues.SysID = 3;
    SettingValues.SetMode = 0x12345;
    SettingValues.VoltLevel = 230;
    SettingValues.BpsVMin = 65491; // -45 %
    SettingValues.MaxChgCurr = 12;
    SettingValues.BoostLast = 60;
    SettingValues.Reg40028 = 7;
    SettingValues.OptVolt = 2;
    SettingValues.SwitchFlags = 0x002D;
    SettingValues.BpsFRate = 15;
    // SetMode keeps only its low 16 bits (0x2345), 40028 reads 0 although Reg40028 is 7,
    // MaxChgCurr goes out as ten times 12, and unmapped registers give 0.
    const std::vector<std::pair<uint32_t, uint16_t>> cases{
        {20001, 300}, {20003, 300}, {40002, 3}, {40004, 0x2345}, {40005, 230},  {40013, 65491},
        {40023, 120}, {40025, 60},  {40028, 0}, {40029, 2},      {40102, 0x2D}, {40105, 15},
        {40010, 0},   {40024, 0},   {40104, 0}, {30001, 0},      {20004, 0},
    };
    for (const auto& [reg, value] : cases)
        EXPECT_EQ(TMModbus::GetWriteValue(reg), value) << reg;
}

TEST_F(ModbusCodecTest, DecodesTheMeasurementSteps)
{
    // Each Polling call makes the following reply count as the answer to that read step from
    // device 1.
    Polling(1);
    EXPECT_TRUE(Decode("01 04 22 08 FD 08 FE 08 FB 00 00 00 98 00 99 00 97 00 00 00 00 00 00 08 FC 08 FD"
                       " 08 FE 01 F4 00 8C 00 8D 00 8E 3A A5"));
    const DeviceRecord& r = DeviceAt(1);
    // Voltages, currents and frequency are the register word divided by ten, so 230.1 comes from
    // the word 2301.
    EXPECT_DOUBLE_EQ(r.Meas.InputVoltA, 230.1);
    EXPECT_DOUBLE_EQ(r.Meas.InputVoltC, 229.9);
    EXPECT_DOUBLE_EQ(r.Meas.InputCurrB, 15.3);
    EXPECT_DOUBLE_EQ(r.Meas.OutputVoltC, 230.2);
    EXPECT_DOUBLE_EQ(r.Meas.OutputFreq, 50.0);
    EXPECT_DOUBLE_EQ(r.Meas.OutputCurrA, 14.0);
    EXPECT_DOUBLE_EQ(r.Meas.OutputCurrC, 14.2);

    Polling(2);
    EXPECT_TRUE(Decode("01 04 26 00 23 00 24 00 25 00 00 00 00 00 00 00 00 00 00 00 00 00 00 0A A0 0A 9B"
                       " 00 0C 00 0D 00 0F 00 10 00 62 00 2D 00 FD B6 5E"));
    EXPECT_DOUBLE_EQ(r.Meas.LoadPctA, 35);
    EXPECT_DOUBLE_EQ(r.Meas.LoadPctC, 37);
    EXPECT_DOUBLE_EQ(r.BattVoltP, 272.0);
    EXPECT_DOUBLE_EQ(r.BattVoltN, 271.5);
    // BattVolt is the sum of the two halves: 272.0 + 271.5 = 543.5; BattCurr and BattChargeCurr
    // are summed the same way.
    EXPECT_DOUBLE_EQ(r.Meas.BattVolt, 543.5);
    EXPECT_DOUBLE_EQ(r.Meas.BattCurr, 1.2 + 1.3);
    EXPECT_DOUBLE_EQ(r.Meas.BattChargeCurr, 1.5 + 1.6);
    EXPECT_EQ(r.Meas.BattCapacity, 98);
    EXPECT_EQ(r.Meas.BattBackupTime, 45);
    // BattTemp is stored as the whole register word, not in tenths.
    EXPECT_DOUBLE_EQ(r.Meas.BattTemp, 253);
}

TEST_F(ModbusCodecTest, StatusReplySetsModeSwitchesAndAlarms)
{
    Polling(3);
    // 30071 = 0x0104 (mode 4 in the low byte), 30072 = 0x1111, 30073 = 0x8000 (SysAlarm bit 15),
    // 30081 = 0x0600 (mains and battery), 30083 = 0x0100, 30101 = 0x4002 (input switch, inverter).
    EXPECT_TRUE(Decode("01 04 50 01 04 11 11 80 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 06 00 00 00"
                       " 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                       " 00 00 00 00 00 00 00 00 00 40 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                       " 00 00 7D 41"));
    const DeviceRecord& r = DeviceAt(1);
    // Mode and UpsState both take the low byte of 30071, and decoding them sets ModeArmed.
    EXPECT_EQ(r.Mode, 4);
    EXPECT_EQ(r.Status.UpsState, 4);
    EXPECT_EQ(r.Status.ModeArmed, 1);
    EXPECT_EQ(r.Status.SysState, 0x1111);
    EXPECT_EQ(r.Status.RecState1, 0x0600);
    EXPECT_EQ(r.Status.RecAlarm1, 0x0100);
    EXPECT_EQ(r.Status.ECUState1, 0x4002);
    EXPECT_EQ(r.InputSwitch, 1);
    EXPECT_EQ(r.UpsSupply, 1);
    EXPECT_EQ(r.InputSupply, 3);
    // RecAlarm1 bit 8 is key 264 ("No Battery"), SysAlarm bit 15 key 385 ("Battery Fault").
    ASSERT_EQ(r.AlarmCount, 2);
    EXPECT_EQ(r.AlarmList[0], (AlarmEntry{264, 1}));
    EXPECT_EQ(r.AlarmList[1], (AlarmEntry{385, 1}));
}

TEST_F(ModbusCodecTest, ByteCountMismatchIsStoredButRejected)
{
    Polling(3);
    // The byte-count field does not match the byte count step 3 asks for, so DecodeReply returns
    // false; the checks below show that the carried registers are stored anyway.
    EXPECT_FALSE(Decode("01 04 4E 01 04 11 11 80 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 06 00 00"
                        " 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                        " 00 00 00 00 00 00 00 00 00 00 00 40 02 00 00 00 00 00 00 00 00 00 00 00 00 00"
                        " 00 00 00 03 F6"));
    const DeviceRecord& r = DeviceAt(1);
    EXPECT_EQ(r.Mode, 4);
    EXPECT_EQ(r.Status.ECUState1, 0x4002);
    EXPECT_EQ(r.InputSwitch, 1);
    EXPECT_EQ(r.AlarmCount, 2);
}

TEST_F(ModbusCodecTest, ByteCountBeyondTheFrameNeverReadsTheCrc)
{
    Polling(1);
    // Claims 4 registers, carries 2: the CRC bytes FE 55 must not become 30003.
    DeviceAt(1).Meas.InputVoltC = 1;
    EXPECT_FALSE(Decode("01 04 08 08 FD 08 FE FE 55"));
    EXPECT_DOUBLE_EQ(DeviceAt(1).Meas.InputVoltA, 230.1);
    EXPECT_DOUBLE_EQ(DeviceAt(1).Meas.InputVoltB, 230.2);
    EXPECT_DOUBLE_EQ(DeviceAt(1).Meas.InputVoltC, 1);
}

TEST_F(ModbusCodecTest, SettingsReply)
{
    // Step 4 reads holding registers with function 3, so the reply starts 01 03.
    Polling(4);
    EXPECT_TRUE(Decode("01 03 38 00 00 01 02 00 00 00 01 00 E6 00 32 00 00 00 00 00 00 00 00 00 00 00 00"
                       " FF EC 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 7D 00 00 00 3C 00"
                       " 00 00 00 00 00 7B 0F"));
    const SettingsBlock& s = DeviceAt(1).Settings;
    EXPECT_EQ(s.SysID, 0x02); // low byte of 0x0102
    EXPECT_EQ(s.SetMode, 1);
    EXPECT_EQ(s.VoltLevel, 230);
    EXPECT_EQ(s.FreqLevel, 50);
    // BpsVMin keeps the raw unsigned word 65516; it is not sign-extended.
    EXPECT_EQ(s.BpsVMin, 65516);
    EXPECT_EQ(s.MaxChgCurr, 12); // 125 / 10
    EXPECT_EQ(s.BoostLast, 60);
    // Mode keeps the -1 the reset leaves, because a settings reply carries no status register.
    EXPECT_EQ(DeviceAt(1).Mode, -1); // no status register in this reply
}

TEST_F(ModbusCodecTest, RejectsWhatIsNotAValidReplyOfThePolledDevice)
{
    struct Case
    {
        const char* name;
        const char* frame;
    };
    // "another device" answers for address 2 while device 1 is polled, "second half" has no
    // header, and an exception reply is refused outside search mode.
    const std::vector<Case> cases{
        {"another device", "02 04 50 00 05 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                           " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                           " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                           " 00 00 00 00 00 86 54"},
        {"bad CRC", "01 04 22 08 FD 08 FE 08 FB 00 00 00 98 00 99 00 97 00 00 00 00 00 00 08 FC 08 FD"
                    " 08 FE 01 F4 00 8C 00 8D 00 8E 3A A6"},
        {"first half", "01 04 22 08 FD 08 FE 08 FB 00 00 00 98 00 99 00 97"},
        {"second half", "00 00 00 00 00 00 08 FC 08 FD 08 FE 01 F4 00 8C 00 8D 00 8E 3A A5"},
        {"exception", "01 84 02 C2 C1"},
        {"too short", "01 04"},
        {"empty", ""},
    };
    Polling(1);
    for (const Case& c : cases) {
        EXPECT_FALSE(Decode(c.frame)) << c.name;
        // Each refused frame must leave device 1's first voltage at the reset value 0 and device
        // 2's Mode at -1, so nothing is stored under either address.
        EXPECT_DOUBLE_EQ(DeviceAt(1).Meas.InputVoltA, 0) << c.name;
        EXPECT_EQ(DeviceAt(2).Mode, -1) << c.name;
    }
}

TEST_F(ModbusCodecTest, WriteEchoIsAccepted)
{
    // An echo is accepted when its address, function and register match what the codec last sent.
    codec.Address = 1;
    codec.Function = 6;
    codec.Register = 20001;
    EXPECT_TRUE(Decode("01 06 4E 20 A0 01 26 E8"));
}

// Only the first read step brings the voltages a data-log snapshot needs; every other accepted
// reply, a search probe's included, leaves the flag down, and so does a refused one.
TEST_F(ModbusCodecTest, OnlyTheFirstReadStepReportsMeasurements)
{
    const std::string step1 = "01 04 22 08 FD 08 FE 08 FB 00 00 00 98 00 99 00 97 00 00 00 00 00 00 08 FC 08 FD"
                              " 08 FE 01 F4 00 8C 00 8D 00 8E 3A A5";
    const std::string step2 = "01 04 26 00 23 00 24 00 25 00 00 00 00 00 00 00 00 00 00 00 00 00 00 0A A0 0A 9B"
                              " 00 0C 00 0D 00 0F 00 10 00 62 00 2D 00 FD B6 5E";
    Polling(1);
    ASSERT_TRUE(Decode(step1));
    EXPECT_TRUE(codec.MeasurementsDecoded);
    // A refused frame lowers the flag that the previous good step 1 raised.
    EXPECT_FALSE(Decode("01 04 22 00 3A A5")) << "a broken frame";
    EXPECT_FALSE(codec.MeasurementsDecoded);

    Polling(2);
    ASSERT_TRUE(Decode(step2));
    EXPECT_FALSE(codec.MeasurementsDecoded);

    codec.Function = 6;
    codec.Register = 20001;
    ASSERT_TRUE(Decode("01 06 4E 20 A0 01 26 E8"));
    EXPECT_FALSE(codec.MeasurementsDecoded) << "a write's echo";

    SearchMode = 0xFF;
    SearchAddress = 1;
    codec.BuildRequest();
    // The probe reads step 1's voltage registers, yet its reply, here an exception frame, is
    // accepted without storing anything or raising the flag.
    ASSERT_EQ(codec.Register, ModbusCycleStep(1).Register) << "the probe reads the voltage registers";
    ASSERT_TRUE(Decode("01 84 02 C2 C1"));
    EXPECT_FALSE(codec.MeasurementsDecoded) << "a search probe's reply stores nothing";
}

TEST_F(ModbusCodecTest, InSearchAnyValidFrameOfTheProbedAddressCounts)
{
    SearchMode = 0xFF;
    SearchAddress = 9;
    codec.BuildRequest();
    // In search mode, even an exception frame counts if it comes from the probed address with a
    // valid CRC; another address or an altered CRC is refused.
    EXPECT_TRUE(Decode("09 84 02 43 03"));
    EXPECT_FALSE(Decode("01 84 02 C2 C1"));
    EXPECT_FALSE(Decode("09 84 02 43 04"));
}

} // namespace
} // namespace pellor
