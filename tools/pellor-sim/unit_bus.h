#pragma once
// The simulated units sharing one line, found by bus address.
#include "unit_model.h"

#include <vector>

namespace pellor::sim {

class UnitBus
{
public:
    UnitModel& Add(uint8_t address) { return FUnits.emplace_back(address); }
    UnitModel* Find(uint8_t address);
    void Advance(double now);
    std::vector<UnitModel>& Units() { return FUnits; }

private:
    std::vector<UnitModel> FUnits;
};

} // namespace pellor::sim
