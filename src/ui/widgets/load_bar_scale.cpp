#include "ui/widgets/load_bar_scale.h"

#include <cmath>

namespace pellor {

int LoadBarSegmentsFor(double barHeight)
{
    // Below 5 pixels a segment and its gap no longer read as separate steps.
    return barHeight >= 5.0 * kLoadBarSegments ? kLoadBarSegments : kLoadBarSegments / 2;
}

int LitSegments(double loadPct, int segments)
{
    if (!(loadPct > 0))  // also catches NaN
        return 0;
    if (loadPct >= kLoadBarMax)
        return segments;
    // The small tolerance keeps an exact boundary such as 100 % from lighting the next segment
    // through rounding in the division.
    return static_cast<int>(std::ceil(loadPct * segments / kLoadBarMax - 1e-9));
}

bool IsOverloadSegment(int index, int segments)
{
    return index * kLoadBarMax / segments >= kLoadBarGreenLimit - 1e-9;
}

}  // namespace pellor
