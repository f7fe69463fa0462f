/*
 * Maps gauge values to dial angles by linear interpolation from Min to Max over Span degrees,
 * clockwise from StartAngle, and holds the fixed section tables of the two voltage gauges.
 */
#include "ui/widgets/gauge_scale.h"

#include <cmath>

namespace pellor {

double ScaleAngle(const GaugeScale& scale, double value)
{
    // With the defaults (0 to 300, start 170, span 160), 150 gives fraction 0.5 and angle 170 - 80
    // = 90, straight up, and 300 gives 10.
    const double fraction = (value - scale.Min) / (scale.Max - scale.Min);
    return scale.StartAngle - fraction * scale.Span;
}

double PointerAngle(const GaugeScale& scale, double value)
{
    // NaN fails both comparisons below, so without this check it would reach ScaleAngle and give a
    // NaN angle.
    if (std::isnan(value))
        return scale.StartAngle;
    if (value < scale.Min)
        value = scale.Min;
    if (value > scale.Max)
        value = scale.Max;
    return ScaleAngle(scale, value);
}

std::vector<double> MajorTickValues(const GaugeScale& scale)
{
    std::vector<double> ticks;
    if (scale.MajorTicks < 2)
        return ticks;
    // With six ticks over 0 to 300 the step is 60, giving 0, 60, ..., 300.
    const double step = (scale.Max - scale.Min) / (scale.MajorTicks - 1);
    for (int i = 0; i < scale.MajorTicks; ++i)
        ticks.push_back(scale.Min + i * step);
    return ticks;
}

const std::vector<GaugeSection>& InputVoltageSections()
{
    static const std::vector<GaugeSection> sections = {
        {0, 120, SectionColour::Yellow},
        {120, 276, SectionColour::Green},
        {276, 300, SectionColour::Red},
    };
    return sections;
}

const std::vector<GaugeSection>& OutputVoltageSections()
{
    static const std::vector<GaugeSection> sections = {
        {0, 205, SectionColour::Yellow},
        {205, 245, SectionColour::Green},
        {245, 300, SectionColour::Red},
    };
    return sections;
}

}  // namespace pellor
