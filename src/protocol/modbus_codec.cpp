#include "protocol/modbus_codec.h"

#include "equipment/equipment_list.h"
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

} // namespace

const ModbusReadStep& ModbusCycleStep(int step)
{
    return kReadCycle.at(static_cast<std::size_t>(step - 1));
}

int TMModbus::CycleLengthFor(const DeviceRecord& rec) const
{
    if (rec.LinkState == kLinkLost)
        return 1;
    return ModelHasOperationMode(ModelName) ? 6 : 5;
}

void TMModbus::BuildRequest()
{
    // A request that is not built must not leave the previous frame's length behind for resending.
    TxLength = 0;
    if (SearchMode != 0) {
        Address = SearchAddress;
        TxAddress = static_cast<uint8_t>(Address);
        Function = kSearchProbe.Function;
        Register = kSearchProbe.Register;
        Count = kSearchProbe.Count;
        BuildFrame();
        return;
    }
    if (ManualMode != 0)
        return;

    if (const PendingCommand* cmd = TakePendingCommand()) {
        TxAddress = cmd->Address;
        Function = cmd->Function;
        Register = static_cast<uint32_t>(cmd->Register);
        Count = cmd->Count;
        Address = cmd->Address;
        EquipmentList.PollAddress = cmd->Address;
        if (cmd->CarriesValue) {
            const uint16_t value = cmd->Value;
            BuildFrameWith([value](uint32_t) { return value; });
        } else {
            BuildFrame();
        }
        return;
    }

    CycleLength = static_cast<uint8_t>(CycleLengthFor(DeviceAt(Address)));
    ++CycleStep;
    // Address 0 is the broadcast address, never a unit: start at once with the first listed one.
    if (CycleStep > CycleLength || Address == 0) {
        CycleStep = 1;
        AdvancePollCursor();
        Address = EquipmentList.PollAddress;
    }
    const ModbusReadStep& step = ModbusCycleStep(CycleStep);
    TxAddress = static_cast<uint8_t>(Address);
    Function = step.Function;
    Register = step.Register;
    Count = step.Count;
    BuildFrame();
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
