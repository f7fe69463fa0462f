#pragma once
// The Modbus RTU codec: picks the next request (queued command, search probe or the next step of
// the read cycle) and frames it (modbus_codec.cpp), checks replies and decodes them into the
// polled device's record (modbus_reply.cpp), both through the register map (modbus_register_map.h).
#include "protocol/codec.h"
#include "protocol/device_record.h"
#include "protocol/modbus_frame.h"

#include <cstdint>

namespace pellor {

// One step of the read cycle over a device.
struct ModbusReadStep
{
    uint8_t Function;
    uint32_t Register;
    int32_t Count;
};

// Steps 1 to 6; the sixth is read only for the models that have an operation mode.
const ModbusReadStep& ModbusCycleStep(int step);

class TMModbus : public TCodec
{
public:
    TMModbus(uint8_t* txBuffer, const uint8_t* rxBuffer) : TCodec(txBuffer, rxBuffer) {}

    void BuildRequest() override;
    bool DecodeReply(const uint8_t* frame, int length) override;

    // Stores one register value into the record of Address as the register map says; registers
    // without a field are ignored.
    void DecodeRegister(uint32_t reg, uint16_t value);
    // The value a write of this register carries when its command does not carry one:
    // ControlValue for 20001..20003, the setting value for a writable holding register, 0 for
    // anything else.
    static uint16_t GetWriteValue(uint32_t reg);
    // Frames TxAddress, Function, Register and Count into TxBuffer and sets TxLength (0 when the
    // request cannot be framed).
    void BuildFrame();

    uint16_t Address = 0; // device of the current request and of the read cycle
    uint8_t TxAddress = 0;
    uint8_t Function = 0;
    uint32_t Register = 0;
    int32_t Count = 0;

private:
    int CycleLengthFor(const DeviceRecord& rec) const;
    void BuildFrameWith(const WriteValueFn& writeValue);
};

} // namespace pellor
