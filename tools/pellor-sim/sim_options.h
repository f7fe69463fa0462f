#pragma once
// Command line of the simulator: which units answer, how, and where the port appears.
#include "unit_model.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pellor::sim {

struct UnitSilence
{
    uint8_t Address = 0;
    TimeWindow When;
};

struct UnitAlarm
{
    uint8_t Address = 0;
    AlarmBit Alarm;
};

struct UnitException
{
    uint8_t Address = 0;
    uint8_t Code = 0;
};

struct UnitStartMode
{
    uint8_t Address = 0;
    UnitMode Mode = UnitMode::Online;
    double At = 0; // seconds after start; 0 starts the unit in the mode
};

struct SimOptions
{
    std::vector<uint8_t> Units{1};
    std::string Protocol = "modbus";
    std::string LinkPath;
    int DelayMs = 0;
    // The line's rate: requests count as received and replies go out at 10 bits a byte
    // (0: at once, as a pseudo-terminal carries them).
    int Baud = 0;
    int TurnaroundMs = 0; // wait between a request's end and its reply
    bool Verbose = false;
    bool Help = false;
    std::vector<UnitSilence> Silences;
    // Units that fall silent when the simulator gets SIGRTMIN and answer again at SIGRTMIN+1.
    std::vector<uint8_t> SilentOnSignal;
    std::vector<UnitAlarm> Alarms;
    std::vector<UnitException> Exceptions;
    std::vector<UnitStartMode> Modes;
};

// Throws std::invalid_argument naming the offending argument.
SimOptions ParseOptions(const std::vector<std::string>& args);
const char* UsageText();

} // namespace pellor::sim
