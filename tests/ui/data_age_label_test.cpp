// The data page's note of how old the values are: its time, its words in both languages and when
// it marks the values as old.
#include "ui/data_age_label.h"

#include "widget_test_app.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace pellor {
namespace {

// A fixed local answer time makes every formatted time 14:02:31.
DeviceRecord RepliedIn(uint32_t round)
{
    DeviceRecord rec;
    rec.RepliedAt = QDateTime(QDate(2026, 12, 13), QTime(14, 2, 31)).toSecsSinceEpoch();
    rec.RepliedRound = round;
    return rec;
}

TEST(DataAgeLabel, OldAfterThreeRoundsWithoutAnAnswer)
{
    struct Case
    {
        uint32_t answered, now;
        bool old;
    };
    // Values are old after more than three rounds: 5 to 8 is fresh and 5 to 9 is old. Rounds wrap
    // around uint32_t, so 0xFFFFFFFE to 2 is four rounds (old) and 0xFFFFFFFE to 1 is three
    // (fresh).
    const Case cases[] = {
        {5, 5, false}, {5, 8, false}, {5, 9, true}, {0xFFFFFFFE, 2, true}, {0xFFFFFFFE, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataIsOld(RepliedIn(c.answered), c.now), c.old) << c.answered << " " << c.now;
    EXPECT_FALSE(DataIsOld(DeviceRecord{}, 100)) << "a unit never heard has no old values, only none";
}

TEST(DataAgeLabel, SaysWhenInBothLanguagesAndNamesItselfAlike)
{
    const DeviceRecord rec = RepliedIn(1);
    EXPECT_EQ(DataAgeText(rec, false, TLanguage::English), QStringLiteral("Updated 14:02:31"));
    EXPECT_EQ(DataAgeText(rec, false, TLanguage::Chinese), QString::fromUtf8("更新于 14:02:31"));
    EXPECT_EQ(DataAgeText(rec, true, TLanguage::English), QStringLiteral("Updated 14:02:31 (old)"));
    EXPECT_EQ(DataAgeText(rec, true, TLanguage::Chinese), QString::fromUtf8("更新于 14:02:31（已过时）"));

    test::EnsureQtApp();
    TDataAgeLabel label;
    EXPECT_EQ(label.objectName(), QStringLiteral("lblDataAge"));
    // Show judges age from the current round: 9 is eight rounds after round 1, so old, and 2 is
    // one round after, so fresh. The accessible name always follows the text.
    label.Show(rec, 9, TLanguage::Chinese);
    EXPECT_TRUE(label.Old());
    EXPECT_EQ(label.text(), QString::fromUtf8("更新于 14:02:31（已过时）"));
    EXPECT_EQ(label.accessibleName(), label.text());
    label.Show(rec, 2, TLanguage::English);
    EXPECT_FALSE(label.Old());
    EXPECT_EQ(label.accessibleName(), QStringLiteral("Updated 14:02:31"));
}

} // namespace
} // namespace pellor
