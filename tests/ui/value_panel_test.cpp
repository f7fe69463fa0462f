// A number that does not fit its panel must never lose digits at the edge: a clipped number
// reads as another number ("100000.0" seen as "00000.0").
#include "ui/main_window/value_panel.h"

#include <QFontMetrics>
#include <QLabel>
#include <gtest/gtest.h>

#include "ui/main_window/value_format.h"
#include "widget_test_app.h"

namespace pellor {
namespace {

// What the label shows either fits whole into it, or ends in a visible ellipsis and starts
// with the number's own first characters.
void ExpectShownWholeOrVisiblyCut(const TValuePanel& panel, const QString& number)
{
    const auto* label = panel.findChild<QLabel*>(QStringLiteral("stTest"));
    ASSERT_NE(label, nullptr);
    const QString shown = label->text();
    const int room = label->maximumWidth();
    EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(shown), room)
        << number.toStdString() << " shown as " << shown.toStdString();
    if (shown != number) {
        ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_TRUE(number.startsWith(shown.chopped(1))) << shown.toStdString();
        EXPECT_EQ(label->toolTip(), number);
    }
    EXPECT_EQ(panel.Number(), number);
}

TEST(ValuePanel, NumbersWiderThanTheSampleAreNeverCutAtTheEdge)
{
    test::EnsureQtApp();
    TValuePanel panel(QStringLiteral("stTest"), QStringLiteral("stTestTitle"), QStringLiteral("V"),
                      QStringLiteral("-8888.8"), 14, 1);
    const QString numbers[] = {
        FormatValue(99999.9, ValueFormat::OneDecimal),  // "100000.0"
        FormatValue(123456, ValueFormat::OneDecimal),   // scientific
        FormatValue(-1.5e305, ValueFormat::OneDecimal), // the widest the format makes
        FormatValue(-88888.8, ValueFormat::NoDecimals), QStringLiteral("-INF"), QStringLiteral("230.1"),
        QStringLiteral("-9223372036854775808"),
    };
    for (const QString& number : numbers) {
        panel.SetNumber(number);
        ExpectShownWholeOrVisiblyCut(panel, number);
    }

    // A number that fits is shown as it is, in the panel's own size.
    const auto* label = panel.findChild<QLabel*>(QStringLiteral("stTest"));
    panel.SetNumber(QStringLiteral("230.1"));
    EXPECT_EQ(label->text(), QStringLiteral("230.1"));
    EXPECT_EQ(label->font().pointSize(), 14);
    EXPECT_TRUE(label->toolTip().isEmpty());
}

TEST(ValuePanel, TheScientificFormsOfTheFormatFitWithEveryDigit)
{
    // Shrinking, not cutting, is the rule for what the formats produce.
    test::EnsureQtApp();
    TValuePanel panel(QStringLiteral("stTest"), QStringLiteral("stTestTitle"), QStringLiteral("V"),
                      QStringLiteral("-8888.8"), 14, 1);
    const auto* label = panel.findChild<QLabel*>(QStringLiteral("stTest"));
    for (double v : {99999.9, 123456.0, -1.5e305, 1e300}) {
        const QString number = FormatValue(v, ValueFormat::OneDecimal);
        panel.SetNumber(number);
        EXPECT_EQ(label->text(), number) << v;
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(number), label->maximumWidth()) << v;
    }
}

} // namespace
} // namespace pellor
