// The crossover pair's limits and the pass band of a graphic equaliser.
#include <gtest/gtest.h>

#include "model/crossover_rules.h"

namespace {

TEST(CrossoverRules, HighPassNeverAboveLowPass) {
    const struct {
        int f, hp, lp, position, expected;
    } cases[] = {
        {8000, 100, 5000, 3, 5000},   // typed above the low-pass
        {300, 100, 5000, 3, 300},
        {5000, 100, 5000, 3, 5000},
        {10, 100, 5000, 1, 20},       // tweeters never below 20 Hz
        {10, 100, 5000, 7, 20},
        {10, 100, 5000, 13, 20},
        {10, 100, 5000, 16, 20},
        {10, 100, 5000, 19, 20},
        {10, 100, 5000, 2, 10},       // other positions take what the edit allows
        {9000, 9000, 5000, 3, 9000},  // unchanged: left as it is
    };
    for (const auto& c : cases)
        EXPECT_EQ(LimitHighPassFrequency(c.f, c.hp, c.lp, c.position), c.expected) << c.f << " at " << c.position;
}

TEST(CrossoverRules, LowPassNeverBelowHighPass) {
    EXPECT_EQ(LimitLowPassFrequency(150, 5000, 200), 200);
    EXPECT_EQ(LimitLowPassFrequency(250, 5000, 200), 250);
    EXPECT_EQ(LimitLowPassFrequency(150, 150, 200), 150);  // unchanged
}

TEST(CrossoverRules, GraphicBandsOutsideThePassBand) {
    // High-pass 100 Hz, low-pass 5000 Hz: bands 20..80 Hz and 6300..20000 Hz are outside.
    for (int band = 0; band < 31; ++band) {
        const bool outside = band <= 6 || band >= 25;
        EXPECT_EQ(IsBandOutsidePassband(band, 100, 5000), outside) << band;
    }
    EXPECT_FALSE(IsBandOutsidePassband(-1, 100, 5000));
    EXPECT_FALSE(IsBandOutsidePassband(31, 100, 5000));
    EXPECT_EQ(StandardBandFrequencies[2], 32);
    EXPECT_EQ(StandardBandFrequencies[30], 20000);
}

}  // namespace
