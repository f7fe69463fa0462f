// Checks against a Modbus implementation nobody here wrote. A libmodbus RTU server on one end
// of a socat pseudo-terminal pair answers the monitor's read cycle from its register mapping;
// what the codec decodes must be what libmodbus served. The other way round, a libmodbus client
// reads and writes the UPS simulator, so the simulator's frames are checked by a peer too.
#include "child_process.h"
#include "engine/change_detection.h"
#include "equipment/equipment_list.h"
#include "protocol/device_table.h"
#include "protocol/program_state.h"
#include "protocol/setting_values.h"
#include "real_port_engine.h"
#include "state/command_queue.h"
#include "state/engine_state.h"
#include "state/model_name.h"
#include "state/user_params.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <modbus/modbus.h>

#include <atomic>
#include <cerrno>
#include <thread>

namespace pellor {
namespace {

using namespace std::chrono_literals;

// The one unit address on both ends: the server answers as this slave id and the monitor's
// equipment list polls only this address.
constexpr int kUnit = 7;

// A libmodbus RTU server for one unit, serving input registers 30001.. and holding registers
// 40001.. (wire addresses 30000.. and 40000..) until stopped.
class LibmodbusServer
{
public:
    explicit LibmodbusServer(const std::string& device)
    {
        // One mapping holds 130 holding registers from wire address 40000 and 130 input registers
        // from 30000, with no coils or discrete inputs. The port settings, 9600 8N1, must match
        // what the test opens on the monitor's end, or no frame is understood.
        mapping = modbus_mapping_new_start_address(0, 0, 0, 0, 40000, 130, 30000, 130);
        ctx = modbus_new_rtu(device.c_str(), 9600, 'N', 8, 1);
        if (mapping == nullptr || ctx == nullptr)
            throw std::runtime_error("libmodbus setup failed");
        modbus_set_slave(ctx, kUnit);
        // With a 200 ms indication timeout, modbus_receive returns even on a silent line, so the
        // worker sees the stop flag; without it, Stop would wait forever in join.
        modbus_set_indication_timeout(ctx, 0, 200000);
        if (modbus_connect(ctx) != 0)
            throw std::runtime_error(std::string("libmodbus connect: ") + modbus_strerror(errno));
    }
    ~LibmodbusServer()
    {
        // The worker must be joined before the context and mapping are freed, since it uses both
        // until it returns.
        Stop();
        modbus_close(ctx);
        modbus_free(ctx);
        modbus_mapping_free(mapping);
    }

    // Maps a 1-based register number to its slot, so 30014 is slot 13; only 30001 to 30130 and
    // 40001 to 40130 fall inside the mapping.
    uint16_t& Input(int reg) { return mapping->tab_input_registers[reg - 30001]; }
    uint16_t& Holding(int reg) { return mapping->tab_registers[reg - 40001]; }

    void Start()
    {
        // The worker and the test share the mapping without a lock, so the test fills registers
        // before Start and reads them back only after Stop.
        worker = std::thread([this] {
            uint8_t query[MODBUS_RTU_MAX_ADU_LENGTH];
            while (!stop) {
                const int n = modbus_receive(ctx, query);
                if (n > 0)
                    modbus_reply(ctx, query, n, mapping);
            }
        });
    }
    void Stop()
    {
        stop = true;
        if (worker.joinable())
            worker.join();
    }

private:
    modbus_t* ctx = nullptr;
    modbus_mapping_t* mapping = nullptr;
    std::atomic<bool> stop{false};
    std::thread worker;
};

class LibmodbusPeer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without socat there is no pty pair to put between the two ends, so the test is skipped
        // rather than failed.
        const auto socat = test::FindOnPath("socat");
        if (!socat)
            GTEST_SKIP() << "socat is not installed";
        ResetProgramState();
        PortInfo.Protocol = 2;
        RecInterval = 0;
        EquipmentList.Entries[0].Address = kUnit;
        EquipmentList.Count = 1;

        monitorEnd = (folder / "monitor").string();
        serverEnd = (folder / "server").string();
        // socat makes two linked pseudo-terminals whose paths appear in the temp folder; bytes
        // written on one end are read on the other.
        socatProcess = std::make_unique<test::ChildProcess>(std::vector<std::string>{
            *socat, "pty,raw,echo=0,link=" + monitorEnd, "pty,raw,echo=0,link=" + serverEnd});
        // The links exist only once socat has set them up, so both paths are awaited before any
        // end is opened.
        ASSERT_TRUE(test::WaitForPath(monitorEnd, 10s) && test::WaitForPath(serverEnd, 10s));
    }
    void TearDown() override { ResetProgramState(); }

    test::TempFolder folder;
    std::string monitorEnd, serverEnd;
    std::unique_ptr<test::ChildProcess> socatProcess;
};

