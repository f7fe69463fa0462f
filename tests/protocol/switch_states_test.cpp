/*
 * Checks DeriveSwitchStates, which sets a DeviceRecord's four switch fields and two supply fields
 * from Status.ECUState1 and Status.RecState1 alone. Each table row gives the two words and the six
 * values expected.
 */
#include "protocol/switch_states.h"

#include <gtest/gtest.h>

namespace pellor {
namespace {

// One table row: a label printed on failure, the two input words, then the expected switch flags
// (0 or 1) and supply codes.
struct SwitchCase
{
    const char* Name;
    uint16_t ECUState1;
    uint16_t RecState1;
    uint8_t Input, Bypass, Output, Maint, InputSupply, UpsSupply;
};

TEST(DeriveSwitchStates, ReadsSwitchesAndSuppliesFromStatusWords)
{
    // Per the rows, ECUState1 bit 14 closes the input switch, bit 13 or 9 the bypass switch, 12 or
    // 8 the output switch, and 15 or 11 the maintenance switch. Bit 1 alone gives UpsSupply 1, bit
    // 0 alone gives 2, and both give 0. RecState1 bit 9 gives InputSupply 1, bit 10 gives 2, and
    // both give 3.
    const SwitchCase cases[] = {
        {"nothing set", 0x0000, 0x0000, 0, 0, 0, 0, 0, 0},
        {"input closed, inverter supplies", 0x4002, 0x0000, 1, 0, 0, 0, 0, 1},
        {"bypass supplies", 0x0001, 0x0000, 0, 0, 0, 0, 0, 2},
        {"both supply bits mean no supply", 0x0003, 0x0000, 0, 0, 0, 0, 0, 0},
        {"bypass switch by bit 13", 0x2000, 0x0000, 0, 1, 0, 0, 0, 0},
        {"bypass switch by bit 9", 0x0200, 0x0000, 0, 1, 0, 0, 0, 0},
        {"output switch by bit 12", 0x1000, 0x0000, 0, 0, 1, 0, 0, 0},
        {"output switch by bit 8", 0x0100, 0x0000, 0, 0, 1, 0, 0, 0},
        {"maintenance switch by bit 15", 0x8000, 0x0000, 0, 0, 0, 1, 0, 0},
        {"maintenance switch by bit 11", 0x0800, 0x0000, 0, 0, 0, 1, 0, 0},
        {"bit 10 of the ECU word is no switch", 0x0400, 0x0000, 0, 0, 0, 0, 0, 0},
        {"mains supply", 0x0000, 0x0200, 0, 0, 0, 0, 1, 0},
        {"battery supply", 0x0000, 0x0400, 0, 0, 0, 0, 2, 0},
        {"joint supply", 0x0000, 0x0600, 0, 0, 0, 0, 3, 0},
        {"other rectifier bits ignored", 0x0000, 0xF9FF, 0, 0, 0, 0, 0, 0},
        {"everything set", 0xFFFF, 0xFFFF, 1, 1, 1, 1, 3, 0},
    };
    for (const SwitchCase& c : cases) {
        DeviceRecord rec;
        // Stale values from an earlier reply must be overwritten, not kept.
        rec.InputSwitch = rec.BypassSwitch = rec.OutputSwitch = rec.MaintSwitch = 7;
        rec.InputSupply = rec.UpsSupply = 7;
        rec.Status.ECUState1 = c.ECUState1;
        rec.Status.RecState1 = c.RecState1;
        DeriveSwitchStates(rec);
        EXPECT_EQ(rec.InputSwitch, c.Input) << c.Name;
        EXPECT_EQ(rec.BypassSwitch, c.Bypass) << c.Name;
        EXPECT_EQ(rec.OutputSwitch, c.Output) << c.Name;
        EXPECT_EQ(rec.MaintSwitch, c.Maint) << c.Name;
        EXPECT_EQ(rec.InputSupply, c.InputSupply) << c.Name;
        EXPECT_EQ(rec.UpsSupply, c.UpsSupply) << c.Name;
    }
}

}  // namespace
}  // namespace pellor
