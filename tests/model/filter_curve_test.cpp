// Response curves checked against values worked out from the filter formulas independently:
// tests/golden/filter_curves.py writes the tables of golden/filter_curves.inc (run it with --write
// after a change of the formulas, and look at what moved).
#include <gtest/gtest.h>

#include <cmath>

#include "core/reset_all.h"
#include "model/filter.h"
#include "model/filter_curve.h"
#include "model/shared_state.h"
#include "support/model_world.h"

namespace {

class CurveTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
};

void MakeBand(CFilter& f, int kind, int freq, int gainSteps, int bandwidthIndex, int slope)
{
    f.SetSlope(slope);
    f.SetKind(kind);
    f.SetBandwidthIndex(bandwidthIndex);
    f.SetGainSteps(gainSteps);
    f.SetFreq(freq, false);
}

void MakeCrossover(CFilter& f, int kind, int type, int slope, int slopeMode, int freq)
{
    f.SetKind(kind);
    f.SetBandFlag(0);
    f.SetSlopeMode(slopeMode);
    f.SetXoverType(type);
    f.SetSlope(slope);
    f.SetFreq(freq, false);
}

int PointAt(double hz)
{
    for (int i = 0; i < PlotPointCount; ++i)
        if (PlotFrequencyTable[i] == hz)
            return i;
    ADD_FAILURE() << hz << " Hz is not a grid point";
    return 0;
}

struct BandGolden {
    const char* name;
    int kind, freq, gainSteps, bandwidthIndex, slope;
    double hz, db;
};

struct CrossoverGolden {
    int kind, type, slope, slopeMode;
    double db[5];  // at grid points 40, 112 (500 Hz), 136 (1 kHz), 160, 200
};

#include "golden/filter_curves.inc"

TEST_F(CurveTest, GridIsTheTwentyFourthOctaveSeries)
{
    for (int i = 0; i < PlotPointCount; ++i) EXPECT_EQ(PlotFrequencyTable[i], GoldenPlotGrid[i]) << "grid point " << i;
}

TEST_F(CurveTest, QTableIsTheBandwidthFormula)
{
    for (int i = 0; i < 296; ++i) EXPECT_EQ(BandwidthQTable[static_cast<std::size_t>(i)], GoldenQTable[i]) << "bandwidth index " << i;
}

TEST_F(CurveTest, BandCurvesMatchTheFormulas)
{
    for (const auto& c : BandCases) {
        CFilter f;
        MakeBand(f, c.kind, c.freq, c.gainSteps, c.bandwidthIndex, c.slope);
        EXPECT_NEAR(f.GetCurve()[PointAt(c.hz)], c.db, 1e-6) << c.name;
    }
}

TEST_F(CurveTest, PeakingCentreSnapsToTheNearestGridPoint)
{
    // 1010 Hz lies nearer 1000 than 1030; 1015 Hz is equally far and goes up.
    const struct { int freq; double peakHz; } cases[] = {{1010, 1000}, {1015, 1030}};
    for (const auto& c : cases) {
        CFilter f;
        MakeBand(f, FilterPeaking, c.freq, 260, 95, 2);
        EXPECT_NEAR(f.GetCurve()[PointAt(c.peakHz)], 6.0, 1e-9) << c.freq;
    }
}

TEST_F(CurveTest, CrossoverCurvesMatchTheFormulas)
{
    const int points[5] = {40, 112, 136, 160, 200};
    for (const auto& c : CrossoverCases) {
        CFilter f;
        MakeCrossover(f, c.kind, c.type, c.slope, c.slopeMode, 1000);
        for (int k = 0; k < 5; ++k)
            EXPECT_NEAR(f.GetCurve()[points[k]], c.db[k], 1e-6)
                << "kind " << c.kind << " type " << c.type << " slope " << c.slope << " mode " << c.slopeMode
                << " point " << points[k];
    }
}

