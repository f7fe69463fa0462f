#include "ui/widgets/load_bar_scale.h"

#include <cmath>

namespace pellor {

namespace {
constexpr double kSegmentPct = kLoadBarMax / kLoadBarSegments;
}

int LitSegments(double loadPct)
{
    if (!(loadPct > 0))   // also catches NaN
        return 0;
    if (loadPct >= kLoadBarMax)
        return kLoadBarSegments;
    // The small tolerance keeps an exact boundary such as 100 % from lighting the next segment
    // through rounding in the division.
    return static_cast<int>(std::ceil(loadPct / kSegmentPct - 1e-9));
}

bool IsOverloadSegment(int index)
{
    return index * kSegmentPct >= kLoadBarGreenLimit;
}

}  // namespace pellor
