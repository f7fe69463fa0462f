/*
 * Sets and tests one bit per bus address; the address byte indexes the 256-bit set directly.
 */
#include "engine/snapshot_gate.h"

namespace pellor {

void TSnapshotGate::MeasurementsDecoded(uint8_t address)
{
    FHeard.set(address);
}

bool TSnapshotGate::Heard(uint8_t address) const
{
    return FHeard.test(address);
}

} // namespace pellor
