#pragma once
// The engine on the real serial port against the UPS simulator on a pseudo-terminal, with the
// program's logs caught in a temporary folder: the fixture of the end-to-end runs.
#include "child_process.h"
#include "engine/change_detection.h"
#include "equipment/equipment_list.h"
#include "log/event_record.h"
#include "protocol/device_table.h"
#include "protocol/link_state.h"
#include "protocol/program_state.h"
#include "real_port_engine.h"
#include "state/command_queue.h"
#include "state/engine_state.h"
#include "state/model_name.h"
#include "state/user_params.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pellor::test {

using namespace std::chrono_literals;

class SimEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("PELLOR5000_HOME", logs.folder.path().c_str(), 1);
        ResetProgramState();
        PortInfo.ComName = "COM1";
        PortInfo.Protocol = 2;
        PortInfo.ReadIntervalTimeout = 20;
        RecInterval = 50;
    }
    void TearDown() override
    {
        unsetenv("PELLOR5000_HOME");
        ResetProgramState();
    }

    std::filesystem::path LinkPath() const { return logs.folder.path() / "dev" / "COM1"; }

    std::unique_ptr<ChildProcess> StartSim(std::vector<std::string> options)
    {
        std::vector<std::string> argv{PELLOR_SIM_PATH, "--link", LinkPath().string()};
        argv.insert(argv.end(), options.begin(), options.end());
        auto sim = std::make_unique<ChildProcess>(argv);
        const auto slave = sim->ReadLine(10s);
        EXPECT_TRUE(slave && slave->starts_with("/dev/")) << "the simulator printed no port";
        EXPECT_TRUE(WaitForPath(LinkPath(), 10s));
        return sim;
    }

    static void ListUnits(std::initializer_list<uint8_t> addresses)
    {
        for (uint8_t a : addresses)
            EquipmentList.Entries[EquipmentList.Count++].Address = a;
    }

    // Makes a unit started with --silent-on-signal fall silent now, and waits until the
    // simulator says it is.
    void SilenceUnit(ChildProcess& sim, uint8_t address)
    {
        sim.Signal(SIGRTMIN);
        EXPECT_EQ(sim.ReadLine(10s), "silent " + std::to_string(address));
        run.silentAddress = address;
    }

    // Counts the requests the engine sends to one unit from now on; Seen() after every tick.
    struct RequestCount
    {
        explicit RequestCount(uint8_t unit) : address(unit) {}
        int Seen()
        {
            if (CommDebug.TxCount != txSeen) {
                txSeen = CommDebug.TxCount;
                if (EquipmentList.PollAddress == address)
                    ++count;
            }
            return count;
        }
        uint8_t address;
        int txSeen = CommDebug.TxCount;
        int count = 0;
    };

    // Drives the engine until `turns` more requests went out to the unit; each() runs before
    // every tick. A minute is only the safeguard of a hung line.
    void DriveTurnsOf(uint8_t address, int turns, const std::function<void()>& each = {})
    {
        RequestCount requests(address);
        run.Drive(
            [&] {
                if (each)
                    each();
                return requests.Seen() >= turns;
            },
            60s);
    }

    // Drives the engine until the unit is lost, at most `turns` requests to it, and returns the
    // link states it went through on the way.
    std::vector<int> LinkStatesUntilLost(uint8_t address, int turns)
    {
        std::vector<int> states{DeviceAt(address).LinkState};
        RequestCount requests(address);
        run.Drive(
            [&] {
                const int sent = requests.Seen();
                if (DeviceAt(address).LinkState != states.back())
                    states.push_back(DeviceAt(address).LinkState);
                return DeviceAt(address).LinkState == kLinkLost || sent >= turns;
            },
            60s);
        return states;
    }

    bool HasCommEvent(int address, int code) const
    {
        const auto events = logs.CommEvents();
        return std::count(events.begin(), events.end(), std::pair<int, int>{address, code}) > 0;
    }
    // The unit logged "communication established".
    bool Established(int address) const { return HasCommEvent(address, kEventCommEstablished); }

    int CountCommEvents(int address, int code) const
    {
        const auto events = logs.CommEvents();
        return static_cast<int>(std::count(events.begin(), events.end(), std::pair<int, int>{address, code}));
    }

    bool HasModeEvent(int address, int mode) const
    {
        for (const EventRecord& e : logs.Events())
            if (e.Kind == kEventKindMode && e.Address == address && e.EventCode == mode)
                return true;
        return false;
    }

    bool HasAlarmEvent(int address, int code, int raised) const
    {
        for (const EventRecord& e : logs.Events())
            if (e.Kind == kEventKindAlarm && e.Address == address && e.Alarm.Code == code && e.Raised == raised)
                return true;
        return false;
    }

    LogCapture logs;
    RealPortEngine run;
};

}  // namespace pellor::test
