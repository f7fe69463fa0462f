#pragma once
// Decisions behind the mimic diagram on the sketch page: which picture a mode shows, what the
// status text says, the two refresh steps that set them, and the battery pipe's flow.
// Plain functions over the device record, so the rules are checked without widgets.
#include <cstdint>

#include "protocol/device_record.h"
#include "protocol/operating_mode.h"

namespace pellor {

// One picture per mode group; None means every picture is hidden.
enum class MimicPicture { None, Standby, Online, Bypass, Economy, Battery, BatteryTest, Fault };

// Picture for a mode code. Mode 3 is drawn as economy when the rectifier reports mains supply
// with economy operation, otherwise as bypass. -1 gives None; every code without a picture of
// its own (including 18 and 255) gives Standby.
MimicPicture PictureForMode(int32_t mode, uint16_t recState1);

constexpr int32_t kCommLostText = kModeCommLost;  // mode text code of "Communication lost"

// What the sketch page shows. The page starts with only the standby picture and an empty text.
struct MimicView
{
    MimicPicture Picture = MimicPicture::Standby;
    bool HasText = false;
    int32_t TextCode = 0;   // stComStatus shows ModeText(TextCode) ...
    bool TrimText = false;  // ... with surrounding blanks removed
};

// First step, run with the selected device's mode on every full refresh.
void ShowModeAnimation(MimicView& view, int32_t mode, uint16_t recState1);

// Second step: acts only when the device's mode byte (18 while the link is not good) differs
// from lastMimicMode, the one it last applied (the main window's FLastMimicMode, 0 at start).
void ApplyMimicMode(MimicView& view, uint8_t& lastMimicMode, const DeviceRecord& rec);

// Battery pipe between the DC bus and the battery. Forward flow charges the battery, reversed
// flow discharges it; IntervalMs is the period of one marker step.
struct PipeFlow
{
    bool Visible = false;
    bool On = false;
    bool Reversed = false;
    int IntervalMs = 500;

    friend bool operator==(const PipeFlow&, const PipeFlow&) = default;
};

PipeFlow BatteryPipeFlow(const DeviceRecord& rec, uint8_t protocol, uint8_t lastMimicMode);

// Blocks of the diagram that the device's fault words point at.
enum FailedBlock : unsigned {
    kNoFailedBlock = 0,
    kRectifierFailed = 1,
    kInverterFailed = 2,
    kStaticSwitchFailed = 4,
};

unsigned FailedBlocks(const StatusBlock& status);

}  // namespace pellor
