#pragma once
// Segments of the vertical load bars: 0 to 150 % in 5 % steps, green up to 100 %, red above.
namespace pellor {

constexpr double kLoadBarMax = 150;
constexpr double kLoadBarGreenLimit = 100;
constexpr int kLoadBarSegments = 30;

// Segments lit for a load: a segment lights as soon as the load enters its range, so any
// overload above 100 % shows red. Loads below zero or not a number light nothing; loads above
// the scale light every segment.
int LitSegments(double loadPct);

// Whether segment i (0 at the bottom) lies in the red part of the scale.
bool IsOverloadSegment(int index);

}  // namespace pellor
