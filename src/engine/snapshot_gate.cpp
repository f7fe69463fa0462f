#include "engine/snapshot_gate.h"

namespace pellor {

void TSnapshotGate::ReplyDecoded(uint8_t address)
{
    heard_.set(address);
}

bool TSnapshotGate::Heard(uint8_t address) const
{
    return heard_.test(address);
}

} // namespace pellor
