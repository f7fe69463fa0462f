#pragma once
// The trend charts hold at most 119 points per series: when any series reaches a multiple of
// 120 points after an addition, all three series start again from empty.
#include <initializer_list>

namespace pellor {

constexpr int kTrendClearAt = 120;

inline bool TrendClearsAfterAdd(std::initializer_list<int> counts)
{
    for (int n : counts)
        if (n > 0 && n % kTrendClearAt == 0)
            return true;
    return false;
}

}  // namespace pellor
