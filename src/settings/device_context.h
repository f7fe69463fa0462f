#pragma once
// What the choices and limits of a parameter row depend on besides its own value: the model the
// operator named and the unit's current voltage level, battery and parallel settings.
#include <cstdint>
#include <string>

namespace pellor {

struct TDeviceContext
{
    std::string Model;      // the name given at the password prompt
    uint16_t VoltLevel = 0; // the unit's current system voltage level
    uint16_t BattCap = 0;
    uint16_t BattGroup = 0;
    uint16_t ParaNum = 0;
};

// Only IBN0874 has its own choice lists; every other name gets those of ZNA208, the only
// other model the password prompt accepts.
inline bool IsIbn0874(const TDeviceContext& c)
{
    return c.Model == "IBN0874";
}

} // namespace pellor
