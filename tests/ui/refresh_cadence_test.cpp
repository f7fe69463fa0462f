/*
 * Checks the main window's refresh timing: TRefreshCadence flags work on every eleventh tick and a
 * full refresh on every sixty-sixth, which always falls on a work tick. LampStep counts a lamp's
 * remaining work ticks down and stops at zero.
 */
#include "ui/main_window/refresh_cadence.h"

#include <gtest/gtest.h>

#include <vector>

namespace pellor {
namespace {

TEST(RefreshCadence, WorkOnEveryEleventhTickAndFullRefreshOnEverySixtySixth)
{
    TRefreshCadence cadence;
    std::vector<int> work, full;
    // 200 ticks cover full refreshes at 66, 132 and 198, so the schedule is checked past its first
    // repeat.
    for (int tick = 1; tick <= 200; ++tick) {
        const TickResult r = cadence.Tick();
        if (r.work)
            work.push_back(tick);
        if (r.full)
            full.push_back(tick);
        EXPECT_FALSE(r.full && !r.work) << "a full refresh is always part of a work tick, tick " << tick;
    }
    const std::vector<int> expectedWork = {11, 22, 33, 44, 55, 66, 77, 88, 99, 110, 121, 132, 143, 154, 165, 176, 187, 198};
    const std::vector<int> expectedFull = {66, 132, 198};
    EXPECT_EQ(work, expectedWork);
    EXPECT_EQ(full, expectedFull);
}

TEST(RefreshCadence, LampSetToThreeIsLitForThreeWorkTicksAndDarkAtTheFourth)
{
    // The counter is uint8_t, so a decrement below zero would wrap to 255; the last check rules
    // that out.
    uint8_t ticks = 3;
    EXPECT_TRUE(LampStep(ticks));
    EXPECT_TRUE(LampStep(ticks));
    EXPECT_TRUE(LampStep(ticks));
    EXPECT_FALSE(LampStep(ticks));
    EXPECT_EQ(ticks, 0);
    EXPECT_FALSE(LampStep(ticks));
    EXPECT_EQ(ticks, 0) << "a dark lamp's countdown never wraps";
}

}  // namespace
}  // namespace pellor
