/*
 * Tests of the three-phase trend chart widget and of TrendClearsAfterAdd, the rule that decides
 * from the three series' point counts whether they are emptied. addPoints takes three values and a
 * time. The tests check that the 120th point empties all three series, and that a non-finite value
 * in any phase leaves the whole point out. They compare a chart fed while hidden with one shown
 * all along, across a clear too. They also check that the chart and time-axis titles follow the
 * language, and that both axes keep their labels and the plot area stays put as points come and
 * go.
 */
#include "ui/widgets/trend_chart.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QValueAxis>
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
    // Zero is a multiple of 120 as well, yet all-zero counts do not clear, so only a non-zero
    // multiple does.
    EXPECT_FALSE(TrendClearsAfterAdd({0, 0, 0}));
}

TEST(TrendChart, HoldsUpTo119PointsAndStartsAgainAtThe120th)
{
    test::EnsureQtApp();
    TTrendChart chart(TTrendChart::Kind::InputVoltage);
    QTime t(10, 0, 0);
    // i % 5 moves the first phase between 220 and 224; after 119 adds each series holds 119
    // points.
    for (int i = 0; i < 119; ++i)
        chart.addPoints(220 + i % 5, 221, 222, t.addSecs(i));
    for (int phase = 0; phase < 3; ++phase)
        EXPECT_EQ(chart.pointCount(phase), 119);

    // The 120th add empties all three series, its own point included.
    chart.addPoints(230, 231, 232, t.addSecs(119));
    for (int phase = 0; phase < 3; ++phase)
        EXPECT_EQ(chart.pointCount(phase), 0);

    // Counting starts again from one after the clear.
    chart.addPoints(230, 231, 232, t.addSecs(120));
    EXPECT_EQ(chart.pointCount(0), 1);
}

TEST(TrendChart, PointWithABadValueIsLeftOutOfAllThreeSeries)
{
    test::EnsureQtApp();
    TTrendChart chart(TTrendChart::Kind::OutputVoltage);
    chart.addPoints(220, 220, 220, QTime(1, 2, 3));
    // A NaN in any one phase, or an infinity as on the next line, leaves the point out of every
    // series, so only the first add stays.
    chart.addPoints(220, std::nan(""), 220, QTime(1, 2, 4));
    chart.addPoints(std::numeric_limits<double>::infinity(), 220, 220, QTime(1, 2, 5));
    for (int phase = 0; phase < 3; ++phase)
        EXPECT_EQ(chart.pointCount(phase), 1);
}

// A hidden chart keeps its points and time labels and hands them to its series and axis when
// shown; what it then draws is what a chart shown all along draws, across the clear at 120 too.
TEST(TrendChart, AChartShownLaterDrawsThePointsItWasGivenWhileHidden)
{
    test::EnsureQtApp();
    TTrendChart shown(TTrendChart::Kind::OutputVoltage);
    TTrendChart hidden(TTrendChart::Kind::OutputVoltage);
    shown.resize(620, 280);
    hidden.resize(620, 280);
    shown.show();
    QApplication::processEvents();
    // Reads each series' points through a static cast, taking every series of the chart to be a
    // QLineSeries.
    auto seriesPoints = [](TTrendChart& chart) {
        std::vector<QList<QPointF>> all;
        for (QAbstractSeries* s : chart.chart()->series())
            all.push_back(static_cast<QLineSeries*>(s)->points());
        return all;
    };
    // Lists each category label of the time axis with its end value, so that both labels and
    // positions are compared.
    auto timeLabels = [](TTrendChart& chart) {
        auto* axis = qobject_cast<QCategoryAxis*>(chart.chart()->axes(Qt::Horizontal).value(0));
        std::vector<std::pair<QString, qreal>> labels;
        for (const QString& l : axis->categoriesLabels())
            labels.emplace_back(l, axis->endValue(l));
        return labels;
    };

    QTime t(10, 0, 0);
    int n = 0;
    // Adds run to 7, then 45, then 125 points in all; n carries on across passes, so both charts
    // share one history, and 125 crosses the clear at 120, leaving five points in each series.
    for (int until : {7, 45, 125}) {
        SCOPED_TRACE(until);
        for (; n < until; ++n) {
            shown.addPoints(220 + n % 7, 221, 222 - n % 3, t.addSecs(n));
            hidden.addPoints(220 + n % 7, 221, 222 - n % 3, t.addSecs(n));
        }
        EXPECT_EQ(hidden.pointCount(1), shown.pointCount(1));
        hidden.show();
        QApplication::processEvents();
        EXPECT_EQ(seriesPoints(hidden), seriesPoints(shown));
        EXPECT_EQ(timeLabels(hidden), timeLabels(shown));
        // Hiding again makes the next pass's points arrive while hidden.
        hidden.hide();
    }
}

TEST(TrendChart, TitleAndTimeAxisFollowTheLanguage)
{
    test::EnsureQtApp();
    TTrendChart chart(TTrendChart::Kind::OutputVoltage);
    auto* time = chart.chart()->axes(Qt::Horizontal).value(0);
    ASSERT_NE(time, nullptr);
    chart.applyLanguage(TLanguage::Chinese);
    EXPECT_EQ(chart.chart()->title(), QString::fromUtf8("输出电压(V)"));
    EXPECT_EQ(time->titleText(), QString::fromUtf8("时间"));
    chart.applyLanguage(TLanguage::English);
    EXPECT_EQ(chart.chart()->title(), QStringLiteral("Output Voltage(V)"));
    EXPECT_EQ(time->titleText(), QStringLiteral("Time"));
}

TEST(TrendChart, BothAxesStayLabelledAtEveryPointCount)
{
    test::EnsureQtApp();
    TTrendChart chart(TTrendChart::Kind::InputVoltage);
    chart.resize(620, 280);
    chart.show();
    QApplication::processEvents();
    auto* time = qobject_cast<QCategoryAxis*>(chart.chart()->axes(Qt::Horizontal).value(0));
    auto* volts = qobject_cast<QValueAxis*>(chart.chart()->axes(Qt::Vertical).value(0));
    ASSERT_NE(time, nullptr);
    ASSERT_NE(volts, nullptr);

    // The plot area moves when an axis loses its labels or the title its place.
    const QRectF plot = chart.chart()->plotArea();
    QTime t(10, 0, 0);
    // The 240 adds cross the clear twice, at the 120th and 240th points, so the empty chart is
    // checked too.
    for (int n = 1; n <= 240; ++n) {
        SCOPED_TRACE(n);
        chart.addPoints(220, 221, 222, t.addSecs(n));
        QApplication::processEvents();
        EXPECT_GE(time->count(), 1) << "the time axis has a label at every point count";
        EXPECT_EQ(chart.chart()->plotArea(), plot);
        // Stops at the first failing count, so a broken layout reports once rather than for every
        // point left.
        if (::testing::Test::HasFailure())
            break;
    }

    // 300 is one of the value axis's ticks, whatever interval fits the chart's height.
    const double steps = (volts->max() - volts->tickAnchor()) / volts->tickInterval();
    EXPECT_DOUBLE_EQ(steps, std::round(steps));
    EXPECT_DOUBLE_EQ(volts->max(), 300);
}

}  // namespace
}  // namespace pellor
