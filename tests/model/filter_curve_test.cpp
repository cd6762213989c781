// Response curves checked against values worked out from the filter formulas independently.
#include <gtest/gtest.h>

#include <cmath>

#include "model/filter.h"
#include "model/filter_curve.h"
#include "model/shared_state.h"

namespace {

class CurveTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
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

TEST_F(CurveTest, BandCurvesMatchTheFormulas)
{
    const BandGolden cases[] = {
        {"peaking +6 at centre", FilterPeaking, 1000, 260, 95, 2, 1000, 6.000},
        {"peaking +6 an octave down", FilterPeaking, 1000, 260, 95, 2, 500, 1.136},
        {"peaking -6 at centre", FilterPeaking, 1000, 140, 95, 2, 1000, -6.000},
        {"low shelf first point", FilterLowShelf, 100, 260, 60, 0, 19.7, 5.938},
        {"low shelf at 99.2 Hz", FilterLowShelf, 100, 260, 60, 0, 99.2, 4.771},
        {"low shelf at 1 kHz", FilterLowShelf, 100, 260, 60, 0, 1000, 0.247},
        {"high shelf at 20 kHz", FilterHighShelf, 5000, 140, 60, 1, 20000, -6.036},
        {"high shelf at 5 kHz", FilterHighShelf, 5000, 140, 60, 1, 5000, -4.785},
    };
    for (const auto& c : cases) {
        CFilter f;
        MakeBand(f, c.kind, c.freq, c.gainSteps, c.bandwidthIndex, c.slope);
        EXPECT_NEAR(f.GetCurve()[PointAt(c.hz)], c.db, 1e-3) << c.name;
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

struct CrossoverGolden {
    int kind, type, slope, slopeMode;
    double db[5];  // at grid points 40, 112 (500 Hz), 136 (1 kHz), 160, 200
};

// Every alignment, slope and slope mode of a 1 kHz crossover filter.
const CrossoverGolden CrossoverCases[] = {
    {3, 0, 0, 0, {-24.102409064, -6.991561547, -3.010300233, -0.967239131, -0.103450881}},
    {3, 0, 1, 0, {-48.204818128, -13.983123093, -6.020600467, -1.934478262, -0.206901763}},
    {3, 0, 2, 0, {-72.273178477, -19.283784312, -5.985133812, -1.212812386, -0.104271575}},
    {3, 0, 3, 0, {-96.341538825, -24.584445530, -5.949667158, -0.491146511, -0.001641388}},
    {3, 0, 4, 0, {-120.428807763, -30.609304529, -6.747168747, -0.493139386, -0.011190215}},
    {3, 0, 5, 0, {-144.512937530, -36.272013052, -6.020601573, -0.133810710, -0.000121677}},
    {3, 0, 6, 0, {-168.599653315, -42.357059475, -6.652704592, -0.195892176, -0.007834182}},
    {3, 0, 7, 0, {-192.683442260, -48.151568149, -5.620059264, 0.031896511, 0.003190111}},
    {3, 0, 0, 1, {-24.102409064, -6.991561547, -3.010300233, -0.967239131, -0.103450881}},
    {3, 0, 1, 1, {-72.273178477, -19.283784312, -5.985133812, -1.212812386, -0.104271575}},
    {3, 0, 2, 1, {-72.273178477, -19.283784312, -5.985133812, -1.212812386, -0.104271575}},
    {3, 1, 0, 0, {-21.073771911, -4.749147201, -1.749122608, -0.506572416, -0.051612765}},
    {3, 1, 1, 0, {-48.170769412, -12.292222753, -2.974833553, -0.245573243, -0.000820693}},
    {3, 1, 2, 0, {-72.256468765, -18.136006526, -3.010300787, -0.066905355, -0.000060839}},
    {3, 1, 3, 0, {-96.342160951, -24.115491611, -3.006700051, -0.023674447, -0.001200764}},
    {3, 1, 4, 0, {-120.427152434, -30.102581936, -2.972269898, 0.012063448, 0.001803630}},
    {3, 1, 5, 0, {-144.512100413, -36.098237908, -2.943621618, 0.039285802, 0.005045011}},
    {3, 1, 6, 0, {-168.599537463, -42.214600211, -3.097598001, -0.054048862, -0.006708853}},
    {3, 1, 7, 0, {-192.684078571, -48.192552855, -3.035916278, -0.009126530, -0.000996278}},
    {3, 1, 0, 1, {-21.073771911, -4.749147201, -1.749122608, -0.506572416, -0.051612765}},
    {3, 1, 1, 1, {-72.256468765, -18.136006526, -3.010300787, -0.066905355, -0.000060839}},
    {3, 1, 2, 1, {-72.256468765, -18.136006526, -3.010300787, -0.066905355, -0.000060839}},
    {3, 2, 0, 0, {-19.028689098, -3.489902522, -1.166792538, -0.321708525, -0.032148658}},
    {3, 2, 1, 0, {-44.039325732, -8.540673992, -1.386609693, -0.092447460, 0.000083599}},
    {3, 2, 2, 0, {-63.330690713, -12.288448396, -2.833098956, -0.520994718, -0.043325324}},
    {3, 2, 3, 0, {-82.279727269, -13.756032642, -2.840215573, -0.613714763, -0.057029623}},
    {3, 2, 4, 0, {-137.336786305, -18.611891107, -2.542390873, -0.487368411, -0.043278379}},
    {3, 2, 5, 0, {-156.735435157, -19.448626885, -3.026106139, -0.668814562, -0.062506739}},
    {3, 2, 6, 0, {-102.808841256, -17.381755621, -2.935017895, -0.522749470, -0.044928890}},
    {3, 2, 7, 0, {-121.539160008, -18.235189687, -3.190544132, -0.694174041, -0.064812994}},
    {3, 2, 0, 1, {-19.028689098, -3.489902522, -1.166792538, -0.321708525, -0.032148658}},
    {3, 2, 1, 1, {-63.330690713, -12.288448396, -2.833098956, -0.520994718, -0.043325324}},
    {3, 2, 2, 1, {-63.330690713, -12.288448396, -2.833098956, -0.520994718, -0.043325324}},
    {4, 0, 0, 0, {-0.016919562, -0.968634879, -3.010299680, -6.997152025, -16.282123923}},
    {4, 0, 1, 0, {-0.033839123, -1.937269758, -6.020599360, -13.994304051, -32.564247846}},
    {4, 0, 2, 0, {-0.016709970, -1.215004309, -5.985132152, -19.302551070, -48.640290701}},
    {4, 0, 3, 0, {0.000419184, -0.492738860, -5.949664944, -24.610798088, -64.716333555}},
    {4, 0, 4, 0, {-0.001360252, -0.494671191, -6.747165980, -30.642703859, -80.904555424}},
    {4, 0, 5, 0, {-0.000000517, -0.134453046, -6.020598253, -36.313288077, -97.072159928}},
    {4, 0, 6, 0, {-0.001226799, -0.196572801, -6.652700719, -42.405282437, -113.258545474}},
    {4, 0, 7, 0, {0.000473758, 0.031845192, -5.620054837, -48.207406645, -129.426194223}},
    {4, 0, 0, 1, {-0.016919562, -0.968634879, -3.010299680, -6.997152025, -16.282123923}},
    {4, 0, 1, 1, {-0.016709970, -1.215004309, -5.985132152, -19.302551070, -48.640290701}},
    {4, 0, 2, 1, {-0.016709970, -1.215004309, -5.985132152, -19.302551070, -48.640290701}},
    {4, 1, 0, 0, {-0.016919562, -0.968634879, -3.010299680, -6.997152025, -16.282123923}},
    {4, 1, 1, 0, {0.000209592, -0.246369418, -2.974832446, -12.305399032, -32.358166776}},
    {4, 1, 2, 0, {-0.000000258, -0.067226523, -3.010299127, -18.156644039, -48.536079964}},
    {4, 1, 3, 0, {-0.000202942, -0.023784940, -3.006697838, -24.143326025, -64.715892931}},
    {4, 1, 4, 0, {0.000295077, 0.012051402, -2.972267131, -30.137501024, -80.891561579}},
    {4, 1, 5, 0, {0.000836600, 0.039322098, -2.943618298, -36.140191565, -97.066993240}},
    {4, 1, 6, 0, {-0.001110947, -0.054113537, -3.097594127, -42.263439123, -113.257420145}},
    {4, 1, 7, 0, {-0.000162672, -0.009144542, -3.035919824, -48.248434709, -129.430381319}},
    {4, 1, 0, 1, {-0.016919562, -0.968634879, -3.010299680, -6.997152025, -16.282123923}},
    {4, 1, 1, 1, {-0.000000258, -0.067226523, -3.010299127, -18.156644039, -48.536079964}},
    {4, 1, 2, 1, {-0.000000258, -0.067226523, -3.010299127, -18.156644039, -48.536079964}},
    {4, 2, 0, 0, {-0.016919562, -0.968634879, -3.010299680, -6.997152025, -16.282123923}},
    {4, 2, 1, 0, {-0.010493313, -0.712704595, -3.011287041, -9.831760374, -28.352924307}},
    {4, 2, 2, 0, {-0.010460116, -0.689194370, -3.011886091, -12.025897653, -39.897988227}},
    {4, 2, 3, 0, {-0.010297709, -0.678139054, -2.961603596, -13.450219216, -50.623068029}},
    {4, 2, 4, 0, {-0.011434506, -0.736706720, -3.012297137, -13.721286971, -84.101018547}},
    {4, 2, 5, 0, {-0.011359871, -0.732776924, -3.009780739, -14.013270965, -76.811390292}},
    {4, 2, 6, 0, {-0.011103678, -0.719314957, -3.010684247, -14.093566599, -60.178965463}},
    {4, 2, 7, 0, {-0.011265054, -0.727877683, -3.010586756, -14.206737899, -68.885282339}},
    {4, 2, 0, 1, {-0.016919562, -0.968634879, -3.010299680, -6.997152025, -16.282123923}},
    {4, 2, 1, 1, {-0.010460116, -0.689194370, -3.011886091, -12.025897653, -39.897988227}},
    {4, 2, 2, 1, {-0.010460116, -0.689194370, -3.011886091, -12.025897653, -39.897988227}},
};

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
    // A first-order low-pass at 0 Hz has zero gain everywhere.
    CFilter f;
    MakeCrossover(f, FilterLowPass, CrossoverLinkwitzRiley, 0, 0, 0);
    for (double v : f.GetCurve())
        EXPECT_EQ(v, CurveFloorDb);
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