TEST_F(CurveTest, NamedCrossoverPoints)
{
    const struct { int type, slope; double hz, db; } cases[] = {
        {CrossoverLinkwitzRiley, 0, 1000, -3.010},
        {CrossoverLinkwitzRiley, 1, 1000, -6.021},
        {CrossoverButterworth, 3, 1000, -3.007},
        {CrossoverButterworth, 3, 500, -24.115},
    };
    for (const auto& c : cases) {
        CFilter f;
        MakeCrossover(f, FilterHighPass, c.type, c.slope, 0, 1000);
        EXPECT_NEAR(f.GetCurve()[PointAt(c.hz)], c.db, 1e-3) << c.type << "/" << c.slope;
    }
}

bool IsFlat(const CFilter& f)
{
    for (double v : f.GetCurve())
        if (v != 0.0)
            return false;
    return true;
}

TEST_F(CurveTest, SwitchedOffAndNeutralFiltersAreFlat)
{
    CFilter hp20, lp20k, hpOff, lpOff, bypassedPeak, zeroShelf, zeroPeak, groupBypassed;
    MakeCrossover(hp20, FilterHighPass, CrossoverLinkwitzRiley, 3, 0, 20);
    MakeCrossover(lp20k, FilterLowPass, CrossoverBessel, 3, 0, 20000);
    MakeCrossover(hpOff, FilterHighPass, CrossoverButterworth, CrossoverSlopeOff, 0, 1000);
    MakeCrossover(lpOff, FilterLowPass, CrossoverButterworth, CrossoverSlopeOff, 0, 1000);
    MakeBand(bypassedPeak, FilterPeaking, 1000, 260, 95, 2);
    bypassedPeak.SetBypass(1);
    MakeBand(zeroShelf, FilterLowShelf, 100, 200, 60, 0);
    MakeBand(zeroPeak, FilterPeaking, 1000, 200, 60, 2);
    MakeBand(groupBypassed, FilterPeaking, 1000, 260, 95, 2);
    groupBypassed.SetGroupBypass(1);
    for (const CFilter* f : {&hp20, &lp20k, &hpOff, &lpOff, &bypassedPeak, &zeroShelf, &zeroPeak, &groupBypassed})
        EXPECT_TRUE(IsFlat(*f)) << "kind " << f->GetKind() << " at " << f->GetFreq();
}

TEST_F(CurveTest, UndefinedShapesDrawFlat)
{
    CFilter shelf, crossover;
    MakeBand(shelf, FilterHighShelf, 5000, 260, 60, 2);  // shelves know only slopes 0 and 1
    MakeCrossover(crossover, FilterHighPass, CrossoverBessel, 200, 0, 1000);
    EXPECT_TRUE(IsFlat(shelf));
    EXPECT_TRUE(IsFlat(crossover));
    CFilter unknownType;
    MakeCrossover(unknownType, FilterLowPass, 7, 3, 0, 1000);
    EXPECT_TRUE(IsFlat(unknownType));
}

// Device bytes or file data can carry any frequency, slope, kind or gain; the curve and its graph
// points must stay finite whatever they are.
TEST_F(CurveTest, EveryCurveIsFiniteForDamagedInput)
{
    const int freqs[] = {0, -1, -32768, 1, 19, 20, 20000, 32767, 96000, 48000};
    const int slopes[] = {0, 1, 2, 7, 8, 9, 255, -1};
    const int gains[] = {0, 200, 400, 32767, -32768 + 400};
    const int bandwidths[] = {0, 295, 10000};
    for (int kind : {0, 1, 2, 3, 4, 9})
        for (int type : {0, 1, 2, 5})
            for (int mode : {0, 1})
                for (int freq : freqs)
                    for (int slope : slopes)
                        for (int gain : gains)
                            for (int bw : bandwidths) {
                                if (kind < 3 && (type != 0 || mode != 0))
                                    continue;
                                CFilter f;
                                f.SetPlotArea({0, 0, 600, 240});
                                if (kind >= 3) {
                                    MakeCrossover(f, kind, type, slope, mode, freq);
                                } else {
                                    MakeBand(f, kind, freq, gain, bw, slope);
                                }
                                for (double v : f.GetCurve())
                                    ASSERT_TRUE(std::isfinite(v)) << kind << " " << type << " " << freq << " "
                                                                  << slope << " " << gain << " " << bw;
                                for (const auto& p : f.GetPoints())
                                    ASSERT_LE(std::abs(p.y), 1 << 21);
                            }
}