TEST_F(LibmodbusPeer, DecodedRecordEqualsWhatTheServerServed)
{
    LibmodbusServer server(serverEnd);
    const std::vector<std::pair<int, uint16_t>> inputs{
        {30001, 2301},   {30002, 2297},   {30003, 2310},   {30005, 123},    {30006, 124},    {30007, 125},
        {30011, 2299},   {30012, 2300},   {30013, 2302},   {30014, 599},    {30015, 88},     {30016, 89},
        {30017, 90},     {30021, 41},     {30022, 42},     {30023, 43},     {30031, 2715},   {30032, 2704},
        {30033, 31},     {30034, 32},     {30035, 7},      {30036, 8},      {30037, 87},     {30038, 39},
        {30039, 261},    {30071, 0x0305}, {30072, 0xA5A5}, {30073, 0x8000}, {30081, 0x0200}, {30083, 0x0100},
        {30091, 0x1234}, {30101, 0x5002}, {30108, 0xBEEF},
    };
    for (const auto& [reg, v] : inputs)
        server.Input(reg) = v;
    const std::vector<std::pair<int, uint16_t>> holdings{
        {40002, 3},  {40004, 1},   {40005, 220},  {40006, 60},    {40007, 2},     {40008, 1},
        {40009, 6},  {40011, 4},   {40012, 25},   {40013, 65496}, {40014, 65531}, {40015, 40},
        {40017, 2},  {40018, 236}, {40019, 227},  {40020, 180},   {40021, 120},   {40023, 155},
        {40025, 90}, {40101, 2},   {40102, 0x2D}, {40103, 0x20},  {40105, 12},
    };
    for (const auto& [reg, v] : holdings)
        server.Holding(reg) = v;
    server.Start();

    test::RealPortEngine run;
    PortInfo.ReadIntervalTimeout = 20;
    run.link.Open(PortConfig{monitorEnd, 9600, false, 20});
    // Two full read cycles of the unit (steps 1 to 5) after it came up.
    int wraps = 0;
    uint8_t lastStep = 0;
    // A cycle has ended when the step number falls back, for example from 5 to 1, while the unit's
    // link is up; two such wraps mean every step was decoded at least twice from served values.
    const bool done = run.Drive(
        [&] {
            if (CycleStep < lastStep && DeviceAt(kUnit).LinkState == kLinkOk)
                ++wraps;
            lastStep = CycleStep;
            return wraps >= 2;
        },
        60s);
    ASSERT_TRUE(done);

    const DeviceRecord& r = DeviceAt(kUnit);
    EXPECT_EQ(r.LinkState, kLinkOk);
    EXPECT_DOUBLE_EQ(r.Meas.InputVoltA, 230.1);
    EXPECT_DOUBLE_EQ(r.Meas.InputVoltB, 229.7);
    EXPECT_DOUBLE_EQ(r.Meas.InputVoltC, 231.0);
    EXPECT_DOUBLE_EQ(r.Meas.InputCurrC, 12.5);
    EXPECT_DOUBLE_EQ(r.Meas.OutputVoltC, 230.2);
    EXPECT_DOUBLE_EQ(r.Meas.OutputFreq, 59.9);
    EXPECT_DOUBLE_EQ(r.Meas.OutputCurrB, 8.9);
    EXPECT_DOUBLE_EQ(r.Meas.LoadPctC, 43);
    // Battery voltage is the sum of two registers in tenths: 30031 gives 271.5 and 30032 gives
    // 270.4.
    EXPECT_DOUBLE_EQ(r.Meas.BattVolt, 271.5 + 270.4);
    EXPECT_DOUBLE_EQ(r.Meas.BattCurr, 3.1 + 3.2);
    EXPECT_DOUBLE_EQ(r.Meas.BattChargeCurr, 0.7 + 0.8);
    EXPECT_EQ(r.Meas.BattCapacity, 87);
    EXPECT_EQ(r.Meas.BattBackupTime, 39);
    EXPECT_DOUBLE_EQ(r.Meas.BattTemp, 261);
    // The mode comes from the low byte of 30071: 0x0305 gives 5.
    EXPECT_EQ(r.Mode, 5);
    EXPECT_EQ(r.Status.SysState, 0xA5A5);
    EXPECT_EQ(r.Status.SysAlarm, 0x8000);
    EXPECT_EQ(r.Status.RecState1, 0x0200);
    EXPECT_EQ(r.Status.INVState1, 0x1234);
    EXPECT_EQ(r.Status.ECUState1, 0x5002);
    EXPECT_EQ(r.Status.ECUFaultB2, 0xBEEF);
    EXPECT_EQ(r.InputSupply, 1);
    EXPECT_EQ(r.OutputSwitch, 1);
    const SettingsBlock& s = r.Settings;
    EXPECT_EQ(s.SysID, 3);
    EXPECT_EQ(s.SetMode, 1);
    EXPECT_EQ(s.VoltLevel, 220);
    EXPECT_EQ(s.FreqLevel, 60);
    EXPECT_EQ(s.ParaNum, 2);
    EXPECT_EQ(s.RedunNum, 1);
    EXPECT_EQ(s.BpChg, 6);
    EXPECT_EQ(s.BpsFreq, 4);
    EXPECT_EQ(s.BpsVMax, 25);
    EXPECT_EQ(s.BpsVMin, 65496);
    EXPECT_EQ(s.OutputVFine, 65531);
    EXPECT_EQ(s.BattNum, 40);
    EXPECT_EQ(s.BattGroup, 2);
    EXPECT_EQ(s.BattBoostV, 236);
    EXPECT_EQ(s.BattFloat, 227);
    EXPECT_EQ(s.EodV, 180);
    EXPECT_EQ(s.BattCap, 120);
    // Register 40023 holds tenths: the served 155 reads as 15, and writing 21 below stores 210.
    EXPECT_EQ(s.MaxChgCurr, 15);
    EXPECT_EQ(s.BoostLast, 90);
    EXPECT_EQ(s.Reg40101, 2);
    EXPECT_EQ(s.SwitchFlags, 0x2D);
    EXPECT_EQ(s.Reg40103, 0x20);
    EXPECT_EQ(s.BpsFRate, 12);
    // Only this unit is polled, so each accepted reply must count as one of its replies.
    EXPECT_EQ(DeviceAt(kUnit).ReplyCount, CommDebug.AckOkCount);

    // A setting write reaches the server's holding register. Once the request after it has gone
    // out, its echo has come back, so the server has stored the value.
    SettingValues.MaxChgCurr = 21;
    // Function 6 writes the single register 40023, taking its value from SettingValues.MaxChgCurr.
    QueueCommand(kSettingSlot, kUnit, 6, 40023);
    ASSERT_TRUE(run.Drive([&] { return CommandQueue[kSettingSlot].Active == 0; }, 30s));
    const int sent = CommDebug.TxCount;
    ASSERT_TRUE(run.Drive([&] { return CommDebug.TxCount >= sent + 2; }, 30s));
    // The worker is stopped first, so reading the holding register does not race with its replies.
    server.Stop();
    EXPECT_EQ(server.Holding(40023), 210);
}

