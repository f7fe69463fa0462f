/*
 * Tests TWriteWatch, which follows one setting write until a read-back confirms it. Each Observe
 * passes whether the write still waits in the queue, a running count, the count length of one read
 * cycle and the value last read. The stage moves from Queued to Sent, then to Confirmed or
 * NotConfirmed, and that verdict is final.
 */
#include "settings/write_watch.h"

#include <gtest/gtest.h>

namespace pellor {
namespace {

constexpr int32_t kCycle = 5;

TEST(WriteWatch, QueuedThenSentThenConfirmedByARead)
{
    TWriteWatch w;
    w.Start(65486, 100);
    w.Observe(true, 103, kCycle, 0);
    EXPECT_EQ(w.Stage(), TWriteStage::Queued);
    w.Observe(false, 103, kCycle, 0);
    EXPECT_EQ(w.Stage(), TWriteStage::Sent);
    w.Observe(false, 105, kCycle, 0); // the settings block not read yet
    EXPECT_EQ(w.Stage(), TWriteStage::Sent);
    w.Observe(false, 107, kCycle, 65486);
    EXPECT_EQ(w.Stage(), TWriteStage::Confirmed);
    EXPECT_EQ(w.Reported(), 65486);
}

TEST(WriteWatch, NotConfirmedOnlyAfterTwoFullCycles)
{
    TWriteWatch w;
    w.Start(15, 0);
    w.Observe(false, 1, kCycle, 0);
    // Sent at 1, the watch still waits at 1 + 2 * 5 + 1 = 12 and gives up only at 13, reporting
    // the 7 it read.
    w.Observe(false, 1 + 2 * kCycle + 1, kCycle, 7);
    EXPECT_EQ(w.Stage(), TWriteStage::Sent);
    w.Observe(false, 1 + 2 * kCycle + 2, kCycle, 7);
    EXPECT_EQ(w.Stage(), TWriteStage::NotConfirmed);
    EXPECT_EQ(w.Reported(), 7);
    w.Observe(false, 40, kCycle, 15); // the verdict stands
    EXPECT_EQ(w.Stage(), TWriteStage::NotConfirmed);
}

TEST(WriteWatch, AStaleReadRightAfterTheWriteDoesNotConfirm)
{
    TWriteWatch w;
    w.Start(20, 10);
    w.Observe(false, 10, kCycle, 20); // taken; the write itself not even counted yet
    w.Observe(false, 11, kCycle, 20);
    EXPECT_EQ(w.Stage(), TWriteStage::Sent);
    // The matching reads at 10 and 11 may predate the write and are ignored; the same value at 12,
    // two counts after Start, confirms.
    w.Observe(false, 12, kCycle, 20);
    EXPECT_EQ(w.Stage(), TWriteStage::Confirmed);
}

} // namespace
} // namespace pellor
