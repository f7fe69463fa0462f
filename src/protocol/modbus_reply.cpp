#include "protocol/modbus_codec.h"

#include "protocol/alarm_list.h"
#include "protocol/device_table.h"
#include "protocol/modbus_frame.h"
#include "protocol/modbus_register_map.h"
#include "protocol/switch_states.h"
#include "state/engine_state.h"

namespace pellor {

void TMModbus::DecodeRegister(uint32_t reg, uint16_t value)
{
    StoreModbusRegister(DeviceAt(Address), reg, value);
}

bool TMModbus::DecodeReply(const uint8_t* frame, int length)
{
    MeasurementsDecoded = false;
    // Address, function and the two CRC bytes are the least any reply has.
    if (length < 4)
        return false;
    if (frame[0] != Address)
        return false;
    if (Crc16(frame, length) != 0)
        return false;
    if (SearchMode != 0)
        return true;

    bool result = true;
    const uint8_t f = frame[1];
    if (f == 3 || f == 4) {
        const int n = frame[2] / 2;
        if (n != Count)
            result = false;
        // Register words stop where the CRC begins, so a byte count larger than the reply never
        // turns the CRC into a register value.
        const int dataEnd = length - 2;
        for (int i = 0; i < n && 4 + 2 * i < dataEnd; ++i)
            DecodeRegister(Register + static_cast<uint32_t>(i),
                           static_cast<uint16_t>(frame[3 + 2 * i] << 8 | frame[4 + 2 * i]));
        DeviceRecord& rec = DeviceAt(Address);
        DeriveSwitchStates(rec);
        BuildAlarmList(rec);
    }
    if (f & 0x80)
        return false;
    // The probe of a search reads the same registers but stores nothing; this is the cycle's step.
    const ModbusReadStep& measurements = ModbusCycleStep(1);
    MeasurementsDecoded = result && f == measurements.Function && Register == measurements.Register;
    return result;
}

} // namespace pellor
