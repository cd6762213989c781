#pragma once
// Magnitude of second-order digital sections at the points of the plot grid (96 kHz sample rate).
#include <array>

#include "model/value_tables.h"

// Angle per hertz of a filter's own frequency, and the constant used for the grid angles.
constexpr double CornerFactor = 6.544985e-05;
constexpr double GridTwoPi = 6.2831852;
constexpr double CurveSampleRate = 96000.0;
// Curves never go below this many dB, so a zero magnitude draws as a deep notch, not -inf.
constexpr double CurveFloorDb = -200.0;

struct BiquadSection {
    double b0 = 1.0, b1 = 0.0, b2 = 0.0;
    double a0 = 1.0, a1 = 0.0, a2 = 0.0;
};

// cos and sin of the angle of every grid point, computed once.
struct GridAngles {
    std::array<double, PlotPointCount> cosw;
    std::array<double, PlotPointCount> sinw;
};
const GridAngles& PlotGridAngles();

// Squared magnitude ratio of one section at a grid angle, from the normalised coefficients.
double SectionPowerRatio(const BiquadSection& s, double cosw, double sinw);

// curve[i] := the dB value of the cascade of the given sections at grid point i, floored at
// CurveFloorDb (non-finite values too).
void CascadeResponse(const BiquadSection* sections, int count, std::array<double, PlotPointCount>& curve);
