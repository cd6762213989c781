#pragma once
// Constant tables and small numeric conversions shared by the filter bands, the channel records,
// the response graph, the numeric edits and the delay controls. Free functions, no state.
#include <array>
#include <string>

constexpr int PlotPointCount = 241;
constexpr int BandwidthIndexCount = 296;
constexpr int MaxBandwidthIndex = BandwidthIndexCount - 1;

// Quality factor of a bandwidth of 0.05 + 0.01 * i octaves, rounded to three decimals; descending.
extern const std::array<double, BandwidthIndexCount> BandwidthQTable;

// The 241 frequencies (Hz, ascending, 24 per octave) at which every response curve is computed.
extern const std::array<double, PlotPointCount> PlotFrequencyTable;

// Default band frequencies of the band sets.
extern const std::array<int, 31> ThirdOctaveFrequencies;
extern const std::array<int, 15> LogFifteenFrequencies;
extern const std::array<int, 3> EffectBandFrequencies;

// Length of one delay unit in milliseconds; channel delays are 0..MaxDelayUnits units (0..20 ms).
constexpr double DelayUnitMs = 1.0 / 96.0;
constexpr int MaxDelayUnits = 1920;

// Texts built at start-up for a fifteen-band graphic equaliser and eight channel names.
extern const std::array<std::string, 15> GeqBandLabels;
extern const std::array<std::string, 8> ChannelNameTable;

// First index whose Q is at or below q; 295 for anything smaller (and for NaN).
int QToBandwidthIndex(double q);
// The table entry of an index; indexes outside the table are clamped to it.
double QForBandwidthIndex(int index);

// Graph axes: +12 dB at y = 0 and -12 dB at y = height; 20 Hz at x = 0 and 20 kHz at x = 3 * (width / 3).
// All forms saturate: a huge or infinite input gives an edge far outside any graph (NaN gives 0), so
// curves of damaged data never reach an undefined conversion.
int GainToPixel(double gain, int height);
double GainToPixelExact(double gain, int height);
int FreqToPixel(double freq, int width);
double FreqToPixelExact(double freq, int width);
double PixelToGain(int y, int height);
int PixelToFreq(int x, int width);

// Nearest index of PlotFrequencyTable (a tie goes to the higher point); 0..240.
int FreqToPlotIndex(double freq);

// Compressor-ratio steps: 1..11 stay, above that only values ending in 1 or 6 up to 191.
int SnapRatioStep(int step);
int SnapRatioStepView(int step);

// Moves a delay (units) by the fewest steps that change its shown distance by one whole
// centimetre or inch in the step's direction. A zero step returns the delay unchanged.
int StepDelayByCentimetre(int delay, int step);
int StepDelayByInch(int delay, int step);

// "x.xxxms" / "xx.xms" of a time value of the old listing (0.021 ms per unit up to 476).
std::string DelayUnitsToText(int value);
