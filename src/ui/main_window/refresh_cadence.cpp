/*
 * Counts timer ticks into work ticks and full refreshes: starting from zero, the 11th Tick returns
 * work only and the 66th returns work and full.
 */
#include "ui/main_window/refresh_cadence.h"

namespace pellor {

TickResult TRefreshCadence::Tick()
{
    if (FTickCount < kTicksPerWork - 1) {
        ++FTickCount;
        return {};
    }
    FTickCount = 0;
    if (FWorkCount < kWorkPerFull - 1) {
        ++FWorkCount;
        return {true, false};
    }
    FWorkCount = 0;
    return {true, true};
}

bool LampStep(uint8_t& ticks)
{
    if (ticks == 0)
        return false;
    --ticks;
    return true;
}

}  // namespace pellor
