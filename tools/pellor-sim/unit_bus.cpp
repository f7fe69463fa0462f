/*
 * Keeps the units in one vector, finds one by linear search on its address, and advances all of
 * them to one time.
 */
#include "unit_bus.h"

namespace pellor::sim {

UnitModel* UnitBus::Find(uint8_t address)
{
    for (UnitModel& u : FUnits)
        if (u.Address() == address)
            return &u;
    return nullptr;
}

void UnitBus::Advance(double now)
{
    for (UnitModel& u : FUnits)
        u.Advance(now);
}

} // namespace pellor::sim
