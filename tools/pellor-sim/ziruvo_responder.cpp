#include "ziruvo_responder.h"

#include "ascii_hex_frame.h"

#include <cmath>

namespace pellor::sim {

namespace {

// Status word bits the unit model keeps (the same the Modbus side reports).
constexpr uint16_t kMaintSwitch = 0x8000;   // ECUState1 bit 15
constexpr uint16_t kInputSwitch = 0x4000;   // ECUState1 bit 14
constexpr uint16_t kBypassSwitch = 0x2000;  // ECUState1 bit 13
constexpr uint16_t kOutputSwitch = 0x1000;  // ECUState1 bit 12

std::string Tenths(uint16_t v)
{
    return HexFloat(static_cast<float>(v / 10.0));
}
std::string Switch(uint16_t ecu, uint16_t bit)
{
    return (ecu & bit) != 0 ? "E1" : "E0";
}

std::string UpsSupplyCode(uint16_t ecu)
{
    switch (ecu & 3) {
    case 2:
        return "01";  // inverter
    case 1:
        return "02";  // bypass
    default:
        return "E9";  // none
    }
}

std::string InputSupplyCode(uint16_t rec)
{
    switch (rec >> 9 & 3) {
    case 1:
        return "E0";  // mains
    case 2:
        return "E1";  // battery
    default:
        return "E3";  // none
    }
}

// Alarm bytes D0..D55 stand for the alarms numbered 100 to 155, and D48 also for 160. The Modbus
// side carries the same alarms as fault-word bits, so one --alarm shows under both protocols.
struct FaultWord
{
    int LastKey;  // the alarm number of bit 0; bit 15 is LastKey - 15
    uint32_t Register;
};
constexpr FaultWord kFaultWords[] = {{112, 30097}, {128, 30098}, {144, 30105}, {160, 30106}};

template <typename ReadRegister> bool AlarmRaised(const ReadRegister& in, int alarm)
{
    for (const FaultWord& w : kFaultWords)
        if (alarm <= w.LastKey && alarm > w.LastKey - 16)
            return (in(w.Register) >> (w.LastKey - alarm) & 1) != 0;
    return false;
}

}  // namespace

std::optional<std::string> ZiruvoResponder::Info(const UnitModel& unit, uint8_t cid2, double now) const
{
    auto in = [&](uint32_t reg) { return In(unit, reg, now); };
    auto raised = [&](int alarm) { return AlarmRaised(in, alarm); };
    std::string info;
    switch (cid2) {
    case 0x41: {  // analog values; the input as line-to-line voltages
        At(info, 15);
        for (uint32_t reg : {30001, 30002, 30003})
            info += HexFloat(static_cast<float>(in(reg) / 10.0 * std::sqrt(3.0)));
        for (uint32_t reg : {30011, 30012, 30013, 30015, 30016, 30017})
            info += Tenths(in(reg));
        At(info, 87);
        info += HexFloat(static_cast<float>((in(30031) + in(30032)) / 10.0));
        info += Tenths(in(30014));
        return info;
    }
    case 0x43: {  // supply and switch states
        const uint16_t ecu = in(30101);
        At(info, 15);
        info += UpsSupplyCode(ecu);
        At(info, 19);
        info += (in(30071) & 0xFF) == 6 ? "E0" : "E1";  // battery self-test running
        At(info, 25);
        info += InputSupplyCode(in(30081));
        At(info, 29);
        info += Switch(ecu, kInputSwitch) + Switch(ecu, kMaintSwitch) + Switch(ecu, kBypassSwitch) +
                Switch(ecu, kOutputSwitch);
        return info;
    }
    case 0x44: {  // alarms: E0..E6 first, then D0..D55
        At(info, 31);
        for (int j = 0; j < 56; ++j) {
            const int alarm = 100 + j;
            if (j == 35)
                info += raised(alarm) ? "F1" : "00";
            else if (j == 48)
                info += raised(148) ? "00" : raised(160) ? "F1" : "01";
            else
                info += raised(alarm) ? "01" : "00";
        }
        return info;
    }
    case 0xE2:  // load
        At(info, 113);
        for (uint32_t reg : {30021, 30022, 30023})
            info += HexFloat(static_cast<float>(in(reg)));
        return info;
    case 0xE3:  // backup time in minutes
        At(info, 113);
        info += HexFloat(static_cast<float>(in(30038)));
        return info;
    default:
        return std::nullopt;
    }
}

}  // namespace pellor::sim
