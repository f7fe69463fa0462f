#include "unit_bus.h"

namespace pellor::sim {

UnitModel* UnitBus::Find(uint8_t address)
{
    for (UnitModel& u : units_)
        if (u.Address() == address)
            return &u;
    return nullptr;
}

void UnitBus::Advance(double now)
{
    for (UnitModel& u : units_)
        u.Advance(now);
}

} // namespace pellor::sim
