#include "ui/widgets/trend_chart.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ui/widgets/trend_rule.h"
#include "widget_test_app.h"

namespace pellor {
namespace {

TEST(TrendRule, ClearsOnAnyMultipleOf120)
{
    EXPECT_FALSE(TrendClearsAfterAdd({1, 1, 1}));
    EXPECT_FALSE(TrendClearsAfterAdd({119, 119, 119}));
    EXPECT_TRUE(TrendClearsAfterAdd({120, 120, 120}));
    EXPECT_TRUE(TrendClearsAfterAdd({5, 240, 5})) << "any one series decides for all three";
    EXPECT_FALSE(TrendClearsAfterAdd({0, 0, 0}));
}

TEST(TrendChart, HoldsUpTo119PointsAndStartsAgainAtThe120th)
{
    test::EnsureQtApp();
    TTrendChart chart(TTrendChart::Kind::InputVoltage);
    QTime t(10, 0, 0);
    for (int i = 0; i < 119; ++i)
        chart.addPoints(220 + i % 5, 221, 222, t.addSecs(i));
    for (int phase = 0; phase < 3; ++phase)
        EXPECT_EQ(chart.pointCount(phase), 119);

    chart.addPoints(230, 231, 232, t.addSecs(119));
    for (int phase = 0; phase < 3; ++phase)
        EXPECT_EQ(chart.pointCount(phase), 0);

    chart.addPoints(230, 231, 232, t.addSecs(120));
    EXPECT_EQ(chart.pointCount(0), 1);
}

TEST(TrendChart, PointWithABadValueIsLeftOutOfAllThreeSeries)
{
    test::EnsureQtApp();
    TTrendChart chart(TTrendChart::Kind::OutputVoltage);
    chart.addPoints(220, 220, 220, QTime(1, 2, 3));
    chart.addPoints(220, std::nan(""), 220, QTime(1, 2, 4));
    chart.addPoints(std::numeric_limits<double>::infinity(), 220, 220, QTime(1, 2, 5));
    for (int phase = 0; phase < 3; ++phase)
        EXPECT_EQ(chart.pointCount(phase), 1);
}

}  // namespace
}  // namespace pellor
