/*
 * Converts between equalizer values and what the editors show. It maps Q to bandwidth index, and
 * gain and frequency to pixels on a graph spanning +12..-12 dB and three decades up from 20 Hz. It
 * also snaps plot points and ratio steps, and turns delay units into shown distances and text. The
 * pixel functions come in inverse pairs. The delay steppers walk from the current delay with
 * SearchDelay until the rounded distance changes, then turn that candidate back into units through
 * MsToUnits.
 */
#include "model/value_tables.h"

#include <cmath>
#include <cstdio>
#include <limits>

// Both tables are literal data so that records built during static initialisation already see them.
constinit const std::array<double, BandwidthIndexCount> BandwidthQTable = {
    28.852, 24.043, 20.608, 18.031, 16.027, 14.424, 13.112, 12.019, 11.094, 10.301, 9.614,
    9.012, 8.482, 8.010, 7.588, 7.208, 6.864, 6.551, 6.266, 6.004, 5.764, 5.541, 5.336, 5.144,
    4.966, 4.800, 4.645, 4.499, 4.362, 4.233, 4.112, 3.997, 3.889, 3.786, 3.688, 3.595, 3.507,
    3.423, 3.343, 3.266, 3.193, 3.123, 3.056, 2.992, 2.930, 2.871, 2.814, 2.759, 2.707, 2.656,
    2.607, 2.560, 2.515, 2.471, 2.428, 2.387, 2.348, 2.309, 2.272, 2.236, 2.201, 2.167, 2.134,
    2.102, 2.071, 2.041, 2.012, 1.983, 1.955, 1.928, 1.902, 1.877, 1.852, 1.827, 1.804, 1.780,
    1.758, 1.736, 1.714, 1.693, 1.673, 1.653, 1.633, 1.614, 1.596, 1.577, 1.559, 1.542, 1.525,
    1.508, 1.492, 1.475, 1.460, 1.444, 1.429, 1.414, 1.400, 1.385, 1.371, 1.358, 1.344, 1.331,
    1.318, 1.305, 1.293, 1.280, 1.268, 1.256, 1.245, 1.233, 1.222, 1.211, 1.200, 1.189, 1.179,
    1.168, 1.158, 1.148, 1.138, 1.128, 1.119, 1.109, 1.100, 1.091, 1.082, 1.073, 1.064, 1.056,
    1.047, 1.039, 1.031, 1.023, 1.015, 1.007, 0.999, 0.991, 0.984, 0.976, 0.969, 0.961, 0.954,
    0.947, 0.940, 0.933, 0.927, 0.920, 0.913, 0.907, 0.900, 0.894, 0.887, 0.881, 0.875, 0.869,
    0.863, 0.857, 0.851, 0.845, 0.840, 0.834, 0.828, 0.823, 0.817, 0.812, 0.807, 0.801, 0.796,
    0.791, 0.786, 0.781, 0.776, 0.771, 0.766, 0.761, 0.757, 0.752, 0.747, 0.742, 0.738, 0.733,
    0.729, 0.724, 0.720, 0.716, 0.711, 0.707, 0.703, 0.699, 0.695, 0.690, 0.686, 0.682, 0.678,
    0.674, 0.671, 0.667, 0.663, 0.659, 0.655, 0.652, 0.648, 0.644, 0.641, 0.637, 0.633, 0.630,
    0.626, 0.623, 0.620, 0.616, 0.613, 0.609, 0.606, 0.603, 0.600, 0.596, 0.593, 0.590, 0.587,
    0.584, 0.581, 0.577, 0.574, 0.571, 0.568, 0.565, 0.563, 0.560, 0.557, 0.554, 0.551, 0.548,
    0.545, 0.543, 0.540, 0.537, 0.534, 0.532, 0.529, 0.526, 0.524, 0.521, 0.518, 0.516, 0.513,
    0.511, 0.508, 0.506, 0.503, 0.501, 0.498, 0.496, 0.493, 0.491, 0.489, 0.486, 0.484, 0.482,
    0.479, 0.477, 0.475, 0.473, 0.470, 0.468, 0.466, 0.464, 0.461, 0.459, 0.457, 0.455, 0.453,
    0.451, 0.449, 0.447, 0.445, 0.442, 0.440, 0.438, 0.436, 0.434, 0.432, 0.430, 0.428, 0.427,
    0.425, 0.423, 0.421, 0.419, 0.417, 0.415, 0.413, 0.411, 0.410, 0.408, 0.406, 0.404
};

