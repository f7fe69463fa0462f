/*
 * Checks that CompareLineCounts turns each driver counter that grew between two snapshots into its
 * event flag. Line errors go into Errors and carrier-detect or ring changes into Modem. Every case
 * starts from the same baseline and raises one or two counters. Only the fact that a counter grew
 * matters, not by how much, and counters that grow together combine their flags.
 */
#include "comm/line_counters.h"

#include <gtest/gtest.h>

namespace pellor {
namespace {

TEST(LineCounters, GrowthOfADriverCounterBecomesItsEventFlag)
{
    // Flag values as the monitor's handlers know them: overflow 0x01, overrun 0x02,
    // parity 0x04, framing 0x08, break 0x10; carrier detect 8 and ring 4.
    struct TCase
    {
        const char* What;
        TLineCounts After;
        uint32_t Errors;
        uint32_t Modem;
    };
    const TLineCounts before{3, 1, 0, 2, 0, 5, 7};
    // Copies the baseline and adds step to the one member named by the pointer-to-member, so each
    // case differs from before only in the counters it names.
    auto with = [&](auto field, uint32_t step) {
        TLineCounts c = before;
        c.*field += step;
        return c;
    };
    // Two counters grow at once, so their flags are expected OR'd: 0x08 | 0x04 = 0x0C here, and
    // carrier detect plus ring below give 8 + 4 = 12.
    TLineCounts frameAndParity = with(&TLineCounts::Frame, 2);
    frameAndParity.Parity += 1;
    TLineCounts carrierAndRing = with(&TLineCounts::CarrierDetect, 1);
    carrierAndRing.Ring += 3;
    // Overrun grows by 4 yet still yields only 0x02, which shows the flag reports that the counter
    // moved and not by how many.
    const TCase cases[] = {
        {"nothing new", before, 0x00, 0},
        {"input buffer overflow", with(&TLineCounts::BufferOverrun, 1), 0x01, 0},
        {"overrun", with(&TLineCounts::Overrun, 4), 0x02, 0},
        {"parity", with(&TLineCounts::Parity, 1), 0x04, 0},
        {"framing", with(&TLineCounts::Frame, 1), 0x08, 0},
        {"break", with(&TLineCounts::Break, 1), 0x10, 0},
        {"framing and parity", frameAndParity, 0x0C, 0},
        {"carrier detect", with(&TLineCounts::CarrierDetect, 1), 0x00, 8},
        {"ring", with(&TLineCounts::Ring, 1), 0x00, 4},
        {"carrier detect and ring", carrierAndRing, 0x00, 12},
    };
    for (const TCase& c : cases) {
        // Names the case in any failure message from the loop body.
        SCOPED_TRACE(c.What);
        const TLineChanges got = CompareLineCounts(before, c.After);
        EXPECT_EQ(got.Errors, c.Errors);
        EXPECT_EQ(got.Modem, c.Modem);
    }
}

}  // namespace
}  // namespace pellor
