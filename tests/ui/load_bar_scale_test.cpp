#include "ui/widgets/load_bar_scale.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pellor {
namespace {

// 30 segments of 5 %: 20 green up to 100 %, 10 red up to 150 %.
TEST(LoadBarScale, SegmentsLitForLoads)
{
    struct Case
    {
        double pct;
        int lit;
    };
    const Case cases[] = {
        {0, 0},    {-3, 0},   {1, 1},     {5, 1},
        {5.5, 2},  {50, 10},  {99, 20},   {100, 20},  // exactly full load stays green
        {101, 21},                                    // the first percent of overload lights a red segment
        {150, 30}, {180, 30}, {1e12, 30},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LitSegments(c.pct), c.lit) << c.pct << " %";
    EXPECT_EQ(LitSegments(std::nan("")), 0);
}

TEST(LoadBarScale, RedStartsAboveOneHundredPercent)
{
    EXPECT_FALSE(IsOverloadSegment(0));
    EXPECT_FALSE(IsOverloadSegment(19));  // 95 to 100 %
    EXPECT_TRUE(IsOverloadSegment(20));   // 100 to 105 %
    EXPECT_TRUE(IsOverloadSegment(29));
}

// A short bar uses 15 segments of 10 %: 10 green, 5 red.
TEST(LoadBarScale, ShortBarUsesTenPercentSegments)
{
    EXPECT_EQ(LoadBarSegmentsFor(150), 30);
    EXPECT_EQ(LoadBarSegmentsFor(86), 15);
    struct Case
    {
        double pct;
        int lit;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {10, 1}, {10.5, 2}, {100, 10}, {101, 11}, {149, 15}, {150, 15}};
    for (const Case& c : cases)
        EXPECT_EQ(LitSegments(c.pct, 15), c.lit) << c.pct << " %";
    EXPECT_FALSE(IsOverloadSegment(9, 15));  // 90 to 100 %
    EXPECT_TRUE(IsOverloadSegment(10, 15));  // 100 to 110 %
}

}  // namespace
}  // namespace pellor