constinit const std::array<double, PlotPointCount> PlotFrequencyTable = {
    19.7, 20.3, 20.9, 21.5, 22.1, 22.7, 23.4, 24.1, 24.8, 25.5, 26.3, 27, 27.8, 28.7, 29.5,
    30.4, 31.3, 32.2, 33.1, 34.1, 35.1, 36.1, 37.2, 38.3, 39.4, 40.5, 41.7, 42.9, 44.2, 45.5,
    46.8, 48.2, 49.6, 51.1, 52.6, 54.1, 55.7, 57.3, 59, 60.7, 62.5, 64.3, 66.2, 68.2, 70.2,
    72.2, 74.3, 76.5, 78.7, 81.1, 83.4, 85.9, 88.4, 91, 93.6, 96.4, 99.2, 102, 105, 108, 111,
    115, 118, 121, 125, 129, 132, 136, 140, 144, 149, 153, 158, 162, 167, 172, 179, 182, 187,
    193, 198, 204, 210, 216, 223, 229, 236, 243, 250, 257, 265, 273, 281, 289, 297, 306, 315,
    324, 334, 344, 354, 364, 375, 386, 397, 409, 420, 433, 445, 459, 472, 486, 500, 515, 530,
    545, 561, 578, 595, 612, 630, 648, 667, 687, 707, 728, 749, 771, 794, 817, 841, 866, 891,
    917, 944, 972, 1000, 1030, 1060, 1090, 1123, 1155, 1190, 1224, 1260, 1297, 1335, 1374, 1414,
    1456, 1498, 1542, 1587, 1634, 1682, 1731, 1782, 1834, 1888, 1943, 2000, 2059, 2119, 2181,
    2245, 2311, 2378, 2448, 2520, 2594, 2670, 2748, 2828, 2911, 2997, 3084, 3175, 3268, 3364,
    3462, 3564, 3668, 3776, 3886, 4000, 4117, 4238, 4362, 4490, 4621, 4757, 4896, 5000, 5187,
    5339, 5496, 5657, 5823, 5993, 6169, 6350, 6536, 6727, 6924, 7127, 7336, 7551, 7772, 8000,
    8234, 8476, 8724, 8980, 9243, 9514, 9792, 10079, 10374, 10679, 10992, 11314, 11645, 11987,
    12338, 12699, 13071, 13454, 13849, 14254, 14672, 15102, 15545, 16000, 16469, 16951, 17448,
    17959, 18486, 19027, 19585, 20000
};

