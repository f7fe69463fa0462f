/*
 * Lays out the gauge for three face sizes and checks each of the six scale numbers: its text, that
 * its box stays inside the face, that it stays farther from the centre than the radius R, and that
 * no two boxes overlap. The Distance helper measures the gap from the centre to the nearest point
 * of a box, which is 0 when the centre lies inside it.
 */
#include "ui/widgets/gauge_layout.h"

#include <QApplication>
#include <QLineF>
#include <gtest/gtest.h>

#include "widget_test_app.h"

namespace pellor {
namespace {

// Nearest distance from the dial's centre to a number's box.
double Distance(QPointF c, const QRectF& box)
{
    // Only one of the outer terms can be positive: for a box from 10 to 20 and a centre at 5, dx
    // is 5; at 15 it is 0.
    const double dx = std::max({box.left() - c.x(), 0.0, c.x() - box.right()});
    const double dy = std::max({box.top() - c.y(), 0.0, c.y() - box.bottom()});
    return std::hypot(dx, dy);
}

TEST(GaugeLayout, EveryFigureFitsClearOfTheOthersAndOfThePointer)
{
    test::EnsureQtApp();
    // The data page's face, the smallest the gauge asks for, and a roomy one.
    const QSizeF faces[] = {{100, 100}, {100, 90}, {200, 160}};
    for (const QSizeF& face : faces) {
        SCOPED_TRACE(testing::Message() << face.width() << "x" << face.height());
        const GaugeLayout layout = LayoutGauge(face, QApplication::font(), GaugeScale{});
        ASSERT_EQ(layout.Numbers.size(), 6u);
        const char* expected[] = {"0", "60", "120", "180", "240", "300"};
        for (std::size_t i = 0; i < 6; ++i) {
            const GaugeNumber& n = layout.Numbers[i];
            EXPECT_EQ(n.Text, QString::fromLatin1(expected[i]));
            EXPECT_TRUE(QRectF(QPointF(0, 0), face).contains(n.Box)) << n.Text.toStdString();
            EXPECT_GT(Distance(layout.Centre, n.Box), layout.R) << "the pointer reaches 0.97 R, " << n.Text.toStdString();
            for (std::size_t j = i + 1; j < 6; ++j)
                EXPECT_FALSE(n.Box.intersects(layout.Numbers[j].Box)) << expected[i] << " and " << expected[j];
        }
        // The numbers are drawn at least 8 pixels high.
        EXPECT_GE(layout.NumberPx, 8);
    }
}

}  // namespace
}  // namespace pellor
