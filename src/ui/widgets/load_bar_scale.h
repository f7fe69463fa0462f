#pragma once
// Segments of the vertical load bars: 0 to 150 %, green up to 100 %, red above. A tall bar
// has 30 segments of 5 %, a short one 15 of 10 %, so each segment stays visible.
namespace pellor {

constexpr double kLoadBarMax = 150;
constexpr double kLoadBarGreenLimit = 100;
constexpr int kLoadBarSegments = 30;

// Segment count for a bar of the given height in device-independent pixels.
int LoadBarSegmentsFor(double barHeight);

// Segments lit for a load: a segment lights as soon as the load enters its range, so any
// overload above 100 % shows red. Loads below zero or not a number light nothing; loads above
// the scale light every segment.
int LitSegments(double loadPct, int segments = kLoadBarSegments);

// Whether segment i (0 at the bottom) lies in the red part of the scale.
bool IsOverloadSegment(int index, int segments = kLoadBarSegments);

}  // namespace pellor
