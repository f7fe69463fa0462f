/*
 * Simulates one unit as two banks of 16-bit registers plus a mode, a battery capacity and slow
 * random drift. ApplyMode rewrites the status registers from the mode. ApplyLiveValues recomputes
 * the measured inputs from mode, drift, capacity and the nominal settings. Every change runs them,
 * so the banks match the state. Advance moves timed modes and drift forward, and reads lay alarm
 * bits over the stored inputs without storing them.
 */
#include "unit_model.h"

#include <algorithm>
#include <cmath>

namespace pellor::sim {

namespace {

// Status word bits the monitor reads switch positions and supply paths from.
constexpr uint16_t kMainsSupply = 0x0200;   // RecState1 bits 10-9 = 01
constexpr uint16_t kBatterySupply = 0x0400; // RecState1 bits 10-9 = 10
constexpr uint16_t kDischarging = 0x0004;   // RecState1 bit 2
constexpr uint16_t kInputSwitch = 0x4000;   // ECUState1 bit 14
constexpr uint16_t kBypassSwitch = 0x2000;  // ECUState1 bit 13
constexpr uint16_t kOutputSwitch = 0x1000;  // ECUState1 bit 12
constexpr uint16_t kInverterFeeds = 0x0002; // ECUState1 bits 1-0 = 10
constexpr uint16_t kBypassFeeds = 0x0001;   // ECUState1 bits 1-0 = 01

constexpr double kSoftStartSeconds = 3;
constexpr double kRatedCurrent = 40; // output amperes at 100 % load

bool OutputOn(UnitMode m)
{
    return m == UnitMode::Online || m == UnitMode::Battery || m == UnitMode::BatteryTest ||
           m == UnitMode::Bypass || m == UnitMode::Eco;
}

bool OnBattery(UnitMode m)
{
    return m == UnitMode::Battery || m == UnitMode::BatteryTest;
}

uint16_t Tenths(double v)
{
    // Negative values clamp to 0 before scaling, so 23.04 becomes 230 and -1 becomes 0.
    return static_cast<uint16_t>(std::lround(std::max(0.0, v) * 10));
}

} // namespace

// The seed depends on the address, so units on one bus drift differently.
UnitModel::UnitModel(uint8_t address) : FAddress(address), FSeed(0x9E3779B9u * (address + 1u))
{
    // Settings a small three-phase unit would plausibly carry.
    Holding(40002) = 1;   // system id
    Holding(40004) = 0;   // single
    Holding(40005) = 230; // volts
    Holding(40006) = 50;  // hertz
    Holding(40007) = 1;
    Holding(40008) = 0;
    Holding(40009) = 5;
    Holding(40011) = 5;
    Holding(40012) = 15;
    Holding(40013) = static_cast<uint16_t>(-20);
    Holding(40014) = 0;
    Holding(40015) = 32;
    Holding(40017) = 1;
    Holding(40018) = 235;
    Holding(40019) = 225;
    Holding(40020) = 175;
    Holding(40021) = 100;
    Holding(40023) = 100; // 10 A, in tenths
    Holding(40025) = 60;
    Holding(40029) = 0;
    Holding(40102) = 0x0021;
    Holding(40105) = 10;
    Input(30039) = 253; // 25.3 degrees
    ApplyMode();
    ApplyLiveValues();
}

void UnitModel::SetMode(UnitMode mode)
{
    FMode = mode;
    // An explicit mode holds until it is changed again, which ends any pending soft start or
    // battery test timer.
    FModeUntil = kForever;
    ApplyMode();
    ApplyLiveValues();
}

void UnitModel::EndSilences(double now)
{
    // Only windows that hold now are cut short, by setting Until to now; windows that start later
    // stay in force.
    for (TimeWindow& w : FSilences)
        if (w.Contains(now))
            w.Until = now;
}

bool UnitModel::IsSilent(double now) const
{
    return std::any_of(FSilences.begin(), FSilences.end(),
                       [now](const TimeWindow& w) { return w.Contains(now); });
}

double UnitModel::NextRandom()
{
    FSeed = FSeed * 1664525u + 1013904223u;
    // Drops the low 8 bits of the stepped seed, scales the rest by 2^24 and maps it onto [-1, 1)
    // for a 32-bit seed.
    return static_cast<double>(FSeed >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
}

void UnitModel::Advance(double now)
{
    // A timed mode ends in the mode saved before a battery test, and otherwise in Online, as after
    // a soft start.
    if (now >= FModeUntil) {
        FMode = FMode == UnitMode::BatteryTest ? FModeAfterTest : UnitMode::Online;
        FModeUntil = kForever;
        ApplyMode();
    }
    const double elapsed = now - FLastDrift;
    // Drift and capacity change at most once a second, each step scaled by the seconds since the
    // last one, so on battery 10 seconds take capacity from 100 to 99.
    if (elapsed >= 1.0) {
        for (double& d : FVoltDrift)
            d = std::clamp(d + NextRandom() * 0.4, -3.0, 3.0);
        FLoadDrift = std::clamp(FLoadDrift + NextRandom(), -5.0, 5.0);
        // About one percent every ten seconds on battery, recharging at half that pace.
        FCapacity = OnBattery(FMode) ? std::max(0.0, FCapacity - elapsed / 10.0)
                                     : std::min(100.0, FCapacity + elapsed / 20.0);
        FLastDrift = now;
    }
    ApplyLiveValues();
}

void UnitModel::ApplyMode()
{
    uint16_t rec = kMainsSupply;
    uint16_t ecu = kInputSwitch;
    // Example: Online gives rec 0x0200 and ecu 0x4000 | 0x1000 | 0x0002 = 0x5002; Battery makes
    // rec 0x0404 while ecu stays 0x5002.
    switch (FMode) {
    case UnitMode::Standby:
    case UnitMode::NonOutput:
    case UnitMode::SoftStart:
        break;
    case UnitMode::Bypass:
    case UnitMode::Eco:
        ecu |= kBypassSwitch | kOutputSwitch | kBypassFeeds;
        break;
    case UnitMode::Online:
        ecu |= kOutputSwitch | kInverterFeeds;
        break;
    case UnitMode::Battery:
    case UnitMode::BatteryTest:
        rec = kBatterySupply | kDischarging;
        ecu |= kOutputSwitch | kInverterFeeds;
        break;
    }
    Input(30071) = static_cast<uint16_t>(FMode);
    Input(30081) = rec;
    Input(30101) = ecu;
}

void UnitModel::ApplyLiveValues()
{
    // A nominal voltage or frequency of 0 falls back to 230 V or 50 Hz.
    const double nominal = Holding(40005) > 0 ? Holding(40005) : 230;
    const double freq = Holding(40006) > 0 ? Holding(40006) : 50;
    const bool on = OutputOn(FMode);
    // A battery test keeps mains voltage on the input but, as on Battery, shows zero input
    // current.
    const bool mainsIn = FMode != UnitMode::Battery;
    const double load = on ? 35 + FLoadDrift : 0;

    for (int p = 0; p < 3; ++p) {
        const double v = nominal + FVoltDrift[static_cast<std::size_t>(p)];
        const double phaseLoad = load + p; // phases never carry exactly the same load
        Input(30001 + p) = mainsIn ? Tenths(v) : 0;
        // Example at zero drift: phase 0 carries load 35, so its output current is 35 / 100 * 40 =
        // 14 A, stored as 140, and its input current is 15.5 A, stored as 155.
        Input(30005 + p) = mainsIn && !OnBattery(FMode) ? Tenths(phaseLoad / 100 * kRatedCurrent + 1.5) : 0;
        Input(30011 + p) = on ? Tenths(nominal + FVoltDrift[static_cast<std::size_t>(p)] / 3) : 0;
        Input(30015 + p) = on ? Tenths(phaseLoad / 100 * kRatedCurrent) : 0;
        Input(30021 + p) = on ? static_cast<uint16_t>(std::lround(phaseLoad)) : 0;
    }
    Input(30014) = on ? Tenths(freq) : 0;

    // On battery the string voltage falls 0.3 V for each percent of lost capacity: 262 V at 100 %
    // and 247 V at 50 %, stored as 2470.
    const double stringVolt = OnBattery(FMode) ? 262 - (100 - FCapacity) * 0.3 : 272;
    Input(30031) = Tenths(stringVolt);
    Input(30032) = Tenths(stringVolt);
    const double discharge = OnBattery(FMode) ? load / 100 * kRatedCurrent * 0.6 : 0;
    Input(30033) = Tenths(discharge);
    Input(30034) = Tenths(discharge);
    const double charge = OnBattery(FMode) ? 0 : (FCapacity < 100 ? 1.5 : 0.5);
    Input(30035) = Tenths(charge);
    Input(30036) = Tenths(charge);
    Input(30037) = static_cast<uint16_t>(std::lround(FCapacity));
    Input(30038) = static_cast<uint16_t>(std::lround(FCapacity * 0.45));
}

std::optional<uint16_t> UnitModel::ReadInput(uint32_t reg, double now) const
{
    if (reg < kFirstInput || reg >= kFirstInput + kBankSize)
        return std::nullopt;
    // Alarm bits are ORed in at read time and never stored, so once a window ends the read value
    // returns to the stored one.
    uint16_t v = FInput[reg - kFirstInput];
    for (const AlarmBit& a : FAlarms)
        if (a.Register == reg && a.When.Contains(now))
            v = static_cast<uint16_t>(v | (1u << a.Bit));
    return v;
}

std::optional<uint16_t> UnitModel::ReadHolding(uint32_t reg) const
{
    if (reg < kFirstHolding || reg >= kFirstHolding + kBankSize)
        return std::nullopt;
    return FHolding[reg - kFirstHolding];
}

WriteResult UnitModel::Write(uint32_t reg, uint16_t value, double now)
{
    switch (reg) {
    case 20001: // turn on
        if (value != kControlCode)
            return WriteResult::IllegalValue;
        // Turning on an output that is already on, or already soft starting, changes nothing but
        // still succeeds.
        if (!OutputOn(FMode) && FMode != UnitMode::SoftStart) {
            FMode = UnitMode::SoftStart;
            FModeUntil = now + kSoftStartSeconds;
            ApplyMode();
            ApplyLiveValues();
        }
        return WriteResult::Done;
    case 20002: // turn off
        if (value != kControlCode)
            return WriteResult::IllegalValue;
        SetMode(UnitMode::NonOutput);
        return WriteResult::Done;
    case 20003: // battery test for value seconds; 0 cancels
        if (value == 0) {
            if (FMode == UnitMode::BatteryTest)
                SetMode(FModeAfterTest);
            return WriteResult::Done;
        }
        if (!OutputOn(FMode))
            return WriteResult::Refused;
        // Repeated tests keep the mode from before the first one, so the unit returns there when
        // the last test ends.
        if (FMode != UnitMode::BatteryTest)
            FModeAfterTest = FMode;
        FMode = UnitMode::BatteryTest;
        FModeUntil = now + value;
        ApplyMode();
        ApplyLiveValues();
        return WriteResult::Done;
    default:
        break;
    }
    // Control registers are never stored; any other address outside the holding bank is refused.
    if (reg < kFirstHolding || reg >= kFirstHolding + kBankSize)
        return WriteResult::IllegalAddress;
    Holding(reg) = value;
    // Writing a nominal setting changes the live values at once; for example, 40005 = 220 moves
    // every phase voltage to near 2200 tenths.
    ApplyLiveValues();
    return WriteResult::Done;
}

} // namespace pellor::sim