TEST_F(CurveTest, ZeroMagnitudeIsFlooredNotInfinite)
{
    // A high-pass whose corner sits at the Nyquist angle has (next to) zero gain everywhere below
    // it; an eighth-order low-pass at 20 Hz falls far past the floor by 20 kHz.
    CFilter hp;
    MakeCrossover(hp, FilterHighPass, CrossoverButterworth, 1, 0, 48000);
    for (double v : hp.GetCurve())
        EXPECT_EQ(v, CurveFloorDb);
    CFilter lp;
    MakeCrossover(lp, FilterLowPass, CrossoverLinkwitzRiley, 7, 0, 20);
    EXPECT_EQ(lp.GetCurve()[PlotPointCount - 1], CurveFloorDb);
    for (double v : lp.GetCurve())
        EXPECT_GE(v, CurveFloorDb);
}

// A low-pass below 20 Hz is a crossover nobody set (the music inputs' default items hold zeros):
// it draws open, like one at 20000 Hz, whatever its type and slope; from 20 Hz up it cuts.
TEST_F(CurveTest, UnsetLowPassDrawsFlat)
{
    struct Case {
        int freq;
        int type;
        int slope;
        bool flat;
    };
    const Case cases[] = {
        {0, CrossoverLinkwitzRiley, 0, true}, {0, CrossoverBessel, 3, true},   {19, CrossoverButterworth, 7, true},
        {-5, CrossoverBessel, 1, true},       {20, CrossoverLinkwitzRiley, 0, false}, {1000, CrossoverBessel, 1, false},
    };
    for (const Case& c : cases) {
        CFilter f;
        MakeCrossover(f, FilterLowPass, c.type, c.slope, 0, c.freq);
        EXPECT_EQ(IsFlat(f), c.flat) << c.freq << " " << c.type << " " << c.slope;
        if (!c.flat) {
            EXPECT_LT(f.GetCurve()[PlotPointCount - 1], -3.0) << c.freq;
        }
    }
}

// The default data leave every music input flat (bands at 0 dB, crossover item all zeros): the
// summed curve of all 33 filters, and so the input page's curve, lies on the 0 dB line.
TEST_F(CurveTest, DefaultMusicInputsSumFlat)
{
    const auto model = StartQuietModel();
    const GraphRect plot{0, 0, 600, 240};
    for (int r = 0; r < 4; ++r) {
        CMusic_InData* input = model->GetMusicInput(r);
        ASSERT_NE(input, nullptr);
        CKTVEQ& eq = input->GetEq();
        ASSERT_EQ(eq.GetSize(), MusicFilterCount);
        for (int i = 0; i < PlotPointCount; ++i) {
            double sum = 0.0;
            for (int k = 0; k < eq.GetSize(); ++k) sum += eq.GetAt(k)->GetCurve()[i];
            EXPECT_NEAR(sum, GoldenDefaultMusicInputCurve[i], 1e-9) << "input " << r << " point " << i;
        }
        input->LayoutCurve(plot);
        input->UpdateCurve();
        for (const GraphPoint& p : input->GetCurvePoints())
            ASSERT_EQ(p.y, GainToPixel(0.0, plot.Height()) + PlotTopMargin) << "input " << r;
    }
}

TEST_F(CurveTest, GraphPointsFollowTheCurve)
{
    CFilter f;
    f.SetPlotArea({0, 0, 600, 240});
    MakeBand(f, FilterPeaking, 1000, 320, 95, 2);  // +12 dB at the centre
    const int centre = PointAt(1000);
    EXPECT_EQ(f.GetPoints()[centre + 1].y, GainToPixel(12.0, 240) + 10);
    EXPECT_EQ(f.GetPoints()[0], (GraphPoint{40, 130}));
    EXPECT_EQ(f.GetPoints()[FilterPointCount - 1], (GraphPoint{640, 130}));
}

} // namespace
