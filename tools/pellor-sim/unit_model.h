#pragma once
// The state of one simulated UPS: its register banks, operating mode, timed faults and the slow
// drift of its live values. Protocol responders read and write it; it knows no framing.
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace pellor::sim {

// Operating modes as the unit reports them in the low byte of 30071.
enum class UnitMode : uint8_t {
    Standby = 1,
    NonOutput = 2,
    Bypass = 3,
    Online = 4,
    Battery = 5,
    BatteryTest = 6,
    SoftStart = 7,
    Eco = 8,
};

constexpr double kForever = std::numeric_limits<double>::infinity();

// A span of simulator time, in seconds since start.
struct TimeWindow
{
    double From = 0;
    double Until = kForever;
    bool Contains(double t) const { return t >= From && t < Until; }
};

struct AlarmBit
{
    uint32_t Register = 0; // input register number, e.g. 30083
    int Bit = 0;           // 0 to 15
    TimeWindow When;
};

// What a write did, for the responder to answer with.
enum class WriteResult { Done, IllegalAddress, IllegalValue, Refused };

class UnitModel
{
public:
    static constexpr uint32_t kFirstInput = 30001;
    static constexpr uint32_t kFirstHolding = 40001;
    static constexpr int kBankSize = 120;
    static constexpr uint16_t kControlCode = 0xA001; // value of a turn-on or turn-off write

    explicit UnitModel(uint8_t address);

    uint8_t Address() const { return FAddress; }
    UnitMode Mode() const { return FMode; }

    void AddSilence(TimeWindow w) { FSilences.push_back(w); }
    // Every silence that lasts at now ends there.
    void EndSilences(double now);
    void AddAlarm(const AlarmBit& a) { FAlarms.push_back(a); }
    void SetException(uint8_t code) { FException = code; }
    void SetMode(UnitMode mode);

    bool IsSilent(double now) const;
    // Exception code the unit answers everything with, when one was set.
    std::optional<uint8_t> ForcedException() const { return FException; }

    // Lets time pass: values drift, a soft start or a battery test runs out.
    void Advance(double now);

    // Register reads by five-digit number; nothing for a register outside the banks.
    std::optional<uint16_t> ReadInput(uint32_t reg, double now) const;
    std::optional<uint16_t> ReadHolding(uint32_t reg) const;
    // Writes a holding register (4xxxx) or a control register (20001 on, 20002 off,
    // 20003 battery test for the given seconds, 0 cancels).
    WriteResult Write(uint32_t reg, uint16_t value, double now);

private:
    void ApplyMode();
    void ApplyLiveValues();
    uint16_t& Input(uint32_t reg) { return FInput[reg - kFirstInput]; }
    uint16_t& Holding(uint32_t reg) { return FHolding[reg - kFirstHolding]; }
    double NextRandom(); // -1 .. 1

    uint8_t FAddress;
    UnitMode FMode = UnitMode::Online;
    UnitMode FModeAfterTest = UnitMode::Online;
    double FModeUntil = kForever; // end of a soft start or a battery test
    double FLastDrift = 0;
    uint32_t FSeed;
    std::array<double, 3> FVoltDrift{}; // volts around nominal, per phase
    double FLoadDrift = 0;
    double FCapacity = 100; // percent, falls while the battery carries the load
    std::array<uint16_t, kBankSize> FInput{};
    std::array<uint16_t, kBankSize> FHolding{};
    std::vector<TimeWindow> FSilences;
    std::vector<AlarmBit> FAlarms;
    std::optional<uint8_t> FException;
};

} // namespace pellor::sim