TEST_F(LibmodbusPeer, SimulatorAnswersALibmodbusClient)
{
    // socat is not needed here, but the fixture's folder is; the simulator makes its own pty.
    socatProcess.reset();
    const std::string link = (folder / "sim").string();
    test::ChildProcess sim({PELLOR_SIM_PATH, "--units", "3", "--link", link});
    // The simulator's first line of output is taken as the sign that it has started.
    ASSERT_TRUE(sim.ReadLine(10s).has_value());
    ASSERT_TRUE(test::WaitForPath(link, 10s));

    modbus_t* ctx = modbus_new_rtu(link.c_str(), 9600, 'N', 8, 1);
    ASSERT_NE(ctx, nullptr);
    modbus_set_slave(ctx, 3);
    modbus_set_response_timeout(ctx, 2, 0);
    ASSERT_EQ(modbus_connect(ctx), 0);

    // Wire address 30000 with 17 registers covers 30001 to 30017; the first three are phase
    // voltages in tenths, so 2300 is 230.0 V.
    uint16_t volts[17] = {};
    ASSERT_EQ(modbus_read_input_registers(ctx, 30000, 17, volts), 17) << modbus_strerror(errno);
    for (int phase = 0; phase < 3; ++phase)
        EXPECT_NEAR(volts[phase], 2300, 40);
    EXPECT_EQ(volts[13], 500); // 30014: 50.0 Hz

    uint16_t settings[28] = {};
    // Slot 4 of a read starting at 40000 is register 40005.
    ASSERT_EQ(modbus_read_registers(ctx, 40000, 28, settings), 28) << modbus_strerror(errno);
    EXPECT_EQ(settings[4], 230); // 40005

    // Turning the unit off shows in its mode register 30071.
    ASSERT_EQ(modbus_write_register(ctx, 20001, 0xA001), 1) << modbus_strerror(errno);
    uint16_t mode = 0;
    ASSERT_EQ(modbus_read_input_registers(ctx, 30070, 1, &mode), 1) << modbus_strerror(errno);
    EXPECT_EQ(mode & 0xFF, 2);

    // An address outside the banks is refused with an exception libmodbus recognises.
    uint16_t none = 0;
    // A refused read returns -1, and libmodbus sets errno to EMBXILADD when the reply is an
    // illegal data address exception.
    EXPECT_EQ(modbus_read_input_registers(ctx, 10, 1, &none), -1);
    EXPECT_EQ(errno, EMBXILADD);

    modbus_close(ctx);
    modbus_free(ctx);
}

} // namespace
} // namespace pellor
