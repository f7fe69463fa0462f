/*
 * Checks that a trend chart's title follows a numeric language code, which LanguageOf turns into a
 * language. Code 1 gives Chinese; the other codes tried give English.
 */
#include <gtest/gtest.h>

#include "ui/widgets/trend_chart.h"
#include "widget_test_app.h"

namespace pellor {
namespace {

TEST(WidgetTexts, ChartTitlesFollowTheLanguage)
{
    test::EnsureQtApp();
    struct Case
    {
        uint8_t language;
        const char* inputTitle;
        const char* outputTitle;
    };
    const Case cases[] = {
        {1, "输入电压(V)", "输出电压(V)"},
        {0, "Input Voltage(V)", "Output Voltage(V)"},
        {2, "Input Voltage(V)", "Output Voltage(V)"},  // anything but 1 is English
    };
    // The same two charts get each language in turn, so the cases also show that the title
    // switches back after a change.
    TTrendChart input(TTrendChart::Kind::InputVoltage);
    TTrendChart output(TTrendChart::Kind::OutputVoltage);
    for (const Case& c : cases) {
        input.applyLanguage(LanguageOf(c.language));
        output.applyLanguage(LanguageOf(c.language));
        EXPECT_EQ(input.titleText(), QString::fromUtf8(c.inputTitle)) << int(c.language);
        EXPECT_EQ(output.titleText(), QString::fromUtf8(c.outputTitle)) << int(c.language);
    }
}

}  // namespace
}  // namespace pellor
