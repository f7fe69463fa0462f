// What the overview remembers of a unit between refreshes: the time it really answered, not the
// time it was looked at.
#include <gtest/gtest.h>

#include "ui/overview/unit_watch.h"

using namespace pellor;

TEST(UnitWatch, LastAnswerIsTheUnitsReplyTimeAndStaysWhileItIsQuiet)
{
    TUnitWatch watch;
    DeviceRecord rec;
    rec.Address = 4;
    const QDateTime replied = QDateTime::fromSecsSinceEpoch(1'800'000'000);

    // Looked at before any reply: nothing to show.
    watch.Observe(4, UnitState::NotYetRead, rec, replied.addSecs(-5));
    EXPECT_FALSE(watch.At(4).lastAnswer.isValid());

    rec.RepliedAt = replied.toSecsSinceEpoch();
    watch.Observe(4, UnitState::Online, rec, replied.addSecs(2));
    EXPECT_EQ(watch.At(4).lastAnswer, replied);

    // Still counted as linked, but its requests go unanswered: the time does not move with the clock.
    rec.Unanswered = true;
    watch.Observe(4, UnitState::Online, rec, replied.addSecs(9));
    EXPECT_EQ(watch.At(4).lastAnswer, replied);
    rec.LinkState = kLinkLost;
    watch.Observe(4, UnitState::Lost, rec, replied.addSecs(60));
    EXPECT_EQ(watch.At(4).lastAnswer, replied);
    EXPECT_EQ(watch.At(4).lostSince, replied.addSecs(60));
}
