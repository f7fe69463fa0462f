#pragma once
// Which units the data log may take a snapshot of: those whose reply was decoded since the port
// last opened. Values left from before a close, or from before the unit first answered, would
// read as real measurements (a frozen or all-zero record looks like an outage).
#include <bitset>
#include <cstdint>

namespace pellor {

class TSnapshotGate
{
public:
    // The port opened or closed: nothing heard so far counts any more.
    void Forget() { FHeard.reset(); }
    void ReplyDecoded(uint8_t address);
    bool Heard(uint8_t address) const;

private:
    std::bitset<256> FHeard;
};

} // namespace pellor
