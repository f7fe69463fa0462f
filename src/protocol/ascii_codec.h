#pragma once
// What the two ASCII-hex codecs have in common: the framing of the five read steps and of the
// search probe, and the reply checks that count each rejection in one ErrorCount class.
// A subclass names its VER byte and step commands and decodes the INFO of an accepted reply.
#include "protocol/ascii_frame.h"
#include "protocol/codec.h"

#include <string>

namespace pellor {

class TAsciiCodec : public TCodec
{
public:
    static constexpr uint8_t kCid1 = 0x2A;
    static constexpr uint8_t kReadSteps = 5;
    static constexpr uint8_t kSearchStep = 2;  // the status command doubles as the search probe
    static constexpr uint8_t kMeasurementStep = 1;  // the analog values: voltages and frequencies
    static constexpr uint8_t kAlarmStep = 3;
    static constexpr uint8_t kReplyEnd = 0x0D;
    static constexpr int kLongestReply = 400;

    bool DecodeReply(const uint8_t* frame, int length) override;
    void FrameProbe(uint8_t address) override;
    void FrameStep(uint8_t address, uint8_t step) override;
    // The status (mode) and the alarm step.
    void FrameWatch(uint8_t address, int index) override;
    uint8_t CycleLengthFor(const DeviceRecord& rec) const override;
    int WatchReads() const override { return 2; }
    bool WatchCoversStep(uint8_t step) const override { return step == kSearchStep || step == kAlarmStep; }
    TReplyEnd ReplyEnd() const override { return TReplyEnd{0, kReplyEnd, kLongestReply}; }
    // Lays out the request for Address and CommandStep.
    void BuildFrame();

    std::string Version;      // sent as VER, two hex digits
    uint8_t CommandStep = 0;  // read-cycle step of the request in flight; 0 = none

protected:
    TAsciiCodec(uint8_t* txBuffer, const uint8_t* rxBuffer, uint8_t version);

    // The CID2 byte sent for a read-cycle step (1..5).
    virtual uint8_t StepCommand(uint8_t step) const = 0;
    // Stores what a reply to the step carries into the record of Address.
    virtual void DecodeStep(uint8_t step, const AsciiInfo& info) = 0;

private:
    uint8_t VersionByte;
};

}  // namespace pellor
