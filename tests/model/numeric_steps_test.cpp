// Step rules of the numeric spin: the ratio grid and the walk along the plot frequency table.
#include <gtest/gtest.h>

#include <climits>

#include "model/numeric_steps.h"

namespace {

TEST(NumericSteps, RatioStepsByOneUpToElevenThenByFive) {
    struct Row {
        int a, delta, expected;
    } rows[] = {
        {1, +1, 2},   {10, +1, 11}, {11, +1, 16}, {16, +1, 21}, {186, +1, 191},
        {16, -1, 11}, {11, -1, 6},  {10, -1, 9},  {2, -1, 1},   {1, -1, 0},  // the spin clamps 0 to 1
        {5, 0, 5},    {11, +3, 16}, {INT_MAX, +1, INT_MAX}, {INT_MIN, -1, INT_MIN},
    };
    for (const Row& r : rows) EXPECT_EQ(RatioStep(r.a, r.delta), r.expected) << r.a << " by " << r.delta;
}

TEST(NumericSteps, FrequencyStepGoesToTheNeighbouringTablePoint) {
    struct Row {
        int position, current, minimum, maximum, expected;
    } rows[] = {
        {19, 20, 20, 20000, 20},          // never below the 20 Hz point
        {21, 20, 20, 20000, 21},          // the point after the one nearest 21 Hz
        {1001, 1000, 20, 20000, 1030},
        {999, 1000, 20, 20000, 972},
        {1000, 1000, 20, 20000, 1000},    // not moved: stays
        {20001, 20000, 20, 20000, 20000}, // the last point
        {1001, 1000, 20, 1010, 1010},     // within the maximum
        {999, 1000, 990, 20000, 990},     // within the minimum
        {INT_MIN, 0, 20, 20000, 20},
        {INT_MAX, 0, 20, 20000, 20000},
    };
    for (const Row& r : rows)
        EXPECT_EQ(FrequencyStep(r.position, r.current, r.minimum, r.maximum), r.expected)
            << r.position << " from " << r.current;
}

}  // namespace
