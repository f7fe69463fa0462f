#include "protocol/switch_states.h"

namespace pellor {

namespace {

constexpr bool BitSet(uint16_t word, int bit)
{
    return (word >> bit) & 1u;
}

}  // namespace

void DeriveSwitchStates(DeviceRecord& rec)
{
    const uint16_t ecu = rec.Status.ECUState1;
    const uint16_t rec1 = rec.Status.RecState1;

    rec.InputSwitch = BitSet(ecu, 14) ? 1 : 0;
    rec.BypassSwitch = (BitSet(ecu, 13) || BitSet(ecu, 9)) ? 1 : 0;
    rec.OutputSwitch = (BitSet(ecu, 12) || BitSet(ecu, 8)) ? 1 : 0;
    rec.MaintSwitch = (BitSet(ecu, 15) || BitSet(ecu, 11)) ? 1 : 0;

    // Bits 10-9 already count 0 none, 1 mains, 2 battery, 3 joint.
    rec.InputSupply = static_cast<uint8_t>((rec1 >> 9) & 0x3u);

    // Exactly one of the two supply bits names the path; neither or both means no supply.
    switch (ecu & 0x3u) {
    case 0x2u:
        rec.UpsSupply = 1; // inverter
        break;
    case 0x1u:
        rec.UpsSupply = 2; // bypass
        break;
    default:
        rec.UpsSupply = 0;
        break;
    }
}

}  // namespace pellor
