// Tables and axis conversions of the response graph, ratio snapping and delay stepping.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "model/value_tables.h"

namespace {

// Spot-checks entries, then requires the table to fall strictly over all BandwidthIndexCount
// entries, so Q shrinks as the index grows.
TEST(ValueTablesTest, BandwidthQTableEntries)
{
    const struct { int index; double q; } cases[] = {
        {0, 28.852}, {1, 24.043}, {2, 20.608}, {45, 2.871}, {95, 1.414}, {195, 0.667}, {295, 0.404}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(BandwidthQTable[c.index], c.q) << c.index;
    for (int i = 1; i < BandwidthIndexCount; ++i)
        EXPECT_LT(BandwidthQTable[i], BandwidthQTable[i - 1]) << i;
}

// The table must rise strictly over all PlotPointCount points, from 19.7 Hz at index 0 to 20000 Hz
// at index 240.
TEST(ValueTablesTest, PlotFrequencyTableEntries)
{
    const struct { int index; double hz; } cases[] = {
        {0, 19.7}, {56, 99.2}, {57, 102}, {72, 158}, {76, 179}, {99, 344}, {105, 409}, {112, 500},
        {136, 1000}, {137, 1030}, {138, 1060}, {139, 1090}, {140, 1123}, {141, 1155}, {142, 1190},
        {182, 3776}, {192, 5000}, {217, 10374}, {222, 11987}, {240, 20000}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(PlotFrequencyTable[c.index], c.hz) << c.index;
    for (int i = 1; i < PlotPointCount; ++i)
        EXPECT_GT(PlotFrequencyTable[i], PlotFrequencyTable[i - 1]) << i;
}

TEST(ValueTablesTest, DefaultFrequencyTables)
{
    EXPECT_EQ(ThirdOctaveFrequencies.front(), 20);
    EXPECT_EQ(ThirdOctaveFrequencies[17], 1000);
    EXPECT_EQ(ThirdOctaveFrequencies.back(), 20000);
    EXPECT_EQ(LogFifteenFrequencies[8], 1035);
    EXPECT_EQ(LogFifteenFrequencies.back(), 20000);
    EXPECT_EQ(EffectBandFrequencies[1], 1000);
    EXPECT_EQ(GeqBandLabels.front(), "25");
    EXPECT_EQ(GeqBandLabels.back(), "16000");
    EXPECT_EQ(ChannelNameTable[7], "CH8");
}

TEST(ValueTablesTest, QToBandwidthIndex)
{
    // 28.851 is just below entry 0 and already maps to 1, and 1.4139 maps to 96, so the cases
    // match taking the first index whose entry is at most the Q. Values below the last entry, NaN
    // and negative Q give 295; infinity gives 0.
    const struct { double q; int index; } cases[] = {
        {30.0, 0}, {28.852, 0}, {28.851, 1}, {1.414, 95}, {1.4139, 96}, {0.406, 294}, {0.404, 295}, {0.1, 295},
        {std::numeric_limits<double>::quiet_NaN(), 295}, {-1.0, 295}, {std::numeric_limits<double>::infinity(), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(QToBandwidthIndex(c.q), c.index) << c.q;
    // The index is clamped, so -5 reads entry 0 and 999 reads entry 295.
    EXPECT_DOUBLE_EQ(QForBandwidthIndex(95), 1.414);
    EXPECT_DOUBLE_EQ(QForBandwidthIndex(-5), BandwidthQTable[0]);
    EXPECT_DOUBLE_EQ(QForBandwidthIndex(999), BandwidthQTable[295]);
}

TEST(ValueTablesTest, FreqToPlotIndex)
{
    // 1010 Hz stays at 136 (1000 Hz) while 1015 Hz moves to 137 (1030 Hz), so a frequency between
    // two points goes to the closer one rather than always down. Values below the table and NaN
    // clamp to the ends as listed.
    const struct { double hz; int index; } cases[] = {
        {10, 0}, {19.7, 0}, {-5, 0}, {1000, 136}, {1010, 136}, {1015, 137}, {25000, 240},
        {std::numeric_limits<double>::quiet_NaN(), 240}};
    for (const auto& c : cases)
        EXPECT_EQ(FreqToPlotIndex(c.hz), c.index) << c.hz;
}

TEST(ValueTablesTest, PixelConversions)
{
    // On a 300-pixel axis each decade takes 100 pixels: 0 is 20 Hz, 100 is 200 Hz, 200 is 2000 Hz
    // and 300 is 20000 Hz. Pixels outside the axis clamp to 20 and 20000.
    const struct { int x, freq; } toFreq[] = {{0, 20}, {100, 200}, {200, 2000}, {300, 20000}, {350, 20000}, {-10, 20}};
    for (const auto& c : toFreq)
        EXPECT_EQ(PixelToFreq(c.x, 300), c.freq) << c.x;

    // 630 Hz lies log10(630/20)/3 ≈ 0.4994 of the way along, so 149.83 exact and 149 as an int. 10
    // Hz gives -30.1 and then -30, so the fraction is dropped toward zero.
    const struct { double freq; int x; } toX[] = {{20, 0}, {630, 149}, {10, -30}, {20000, 300}};
    for (const auto& c : toX)
        EXPECT_EQ(FreqToPixel(c.freq, 300), c.x) << c.freq;
    EXPECT_NEAR(FreqToPixelExact(630, 300), 149.831, 1e-3);

    // On a 240-pixel graph, +12 dB is the top pixel and -12 dB is the bottom, at 10 pixels per dB.
    // So 6 dB is 60, and -3 dB is exactly 150.
    const struct { double gain; int y; } toY[] = {{12, 0}, {0, 120}, {-12, 240}, {6, 60}};
    for (const auto& c : toY)
        EXPECT_EQ(GainToPixel(c.gain, 240), c.y) << c.gain;
    EXPECT_DOUBLE_EQ(GainToPixelExact(-3.0, 240), 150.0);

    // Half pixels round away from zero: 115 gives +1 dB and 125 gives -1 dB.
    const struct { int y; double gain; } toGain[] = {{0, 12}, {120, 0}, {125, -1}, {115, 1}, {240, -12}};
    for (const auto& c : toGain)
        EXPECT_EQ(PixelToGain(c.y, 240), c.gain) << c.y;
}

// Curves of damaged data reach the axes as huge or non-finite values; positions saturate so that
// adding margins and handle sizes stays defined.
TEST(ValueTablesTest, PixelConversionsSaturate)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double gain : {inf, -inf, nan, 1e300, -1e300}) {
        const int y = GainToPixel(gain, 240);
        // Infinite, NaN and huge gains must all land well inside int range. Plus infinity lands
        // above the top (negative) and minus infinity below the bottom (over 240).
        EXPECT_LT(std::abs(y), INT_MAX / 4) << gain;
    }
    EXPECT_GT(GainToPixel(-inf, 240), 240);
    EXPECT_LT(GainToPixel(inf, 240), 0);
    for (double freq : {0.0, -20.0, nan, inf, 1e300}) {
        const int x = FreqToPixel(freq, 600);
        EXPECT_LT(std::abs(x), INT_MAX / 4) << freq;
    }
    // 0 Hz is below the 20 Hz start, so its pixel is negative rather than clamped to 0.
    EXPECT_LT(FreqToPixel(0.0, 600), 0);
    for (double v : {inf, -inf, nan}) {
        EXPECT_TRUE(std::isfinite(GainToPixelExact(v, 240))) << v;
        EXPECT_TRUE(std::isfinite(FreqToPixelExact(v, 600))) << v;
    }
    EXPECT_TRUE(std::isfinite(FreqToPixelExact(0.0, 600)));
    EXPECT_TRUE(std::isfinite(FreqToPixelExact(0.0, 0)));
}

TEST(ValueTablesTest, NarrowGraphDoesNotBreakTheConversions)
{
    // Widths 0 to 2 leave no room for an axis. Still, FreqToPixel gives 0, PixelToFreq stays
    // within 20..20000 Hz, and pixel 0 still means 20 Hz.
    for (int width : {0, 1, 2}) {
        EXPECT_EQ(FreqToPixel(1000, width), 0) << width;
        const int f = PixelToFreq(5, width);
        EXPECT_TRUE(f >= 20 && f <= 20000) << width;
        EXPECT_EQ(PixelToFreq(0, width), 20) << width;
    }
    // A zero-height graph gives 0 dB instead of dividing by zero.
    EXPECT_EQ(PixelToGain(10, 0), 0.0);
}

TEST(ValueTablesTest, SnapRatioStep)
{
    // 1..11 and 16, 21, 26 and 191 are kept. 12 rises to 16, 17 falls to 16, and 20 and 25 go to
    // 26. Values over 191 clamp to 191.
    const struct { int in, out; } cases[] = {{1, 1}, {11, 11}, {12, 16}, {16, 16}, {17, 16}, {20, 26}, {21, 21},
                                             {25, 26}, {26, 26}, {190, 191}, {191, 191}, {250, 191}};
    for (const auto& c : cases) {
        EXPECT_EQ(SnapRatioStep(c.in), c.out) << c.in;
        // The view's version must snap every case exactly like the model's.
        EXPECT_EQ(SnapRatioStepView(c.in), c.out) << c.in;
    }
}

TEST(ValueTablesTest, DelayStepsByWholeCentimetres)
{
    // Round values move by 2 units per centimetre (100 to 102 or 98), but results clamp to
    // 0..1920, so 1919 gives 1920 and 1 gives 0. A step of 0 keeps the value.
    const struct { int delay, step, result; } cases[] = {
        {100, 1, 102}, {100, -1, 98}, {0, -1, 0}, {1919, 1, 1920}, {1920, 1, 1920}, {1, -1, 0}, {0, 1, 2},
        {100, 0, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(StepDelayByCentimetre(c.delay, c.step), c.result) << c.delay << " " << c.step;
}

TEST(ValueTablesTest, DelayStepsByWholeInches)
{
    const struct { int delay, step, result; } cases[] = {
        {100, 1, 106}, {100, -1, 92}, {0, 1, 7}, {0, -1, 0}, {1920, 1, 1920}, {1919, 1, 1920}, {3, -1, 0},
        {100, 0, 100}, {1918, 5, 1920}, {1000, 100000, 1920}, {1000, -100000, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(StepDelayByInch(c.delay, c.step), c.result) << c.delay << " " << c.step;
}

TEST(ValueTablesTest, DelayStepsStayInRangeAndMove)
{
    // Every seventh value over the whole range, with steps of 1 and 5 both ways.
    for (int v = 0; v <= MaxDelayUnits; v += 7)
        for (int b : {1, -1, 5, -5}) {
            const int cm = StepDelayByCentimetre(v, b);
            const int in = StepDelayByInch(v, b);
            EXPECT_TRUE(cm >= 0 && cm <= MaxDelayUnits);
            EXPECT_TRUE(in >= 0 && in <= MaxDelayUnits);
            // When the value is not already at the end the step points to, a centimetre step must
            // move it in the step's direction.
            if ((b > 0 && v < MaxDelayUnits) || (b < 0 && v > 0)) {
                EXPECT_EQ(cm > v, b > 0) << v << " " << b;
            }
        }
}

TEST(ValueTablesTest, DelayUnitsToText)
{
    // Up to 476 units the text has three decimals (100 gives 2.100ms, 476 gives 9.996ms); at 477
    // it changes to one decimal.
    EXPECT_EQ(DelayUnitsToText(0), "0.000ms");
    EXPECT_EQ(DelayUnitsToText(100), "2.100ms");
    EXPECT_EQ(DelayUnitsToText(476), "9.996ms");
    EXPECT_EQ(DelayUnitsToText(477), "11.0ms");
}

} // namespace
