#include "ui/widgets/gauge_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/widgets/pointer_gauge.h"
#include "widget_test_app.h"

namespace pellor {
namespace {

// The dial runs clockwise from 170 degrees over 160 degrees for 0 to 300 V, so each volt turns
// the pointer by 160/300 degree.
TEST(GaugeScale, PointerAngleForVoltages)
{
    const GaugeScale scale;
    struct Case
    {
        double volts;
        double degrees;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {0, 170},   // start of the scale
        {150, 90},  // half-way: straight up
        {300, 10},  // end of the scale
        {60, 138},  // first major tick: 170 - 32
        {230, 170 - 160.0 * 230 / 300},
        {312.4, 10},  // above the scale: pinned to the end
        {1e9, 10},
        {inf, 10},
        {-5, 170},  // below the scale: pinned to the start
        {-inf, 170},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(PointerAngle(scale, c.volts), c.degrees, 1e-9) << c.volts << " V";
    EXPECT_EQ(PointerAngle(scale, std::nan("")), 170) << "not a number leaves the pointer at rest";
}

TEST(GaugeScale, SixMajorTicksEverySixtyVolts)
{
    const std::vector<double> expected = {0, 60, 120, 180, 240, 300};
    EXPECT_EQ(MajorTickValues(GaugeScale{}), expected);
}

TEST(GaugeScale, VoltageSectionsCoverTheScaleWithTheirColours)
{
    struct Expected
    {
        const std::vector<GaugeSection>& sections;
        std::vector<std::tuple<double, double, SectionColour>> bands;
    };
    const Expected sides[] = {
        {InputVoltageSections(),
         {{0, 120, SectionColour::Yellow}, {120, 276, SectionColour::Green}, {276, 300, SectionColour::Red}}},
        {OutputVoltageSections(),
         {{0, 205, SectionColour::Yellow}, {205, 245, SectionColour::Green}, {245, 300, SectionColour::Red}}},
    };
    for (const Expected& side : sides) {
        ASSERT_EQ(side.sections.size(), side.bands.size());
        for (size_t i = 0; i < side.bands.size(); ++i) {
            EXPECT_EQ(side.sections[i].From, std::get<0>(side.bands[i]));
            EXPECT_EQ(side.sections[i].To, std::get<1>(side.bands[i]));
            EXPECT_EQ(side.sections[i].Colour, std::get<2>(side.bands[i]));
        }
    }
}

TEST(PointerGauge, ShowsTheValueAsItIsAndStopsThePointerAtTheEnd)
{
    test::EnsureQtApp();
    TPointerGauge* g = MakeInputVoltageGauge();
    g->setValue(345.25);
    EXPECT_EQ(g->value(), 345.25);
    EXPECT_EQ(g->valueText(), QStringLiteral("345.3"));  // the number below the dial is not clamped
    EXPECT_DOUBLE_EQ(g->pointerAngle(), 10);
    g->setValue(std::nan(""));
    EXPECT_EQ(g->valueText(), QString::fromUtf8("—"));
    delete g;
}

}  // namespace
}  // namespace pellor
