#pragma once
// The Modbus RTU codec: frames the request the request plan chose (queued command, search probe,
// watch read or a step of the read cycle; modbus_codec.cpp), checks replies and decodes them into
// the polled device's record (modbus_reply.cpp), both through the register map
// (modbus_register_map.h).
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
// The line pace's watch read: the mode, the system state and the system alarm word.
const ModbusReadStep& ModbusWatchRead();

class TMModbus : public TCodec
{
public:
    TMModbus(uint8_t* txBuffer, const uint8_t* rxBuffer) : TCodec(txBuffer, rxBuffer) {}

    bool DecodeReply(const uint8_t* frame, int length) override;
    void FrameProbe(uint8_t address) override;
    void FrameStep(uint8_t address, uint8_t step) override;
    void FrameWatch(uint8_t address, int index) override;
    bool TakesCommands() const override { return true; }
    void FrameCommand(const PendingCommand& command) override;
    uint8_t CycleLengthFor(const DeviceRecord& rec) const override;
    int WatchReads() const override { return 1; }
    bool WatchCoversStep(uint8_t /*step*/) const override { return false; }
    TReplyEnd ReplyEnd() const override;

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

    uint8_t TxAddress = 0;
    uint8_t Function = 0;
    uint32_t Register = 0;
    int32_t Count = 0;

private:
    void FrameRead(uint8_t address, const ModbusReadStep& read);
    void BuildFrameWith(const WriteValueFn& writeValue);
};

} // namespace pellor
