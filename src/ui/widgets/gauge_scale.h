#pragma once
// Geometry of the round pointer gauges: the scale, its coloured sections and the angle a value
// puts the pointer at. Pure arithmetic, so the dial's behaviour is checked without a widget.
#include <vector>

namespace pellor {

enum class SectionColour { Yellow, Green, Red };

struct GaugeSection
{
    double From;
    double To;
    SectionColour Colour;
};

// Angles in degrees, counter-clockwise from three o'clock (the convention of QPainter arcs).
// The scale runs clockwise from StartAngle through Span degrees.
struct GaugeScale
{
    double Min = 0;
    double Max = 300;
    double StartAngle = 170;
    double Span = 160;
    int MajorTicks = 6;  // counting both ends
    int MinorPerMajor = 3;
};

// Pointer angle for a value: values outside the scale pin the pointer to the nearer end, and a
// value that is not a number leaves it at the start.
double PointerAngle(const GaugeScale& scale, double value);

// Angle of a scale value, without clamping (ticks and section edges).
double ScaleAngle(const GaugeScale& scale, double value);

// Values of the major ticks, from Min to Max.
std::vector<double> MajorTickValues(const GaugeScale& scale);

// Sections of the phase-voltage gauges.
const std::vector<GaugeSection>& InputVoltageSections();
const std::vector<GaugeSection>& OutputVoltageSections();

}  // namespace pellor