constinit const std::array<int, 31> ThirdOctaveFrequencies = {
    20, 25, 32, 40, 50, 63, 80, 100, 125, 160, 200, 250, 315, 400, 500, 630,
    800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
constinit const std::array<int, 15> LogFifteenFrequencies = {
    20, 32, 53, 87, 143, 235, 386, 632, 1035, 1696, 2778, 4551, 7455, 12210, 20000};
constinit const std::array<int, 3> EffectBandFrequencies = {100, 1000, 10000};

const std::array<std::string, 15> GeqBandLabels = {
    "25", "40", "63", "100", "160", "250", "400", "630", "1000", "1600", "2500", "4000", "6300", "10000", "16000"};
const std::array<std::string, 8> ChannelNameTable = {"CH1", "CH2", "CH3", "CH4", "CH5", "CH6", "CH7", "CH8"};

namespace {

// Pixel positions never leave this range, so callers can add margins and handle sizes safely.
constexpr double PixelLimit = 1 << 20;

// Clamps to ±PixelLimit (1048576) and turns NaN into 0 before the cast, then truncates toward
// zero, so no out-of-range double reaches the int conversion.
int SaturatePixel(double v)
{
    if (std::isnan(v))
        return 0;
    if (v > PixelLimit)
        return static_cast<int>(PixelLimit);
    if (v < -PixelLimit)
        return -static_cast<int>(PixelLimit);
    return static_cast<int>(v);
}

// The distance shown for a delay, printed without decimals (so rounded) and read back.
double ShownCentimetres(int units)
{
    // Units are 1/96 ms; at 346 m/s, 96 units (1 ms) is 34.6 cm, shown as 35.
    return std::nearbyint(units / 96.0 * 346.0 / 1000.0 * 100.0);
}

double ShownInches(int units)
{
    return std::nearbyint(units / 96.0 * 346.0 / 1000.0 * 3.2808 * 12.0);
}

int MsToUnits(double ms)
{
    // The negated test sends 20 ms or more, and NaN, to MaxDelayUnits; otherwise adding 0.5 rounds
    // to the nearest unit before clamping.
    if (!(ms < 20.0))
        return MaxDelayUnits;
    int u = static_cast<int>(ms * 96.0 + 0.5);
    return u < 0 ? 0 : (u > MaxDelayUnits ? MaxDelayUnits : u);
}

struct DelaySearch {
    int last;      // last evaluated candidate
    int finalPos;  // the search position when it stopped (clamped to 0..1920)
};

// Steps u from v by b until the shown distance has moved one whole unit in b's direction or
// the delay range ends.
template <typename Shown>
DelaySearch SearchDelay(int v, int b, Shown shown)
{
    // Example, centimetres from 0 with b = 1: shown(1) rounds 0.36 to 0 and shown(2) rounds 0.72
    // to 1, so the search returns {2, 2}. The loop always ends, since u moves by b each pass and
    // stops before leaving 0..MaxDelayUnits.
    const double start = shown(v);
    int u = v + b;
    for (;;) {
        const double d = shown(u) - start;
        if ((b > 0 && d >= 1.0) || (b < 0 && d <= -1.0))
            return {u, u};
        const int next = u + b;
        if (next >= MaxDelayUnits)
            return {u, MaxDelayUnits};
        if (next < 0)
            return {u, 0};
        u = next;
    }
}

double SaturateExact(double v)
{
    if (std::isnan(v))
        return 0.0;
    return v > PixelLimit ? PixelLimit : (v < -PixelLimit ? -PixelLimit : v);
}

bool AtRangeEnd(int v, int b)
{
    // A zero step would make SearchDelay loop forever, and a step past an end the delay already
    // stands on has nowhere to go; callers then return the delay unchanged.
    return b == 0 || (b > 0 && v >= MaxDelayUnits) || (b < 0 && v <= 0);
}

} // namespace

int QToBandwidthIndex(double q)
{
    // BandwidthQTable descends, so this returns the first index whose Q does not exceed q: q = 5.0
    // passes 5.144 at index 23 and stops at 4.966, index 24. Q above the first entry gives 0; Q
    // below every checked entry, or NaN, gives MaxBandwidthIndex.
    for (int i = 0; i < MaxBandwidthIndex; ++i) {
        if (BandwidthQTable[i] <= q)
            return i;
    }
    return MaxBandwidthIndex;
}

double QForBandwidthIndex(int index)
{
    if (index < 0)
        index = 0;
    if (index > MaxBandwidthIndex)
        index = MaxBandwidthIndex;
    return BandwidthQTable[index];
}

double GainToPixelExact(double gain, int height)
{
    // Gain +12 maps to 0 (top) and -12 to height: with height 240, gain 0 gives 120.
    return SaturateExact(height / 24.0 * (12.0 - gain));
}

int GainToPixel(double gain, int height)
{
    return SaturatePixel(height / 24.0 * (12.0 - gain) + 0.5);
}

double FreqToPixelExact(double freq, int width)
{
    // Each decade above 20 Hz takes width / 3 pixels (integer division), so width 600 puts 2000 Hz
    // at log10(100) * 200 = 400. A zero frequency clamps to -PixelLimit, and a negative one gives
    // NaN and so 0.
    return SaturateExact(std::log10(freq / 20.0) * (width / 3));
}

int FreqToPixel(double freq, int width)
{
    if (width / 3 == 0)
        return 0;
    return SaturatePixel(FreqToPixelExact(freq, width));
}

double PixelToGain(int y, int height)
{
    if (height == 0)
        return 0.0;
    // Rounds half away from zero to whole dB: with height 240, y 65 gives 5.5, then 6, and y 185
    // gives -6.5, then -7.
    const double g = 12.0 - y * 24.0 / height;
    return std::trunc(g > 0 ? g + 0.5 : g - 0.5);
}

int PixelToFreq(int x, int width)
{
    const int w3 = width / 3;
    if (w3 == 0)
        return x > 0 ? 20000 : 20;
    const double f = 20.0 * std::pow(10.0, static_cast<double>(x) / w3);
    // The negated tests also send NaN to 20000; in range the result truncates, so width 600 and x
    // 400 give 2000.
    if (!(f <= 20000.0))
        return 20000;
    if (!(f >= 20.0))
        return 20;
    return static_cast<int>(f);
}

int FreqToPlotIndex(double freq)
{
    for (int i = 0; i < PlotPointCount; ++i) {
        // Picks the nearer neighbour, and ties go up: 1010 gives 1000's index and 1015 gives
        // 1030's. Anything past 20000, or NaN, falls through to the last point.
        if (PlotFrequencyTable[i] >= freq) {
            if (i == 0)
                return 0;
            const double below = freq - PlotFrequencyTable[i - 1];
            const double above = PlotFrequencyTable[i] - freq;
            return below < above ? i - 1 : i;
        }
    }
    return PlotPointCount - 1;
}

int SnapRatioStep(int step)
{
    // Above 11, a step stays only when step minus 1 ends in 0 or 5 (21, 26, 31). Any other step
    // snaps to its decade's value ending in 6: 23 and 29 become 26, 30 becomes 36, and 200 becomes
    // 206, then the cap of 191.
    if (step > 11 && (step - 1) % 10 != 0 && (step - 1) % 10 != 5)
        step = step / 10 * 10 + 6;
    if (step > 191)
        step = 191;
    return step;
}

int SnapRatioStepView(int step)
{
    return SnapRatioStep(step);
}

// A spin never steps by more than the whole range; a larger step would overflow the search.
static int LimitStep(int step)
{
    return step > MaxDelayUnits ? MaxDelayUnits : (step < -MaxDelayUnits ? -MaxDelayUnits : step);
}

int StepDelayByCentimetre(int delay, int step)
{
    step = LimitStep(step);
    if (AtRangeEnd(delay, step))
        return delay;
    const DelaySearch s = SearchDelay(delay, step, ShownCentimetres);
    // The found candidate goes through MsToUnits, which clamps it to 0..MaxDelayUnits and sends
    // any candidate at 20 ms or more to MaxDelayUnits.
    return MsToUnits(s.last / 96.0);
}

int StepDelayByInch(int delay, int step)
{
    step = LimitStep(step);
    if (AtRangeEnd(delay, step))
        return delay;
    const DelaySearch s = SearchDelay(delay, step, ShownInches);
    if (s.finalPos <= 0)
        return 0;
    if (s.finalPos >= MaxDelayUnits)
        return MaxDelayUnits;
    // The shown inches, not the candidate, go back to metres at 39.3696 per metre and to ms at
    // 331.4 + 0.6 * 25 = 346.4 m/s. Stepping 1 from 0, the search stops at 4 units (0.57 in, shown
    // as 1), and 1 inch converts back to 0.0733 ms, which is 7 units.
    const double metres = ShownInches(s.last) / 39.3696;
    return MsToUnits(1000.0 * metres / (331.4 + 0.6 * 25.0));
}

std::string DelayUnitsToText(int value)
{
    // Up to 476 units, each unit counts 0.021 ms, so 100 gives 2.100ms; above that, the value less
    // 466 is the ms, so 500 gives 34.0ms. Values of 10 ms or more print one decimal, and smaller
    // ones print three.
    const double ms = value <= 476 ? value * 0.021 : value - 466.0;
    char text[32];
    std::snprintf(text, sizeof text, ms >= 10.0 ? "%0.1fms" : "%0.3fms", ms);
    return text;
}
