/*
 * Turns the five read replies of a device into its DeviceRecord, picked by the current Address.
 * StepCommand maps steps onto kStepCommands, and DecodeStep sends step 1 and 4 replies to float
 * fields, step 2 to status codes and the derived mode, step 3 to a rebuilt alarm list and step 5
 * to the backup time. Status and alarm replies wait for kSettledReplies, while measurements are
 * stored from the first reply.
 */
#include "protocol/ziruvo_codec.h"

#include "protocol/device_table.h"
#include "protocol/operating_mode.h"

#include <cmath>
#include <string_view>

namespace pellor {

namespace {

constexpr uint8_t kVersion = 0x11;
constexpr uint8_t kStepCommands[] = {0x41, 0x43, 0x44, 0xE2, 0xE3};
// Status and alarm replies of a device are trusted only after this many valid replies.
constexpr int32_t kSettledReplies = 4;

// Pairs a reply position with the measurement member its value goes to, so a table drives each
// step's stores.
struct FloatField
{
    int Pos;
    double MeasurementBlock::*Field;
};

constexpr FloatField kPhaseVoltFields[] = {
    {15, &MeasurementBlock::InputVoltA},
    {23, &MeasurementBlock::InputVoltB},
    {31, &MeasurementBlock::InputVoltC},
};

constexpr FloatField kAnalogFields[] = {
    {39, &MeasurementBlock::OutputVoltA}, {47, &MeasurementBlock::OutputVoltB},
    {55, &MeasurementBlock::OutputVoltC}, {87, &MeasurementBlock::BattVolt},
    {95, &MeasurementBlock::OutputFreq},
};

constexpr FloatField kLoadFields[] = {
    {113, &MeasurementBlock::LoadPctA},
    {121, &MeasurementBlock::LoadPctB},
    {129, &MeasurementBlock::LoadPctC},
};

template <size_t N>
void StoreFloats(const AsciiInfo& info, MeasurementBlock& meas, const FloatField (&fields)[N], double divisor)
{
    // A position for which Single gives no value leaves its member as it was.
    for (const FloatField& f : fields)
        if (auto v = info.Single(f.Pos))
            meas.*(f.Field) = *v / divisor;
}

// One two-character status code and the value it sets; a code not listed leaves the field alone.
struct Code
{
    std::string_view Text;
    uint8_t Value;
};

template <size_t N> void StoreCode(const AsciiInfo& info, int pos, uint8_t& field, const Code (&codes)[N])
{
    const auto text = info.Text2(pos);
    if (!text)
        return;
    // The first listed code equal to the text wins, and a reply without those two characters
    // leaves the field as it was.
    for (const Code& c : codes)
        if (*text == c.Text) {
            field = c.Value;
            return;
        }
}

constexpr Code kUpsSupplyCodes[] = {{"01", 1}, {"02", 2}, {"E9", 0}};
constexpr Code kInputSupplyCodes[] = {{"E0", 1}, {"E1", 2}, {"E3", 0}};
constexpr Code kSwitchCodes[] = {{"E0", 0}, {"E1", 1}};
constexpr int kMaintSwitchPos = 31;

void DecodeStatus(const AsciiInfo& info, DeviceRecord& rec)
{
    StoreCode(info, 15, rec.UpsSupply, kUpsSupplyCodes);
    if (auto text = info.Text2(19))
        rec.BattTestFlag = *text == "E0" ? 1 : 0;
    StoreCode(info, 25, rec.InputSupply, kInputSupplyCodes);
    StoreCode(info, 29, rec.InputSwitch, kSwitchCodes);
    StoreCode(info, kMaintSwitchPos, rec.MaintSwitch, kSwitchCodes);
    StoreCode(info, 33, rec.BypassSwitch, kSwitchCodes);
    StoreCode(info, 35, rec.OutputSwitch, kSwitchCodes);
    // The mode rests on every field up to the maintenance switch; a reply cut off earlier keeps it.
    if (info.Reaches(kMaintSwitchPos, 2)) {
        rec.Mode = ZiruvoDerivedMode(rec);
        rec.Status.ModeArmed = 1;
    }
}

constexpr int kAlarmBytes = 56;
constexpr int kAlarmBytePos = 31;
constexpr int kStateBytes = 7;
constexpr int kStateBytePos = 15;

void DecodeAlarms(const AsciiInfo& info, DeviceRecord& rec)
{
    // A reply that does not carry every byte cannot say which alarms have cleared.
    if (!info.Reaches(kAlarmBytePos, 2 * kAlarmBytes))
        return;
    // The list is built fresh, so an alarm not flagged in this reply drops out of the record's
    // list.
    std::array<AlarmEntry, kMaxAlarms> list{};
    int count = 0;
    const auto add = [&](int32_t code) { list[count++] = AlarmEntry{code, 0}; };

    // Alarm byte j sits at position 31 + 2j, and a nonzero byte yields code 100 + j, so byte 7 at
    // position 45 gives 107. Bytes 35 and 48 are the exceptions and add codes only for the listed
    // values.
    for (int j = 0; j < kAlarmBytes; ++j) {
        const int32_t d = *info.Hex2(kAlarmBytePos + 2 * j);
        if (j == 35) {
            if (d == 0xF1)
                add(135);
        } else if (j == 48) {
            if (d == 0)
                add(148);
            else if (d == 0xF1)
                add(160);
        } else if (d != 0) {
            add(100 + j);
        }
    }
    int32_t e[kStateBytes];
    for (int k = 0; k < kStateBytes; ++k)
        e[k] = *info.Hex2(kStateBytePos + 2 * k);
    // Each of the first five state bytes that is nonzero adds one code, from 201 for byte 0 to 205
    // for byte 4.
    for (int k = 0; k < 5; ++k)
        if (e[k] != 0)
            add(201 + k);
    // The sixth state byte adds at most one code: zero adds none, the listed values add 206 to
    // 209, and any other value adds 210.
    switch (e[5]) {
    case 0:
        break;
    case 1:
        add(206);
        break;
    case 2:
        add(207);
        break;
    case 0xF0:
        add(208);
        break;
    case 0xE1:
        add(209);
        break;
    default:
        add(210);
        break;
    }
    rec.AlarmList = list;
    rec.AlarmCount = static_cast<uint8_t>(count);
}

// Half-way values go to the even minute; values outside a word are clamped, NaN is not stored.
void StoreBackupTime(const AsciiInfo& info, MeasurementBlock& meas)
{
    const auto v = info.Single(113);
    if (!v || std::isnan(*v))
        return;
    const double minutes = std::nearbyint(static_cast<double>(*v));
    if (minutes <= 0)
        meas.BattBackupTime = 0;
    else if (minutes >= 65535)
        meas.BattBackupTime = 65535;
    else
        meas.BattBackupTime = static_cast<uint16_t>(minutes);
}

}  // namespace

// The checks run in order, so the maintenance switch outranks the supplies. MaintSwitch 1 with
// both supplies at 1 gives kModeMaintBypass, and UpsSupply 1 with InputSupply 0 falls through to
// kModeStandby.
int32_t ZiruvoDerivedMode(const DeviceRecord& rec)
{
    if (rec.MaintSwitch == 1)
        return kModeMaintBypass;
    if (rec.UpsSupply == 1 && rec.InputSupply == 1)
        return kModeOnline;
    if (rec.UpsSupply == 1 && rec.InputSupply == 2)
        return rec.BattTestFlag == 1 ? kModeBatteryTest : kModeBattery;
    if (rec.UpsSupply == 2)
        return kModeBypass;
    return kModeStandby;
}

TZiruvoProtocol::TZiruvoProtocol(uint8_t* txBuffer, const uint8_t* rxBuffer)
    : TAsciiCodec(txBuffer, rxBuffer, kVersion)
{
}

uint8_t TZiruvoProtocol::StepCommand(uint8_t step) const
{
    // Step 0, or any step past kReadSteps, gets the first command.
    return step >= 1 && step <= kReadSteps ? kStepCommands[step - 1] : kStepCommands[0];
}

void TZiruvoProtocol::DecodeStep(uint8_t step, const AsciiInfo& info)
{
    DeviceRecord& rec = DeviceAt(Address);
    const bool settled = rec.ReplyCount >= kSettledReplies;
    switch (step) {
    case 1:
        // The input arrives as line-to-line voltages; the record keeps phase voltages.
        StoreFloats(info, rec.Meas, kPhaseVoltFields, std::sqrt(3.0));
        StoreFloats(info, rec.Meas, kAnalogFields, 1.0);
        break;
    case 2:
        if (settled)
            DecodeStatus(info, rec);
        break;
    case 3:
        if (settled)
            DecodeAlarms(info, rec);
        break;
    case 4:
        StoreFloats(info, rec.Meas, kLoadFields, 1.0);
        break;
    case 5:
        StoreBackupTime(info, rec.Meas);
        break;
    default:
        break;
    }
}

}  // namespace pellor
