#pragma once
// Which units the data log may take a snapshot of: those whose measurements (the read-cycle step
// with the voltages) were decoded since the port last opened. Values left from before a close, or
// from before that step was read (a search probe's reply stores none), would read as real
// measurements (a frozen or all-zero record looks like an outage).
#include <bitset>
#include <cstdint>

namespace pellor {

class TSnapshotGate
{
public:
    // The port opened or closed: nothing heard so far counts any more.
    void Forget() { FHeard.reset(); }
    void MeasurementsDecoded(uint8_t address);
    bool Heard(uint8_t address) const;

private:
    std::bitset<256> FHeard;
};

} // namespace pellor
