#include "protocol/ascii_codec.h"

#include "protocol/device_table.h"
#include "protocol/hex_helpers.h"
#include "state/engine_state.h"

namespace pellor {

// A failed check counts in the ErrorCount slot of its own class.
static_assert(static_cast<int>(AsciiCheck::Soi) == kFrameErrorSoi && static_cast<int>(AsciiCheck::Ver) == kFrameErrorVer &&
              static_cast<int>(AsciiCheck::Adr) == kFrameErrorAdr && static_cast<int>(AsciiCheck::Cid) == kFrameErrorCid &&
              static_cast<int>(AsciiCheck::Length) == kFrameErrorLength &&
              static_cast<int>(AsciiCheck::Chksum) == kFrameErrorChksum);

TAsciiCodec::TAsciiCodec(uint8_t* txBuffer, const uint8_t* rxBuffer, uint8_t version)
    : TCodec(txBuffer, rxBuffer), Version(WordToHex4(version).substr(2)), VersionByte(version)
{
    Address = 1;
}

void TAsciiCodec::FrameProbe(uint8_t address)
{
    FrameStep(address, kSearchStep);
}

void TAsciiCodec::FrameStep(uint8_t address, uint8_t step)
{
    Address = address;
    CommandStep = step;
    BuildFrame();
}

void TAsciiCodec::FrameWatch(uint8_t address, int index)
{
    FrameStep(address, index == 0 ? kSearchStep : kAlarmStep);
}

uint8_t TAsciiCodec::CycleLengthFor(const DeviceRecord& rec) const
{
    // A lost device is only asked for its first step until it answers again.
    return rec.LinkState == kLinkLost ? 1 : kReadSteps;
}

void TAsciiCodec::BuildFrame()
{
    TxLength = BuildAsciiRequest(TxBuffer, VersionByte, Address, kCid1, StepCommand(CommandStep));
    TargetAddress = static_cast<uint8_t>(Address);
}

bool TAsciiCodec::DecodeReply(const uint8_t* frame, int length)
{
    MeasurementsDecoded = false;
    const AsciiCheck check = CheckAsciiReply(frame, length, VersionByte, Address, kCid1);
    if (check != AsciiCheck::Ok) {
        ++CommDebug.ErrorCount[static_cast<int>(check)];
        return false;
    }
    // A reply to a request already answered finds no step and decodes nothing, yet is valid.
    if (CommandStep != 0)
        DecodeStep(CommandStep, AsciiInfo(frame, length));
    // The search probe is the status step, so only a read cycle's first step brings voltages.
    MeasurementsDecoded = CommandStep == kMeasurementStep;
    CommandStep = 0;
    return true;
}

}  // namespace pellor
