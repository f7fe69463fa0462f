/*
 * Chooses and frames each Modbus request for TMModbus. The read cycle table, the search probe and
 * the watch read all pass through FrameRead, while queued commands set the fields directly; every
 * path ends in the free BuildFrame of modbus_frame.cpp. Address decides whose record a reply fills
 * and TxAddress is what goes on the wire; both are set before BuildFrameWith copies Address into
 * TargetAddress. ReplyEnd must be asked after framing, since it reads the Function and Count of
 * the last request.
 */
#include "protocol/modbus_codec.h"

#include "protocol/device_table.h"
#include "protocol/modbus_frame.h"
#include "protocol/modbus_register_map.h"
#include "protocol/setting_values.h"
#include "state/command_queue.h"
#include "state/engine_state.h"
#include "state/model_name.h"

#include <array>

namespace pellor {

namespace {

constexpr std::array<ModbusReadStep, 6> kReadCycle{{
    {4, 30001, 17}, // voltages, currents, output frequency
    {4, 30021, 19}, // load, battery
    {4, 30071, 40}, // mode and status words
    {3, 40001, 28}, // settings
    {3, 40101, 10}, // setting flags
    {3, 40029, 1},  // operation mode
}};

constexpr ModbusReadStep kSearchProbe{4, 30001, 14};
constexpr ModbusReadStep kWatchRead{4, 30071, 3};

} // namespace

const ModbusReadStep& ModbusCycleStep(int step)
{
    // Step n is entry n - 1; .at throws std::out_of_range for a step outside 1..6.
    return kReadCycle.at(static_cast<std::size_t>(step - 1));
}

const ModbusReadStep& ModbusWatchRead()
{
    return kWatchRead;
}

uint8_t TMModbus::CycleLengthFor(const DeviceRecord& rec) const
{
    // A lost device gets a one-step cycle, only the first read.
    if (rec.LinkState == kLinkLost)
        return 1;
    return ModelHasOperationMode(ModelName) ? 6 : 5;
}

void TMModbus::FrameRead(uint8_t address, const ModbusReadStep& read)
{
    Address = address;
    TxAddress = address;
    Function = read.Function;
    Register = read.Register;
    Count = read.Count;
    BuildFrame();
}

void TMModbus::FrameProbe(uint8_t address)
{
    FrameRead(address, kSearchProbe);
}

void TMModbus::FrameStep(uint8_t address, uint8_t step)
{
    FrameRead(address, ModbusCycleStep(step));
}

void TMModbus::FrameWatch(uint8_t address, int /*index*/)
{
    FrameRead(address, kWatchRead);
}

void TMModbus::FrameCommand(const PendingCommand& cmd)
{
    TxAddress = cmd.Address;
    Function = cmd.Function;
    Register = static_cast<uint32_t>(cmd.Register);
    Count = cmd.Count;
    Address = cmd.Address;
    if (cmd.CarriesValue) {
        const uint16_t value = cmd.Value;
        // The lambda ignores the register, so a function-16 command writes the same value into
        // every register it covers.
        BuildFrameWith([value](uint32_t) { return value; });
    } else {
        BuildFrame();
    }
}

TReplyEnd TMModbus::ReplyEnd() const
{
    // Address, function, byte count, the words and the CRC; a write is echoed; an exception
    // reply is shorter and ends by the silence after it.
    constexpr int kReadOverhead = 5;
    constexpr int kEchoLength = 8;
    int length = kEchoLength;
    if (Function == 3 || Function == 4)
        length = kReadOverhead + 2 * Count;
    return TReplyEnd{length, -1, length};
}

void TMModbus::BuildFrame()
{
    BuildFrameWith(&TMModbus::GetWriteValue);
}

void TMModbus::BuildFrameWith(const WriteValueFn& writeValue)
{
    TxLength = 0;
    TargetAddress = static_cast<uint8_t>(Address);
    const ModbusRequest req{TxAddress, Function, Register, Count};
    TxLength = pellor::BuildFrame(req, writeValue, TxBuffer, kTxBufferSize);
}

uint16_t TMModbus::GetWriteValue(uint32_t reg)
{
    if (reg >= 20001 && reg <= 20003)
        return static_cast<uint16_t>(ControlValue);
    return ModbusSettingWord(SettingValues, reg);
}

} // namespace pellor
