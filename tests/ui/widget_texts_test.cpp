#include <gtest/gtest.h>

#include "ui/widgets/load_bar_panel.h"
#include "ui/widgets/trend_chart.h"
#include "widget_test_app.h"

namespace pellor {
namespace {

struct LanguageCase
{
    uint8_t language;
    const char* loadTitle;
    const char* captions[3];
    const char* inputTitle;
    const char* outputTitle;
};

TEST(WidgetTexts, LoadBarsAndChartsFollowTheLanguage)
{
    test::EnsureQtApp();
    const LanguageCase cases[] = {
        {1, "UPS负载率", {"A相", "B相", "C相"}, "输入电压(V)", "输出电压(V)"},
        {0, "Load percent", {"A phase", "B phase", "C phase"}, "Input Voltage(V)", "Output Voltage(V)"},
        {2, "Load percent", {"A phase", "B phase", "C phase"}, "Input Voltage(V)", "Output Voltage(V)"},
    };
    TLoadBarPanel bars;
    TTrendChart input(TTrendChart::Kind::InputVoltage);
    TTrendChart output(TTrendChart::Kind::OutputVoltage);
    for (const LanguageCase& c : cases) {
        bars.applyLanguage(c.language);
        input.applyLanguage(c.language);
        output.applyLanguage(c.language);
        EXPECT_EQ(bars.title(), QString::fromUtf8(c.loadTitle)) << int(c.language);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(bars.caption(i), QString::fromUtf8(c.captions[i])) << int(c.language);
        EXPECT_EQ(input.titleText(), QString::fromUtf8(c.inputTitle)) << int(c.language);
        EXPECT_EQ(output.titleText(), QString::fromUtf8(c.outputTitle)) << int(c.language);
    }
}

}  // namespace
}  // namespace pellor
