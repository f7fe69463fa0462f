/*
 * Checks that TReplyClock keeps, per unit address, the time of the last reply. A time is noted
 * only when ReplyCount rises while the link is up. A count that falls is ignored, the last time is
 * kept after the link is lost, and an address never heard reports 0.
 */
#include <gtest/gtest.h>

#include "feeds/reply_clock.h"

namespace pellor {
namespace {

TEST(ReplyClock, NotesTheTimeAReplyCountRoseWhileTheLinkIsUp)
{
    TReplyClock clock;
    DeviceRecord rec;
    rec.Address = 7;
    rec.LinkState = kLinkLost;
    clock.Observe(rec, 100);
    EXPECT_EQ(clock.LastReply(7), 0) << "no reply yet";

    rec.ReplyCount = 1;
    rec.LinkState = kLinkOk;
    clock.Observe(rec, 101);
    EXPECT_EQ(clock.LastReply(7), 101);

    rec.FailCount = 1;   // the next request went out
    clock.Observe(rec, 102);
    EXPECT_EQ(clock.LastReply(7), 101) << "no new reply";

    rec.ReplyCount = 9700;
    clock.Observe(rec, 103);
    // Going from 9700 to 97 is a fall, so the time stays at 103; the next rise, 97 to 98, counts
    // as a reply at 105.
    rec.ReplyCount = 97;   // the success-rate statistics rescale the count at a request
    clock.Observe(rec, 104);
    EXPECT_EQ(clock.LastReply(7), 103) << "a rescaled count is no reply";
    rec.ReplyCount = 98;
    clock.Observe(rec, 105);
    EXPECT_EQ(clock.LastReply(7), 105);

    rec.LinkState = kLinkLost;
    rec.ReplyCount = 0;
    clock.Observe(rec, 110);
    EXPECT_EQ(clock.LastReply(7), 105) << "a lost unit keeps the time it was last heard";
    EXPECT_EQ(clock.LastReply(8), 0);
}

}  // namespace
}  // namespace pellor
