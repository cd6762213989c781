/*
 * Computes the dB curve each filter draws on the response graph. RecalcResponse picks a shape from
 * the filter kind, bypass flags and off positions; the Calc methods build second-order sections
 * from the filter's current values, and CascadeResponse evaluates their combined magnitude at
 * every grid point from cos and sin values computed once. Crossover filters take their section
 * parameters from tables, at a row derived from slope, slope mode, type and kind; a missing row or
 * type draws flat. HoldCurve and ReleaseCurve defer the work during a bulk load, and each
 * computation ends by turning the curve into pixel heights of the polygon points that SetPlotArea
 * laid out.
 */
#include "model/filter_curve.h"

#include <cmath>

#include "model/filter.h"

namespace {

// Rows 0 to 7 match slope values 0 to 7; CrossoverRow returns -1 for CrossoverSlopeOff and
// anything else outside that range.
constexpr int CrossoverRows = 8;
constexpr int MaxSections = 4;

// Section parameters d1..d4 (1 / 2Q of each section) of the crossover alignments by row; 0 = none.
using RowTable = double[CrossoverRows][MaxSections];

// A zero entry leaves its section as the identity (b0 = a0 = 1), which adds 0 dB. On even rows the
// first entry drives a first-order section instead of a biquad, so row 0 is one first-order
// section and row 2 is a first-order section plus one biquad.
constexpr RowTable LinkwitzRileyRows = {
    {1.0},
    {1.0},
    {1.0, 0.70422535211},
    {0.70422535211, 0.70422535211},
    {1.0, 0.62, 0.62},
    {1.0, 0.5, 0.5},
    {1.0, 0.453134315, 0.92592592593, 0.453134315},
    {0.92592592593, 0.373134315, 0.92592592593, 0.373134315},
};

constexpr RowTable ButterworthHighRows = {
    {0.70422535},
    {0.70422535},
    {1.0, 0.5},
    {0.92592593, 0.38167939},
    {1.0, 0.8064616129, 0.3086417953},
    {0.96153846, 0.70422535211, 0.2590673575},
    {1.0, 0.90909090909, 0.625, 0.2222222222},
    {0.98039126, 0.83333333, 0.55555556, 0.1953125},
};

constexpr RowTable ButterworthLowRows = {
    {1.0},
    {0.70422535},
    {1.0, 0.5},
    {0.92592593, 0.38167939},
    {1.0, 0.8064616129, 0.3086417953},
    {0.96153846, 0.70422535211, 0.2590673575},
    {1.0, 0.90909090909, 0.625, 0.2222222222},
    {0.98039216, 0.83333333, 0.55555556, 0.1953125},
};

constexpr RowTable BesselHighRows = {
    {0.70422535},
    {0.70422535},
    {0.756, 0.72463768},
    {0.96153846, 0.61728395},
    {0.6656, 0.8928571428, 0.54347826},
    {0.980392156, 0.819672131, 0.490196},
    {0.5937, 0.943396226415, 0.757575757576, 0.4424778761},
    {0.98039216, 0.89285714, 0.70422535, 0.40650406},
};

// The Bessel high-pass corner frequency is divided by its row's divisor before the angle is taken.
constexpr double BesselHighDivisor[CrossoverRows] = {1.2683112435, 1.2683112435, 1.2854981442, 1.5006420029,
                                                     1.3854981442, 1.5554981442, 1.5554981442, 1.679120141};

struct PrototypeSection {
    double p, q;
};

// Bessel low-pass: sections 1 / (q s^2 + p s + 1) by row (row 0 is the plain first-order section).
constexpr PrototypeSection BesselLowRows[CrossoverRows][MaxSections] = {
    {},
    {{1.0, 0.3333333333}},
    {{0.5693712514, 0.154812441}, {0.430628846, 0}},
    {{0.369, 0.087858766}, {0.6278294896, 0.109408}},
    {{0.6656, 0}, {1.1402, 0.4128}, {0.6216, 0.3245}},
    {{1.2217, 0.3887}, {0.9686, 0.3505}, {0.5131, 0.2756}},
    {{0.5937, 0}, {1.0944, 0.3395}, {0.8304, 0.3011}, {0.4332, 0.2381}},
    {{0.117235677, 0.02064747}, {0.226516664, 0.0259273886}, {0.3067559, 0.0294683265}, {0.3494916166, 0.031272257}},
};

// Rows 4 to 6 divide by 1.0, so their corner is the filter frequency itself. Row 0 is never read,
// because a row-0 low-pass goes through CrossoverSections.
constexpr double BesselLowDivisor[CrossoverRows] = {1.0, 1.3616541287, 1.75567236868, 2.1139176749,
                                                    1.0, 1.0, 1.0, 3.17961723751};

// CascadeResponse divides every coefficient by a0, so an exactly zero a0 is replaced by a tiny
// value.
double NonZero(double a0)
{
    return a0 == 0.0 ? 1e-10 : a0;
}

GridAngles MakeGridAngles()
{
    GridAngles g{};
    for (int i = 0; i < PlotPointCount; ++i) {
        // The grid point's frequency becomes its angle at the curve sample rate.
        const double w = GridTwoPi * PlotFrequencyTable[i] / CurveSampleRate;
        g.cosw[i] = std::cos(w);
        g.sinw[i] = std::sin(w);
    }
    return g;
}

// Slope index to the row of the parameter tables, or -1 where no curve is defined.
int CrossoverRow(int kind, int type, int slope, int slopeMode)
{
    // A slope mode 1 filter at slope 1 uses row 2. For Bessel rows 4 to 7 a low-pass is remapped
    // in any slope mode (slope 4 gives row 7, 5 gives 6, 6 gives 4, 7 gives 5). A high-pass is
    // remapped only in slope mode 0 (4 gives 6, 5 gives 7), and otherwise keeps its slope as the
    // row.
    int index = slope;
    if (slopeMode == 1 && slope == 1)
        index = 2;
    if (index < 0 || index >= CrossoverRows)
        return -1;
    if (type == CrossoverBessel && index >= 4) {
        static constexpr int HighSwap[4] = {6, 7, 4, 5};
        static constexpr int LowSwap[4] = {7, 6, 4, 5};
        if (kind == FilterLowPass)
            return LowSwap[index - 4];
        if (slopeMode == 0)
            return HighSwap[index - 4];
    }
    return index;
}

} // namespace

const GridAngles& PlotGridAngles()
{
    // The function-local static is built on the first call only; later calls return the same
    // table.
    static const GridAngles angles = MakeGridAngles();
    return angles;
}

double SectionPowerRatio(const BiquadSection& s, double cosw, double sinw)
{
    const double b0 = s.b0 / s.a0, b1 = s.b1 / s.a0, b2 = s.b2 / s.a0;
    const double a1 = s.a1 / s.a0, a2 = s.a2 / s.a0;
    // Numerator and denominator are both multiplied by e^{jw} before their real and imaginary
    // parts are taken, which leaves the ratio of their magnitudes unchanged.
    const double nr = cosw * b0 + b1 + cosw * b2;
    const double ni = sinw * b0 - sinw * b2;
    const double dr = cosw + a1 + cosw * a2;
    const double di = sinw - sinw * a2;
    return (nr * nr + ni * ni) / (dr * dr + di * di);
}

void CascadeResponse(const BiquadSection* sections, int count, std::array<double, PlotPointCount>& curve)
{
    // Normalise once; the sum of the sections' dB values is one logarithm of the product of their
    // power ratios.
    double c[MaxSections][5];
    // The coefficient buffer has MaxSections rows, so any sections past the fourth are ignored.
    if (count > MaxSections)
        count = MaxSections;
    for (int k = 0; k < count; ++k) {
        const BiquadSection& s = sections[k];
        c[k][0] = s.b0 / s.a0;
        c[k][1] = s.b1 / s.a0;
        c[k][2] = s.b2 / s.a0;
        c[k][3] = s.a1 / s.a0;
        c[k][4] = s.a2 / s.a0;
    }
    const GridAngles& g = PlotGridAngles();
    for (int i = 0; i < PlotPointCount; ++i) {
        const double cw = g.cosw[i], sw = g.sinw[i];
        double num = 1.0, den = 1.0;
        for (int k = 0; k < count; ++k) {
            const double nr = cw * c[k][0] + c[k][1] + cw * c[k][2];
            const double ni = sw * c[k][0] - sw * c[k][2];
            const double dr = cw + c[k][3] + cw * c[k][4];
            const double di = sw - sw * c[k][4];
            // Products of the squared magnitudes are kept, so each point needs one division and
            // one logarithm.
            num *= nr * nr + ni * ni;
            den *= dr * dr + di * di;
        }
        // A power ratio of 0.5 gives about -3.01 dB. Values above -CurveFloorDb are capped at +200
        // dB as well.
        const double db = 10.0 * std::log10(num / den);
        // NaN fails both tests and lands on the floor.
        curve[i] = db > CurveFloorDb ? (db < -CurveFloorDb ? db : -CurveFloorDb) : CurveFloorDb;
    }
}

void CFilter::SetFlatCurve()
{
    curve_.fill(0.0);
}

void CFilter::UpdatePointHeights()
{
    // Points 0 and FilterPointCount-1 are the baseline ends SetPlotArea places; grid point i lands
    // in slot i+1.
    for (int i = 0; i < PlotPointCount; ++i)
        points_[i + 1].y = GainToPixel(curve_[i], plotHeight_) + PlotTopMargin;
}

void CFilter::ReleaseCurve()
{
    // Only the release that brings the count to zero recomputes, and only when a RecalcResponse
    // arrived during the hold. A release with no hold active does nothing.
    if (curveHold_ > 0 && --curveHold_ == 0 && curveStale_)
        RecalcResponse();
}

void CFilter::RecalcResponse()
{
    // While held, the point heights are not touched either; they keep the last computed curve.
    if (curveHold_ > 0) {
        curveStale_ = true;
        return;
    }
    curveStale_ = false;
    // Bypass flattens only peaking and shelf bands. Crossover kinds go flat only at their off
    // positions.
    const bool bypassed = bypass_.load(std::memory_order_relaxed) != 0 ||
                          groupBypass_.load(std::memory_order_relaxed) != 0;
    switch (GetKind()) {
    case FilterPeaking:
        if (bypassed)
            SetFlatCurve();
        else
            CalcPeakResponse();
        break;
    case FilterLowShelf:
    case FilterHighShelf:
        if (bypassed)
            SetFlatCurve();
        else
            CalcShelfResponse();
        break;
    case FilterHighPass:
        // A high-pass at 20 Hz is the switched-off position, the value DragCutoff sets when it is
        // pulled to the left edge.
        if (GetFreq() == 20 || GetSlope() == CrossoverSlopeOff)
            SetFlatCurve();
        else
            CalcHighPassResponse();
        break;
    case FilterLowPass:
        // No control sets a low-pass below 20 Hz: such a value is a crossover nobody has set, as
        // the zeroed crossover item of every music input in the default data, and the device
        // passes that input unfiltered. Drawn as a real corner it would cut the whole band and sink
        // the input's combined curve off the plot.
        if (GetFreq() == 20000 || GetFreq() < 20 || GetSlope() == CrossoverSlopeOff)
            SetFlatCurve();
        else
            CalcLowPassResponse();
        break;
    default:
        // A kind byte no shape exists for (a damaged item): flat, like a shape the tables lack,
        // rather than whatever the filter drew before.
        SetFlatCurve();
        break;
    }
    UpdatePointHeights();
}

void CFilter::CalcPeakResponse()
{
    // The centre is moved to a plot grid frequency, so the curve's peak falls on a drawn point.
    const double fc = PlotFrequencyTable[FreqToPlotIndex(GetFreq())];
    const double g = GetGain();
    const double w0 = CornerFactor * fc;
    // At the centre frequency the section's magnitude is a², that is g dB. For example, g = 6
    // gives a ≈ 1.413 and a² ≈ 1.995.
    const double a = std::pow(10.0, g / 40.0);
    const double sn = std::sin(w0);
    // Alpha grows with the bandwidth value, so a wider band gives a broader peak.
    const double alpha = sn * std::sinh(0.34657359 * GetBandwidth() * w0 / sn);
    const double cs2 = -2.0 * std::cos(w0);
    const BiquadSection s{1.0 + alpha * a, cs2, 1.0 - alpha * a, 1.0 + alpha / a, cs2, 1.0 - alpha / a};
    CascadeResponse(&s, 1, curve_);
}

void CFilter::CalcShelfResponse()
{
    const int kind = GetKind();
    const int slope = GetSlope();
    if (slope != 0 && slope != 1) {
        // A slope the device may carry but no shelf shape is defined for: draw it flat.
        SetFlatCurve();
        return;
    }
    // The multiplier moves the computed corner away from the set frequency. A 1000 Hz low shelf at
    // slope 0 is computed at 2000 Hz, and a high shelf at slope 0 at about 455 Hz.
    double shelf = 0.5, multiplier = 0.0;
    if (kind == FilterHighShelf)
        multiplier = slope == 0 ? 0.4545454546 : 0.76923076923;
    else
        multiplier = slope == 0 ? 2.0 : 1.2727272727;
    if (slope == 1)
        shelf = 1.3;

    const double g = GetGain();
    // At 0 dB the result would be flat anyway, so the coefficients are skipped.
    if (g == 0.0) {
        SetFlatCurve();
        return;
    }
    const double w0 = CornerFactor * GetFreq() * multiplier;
    const double a = std::pow(10.0, g / 40.0);
    const double cs = std::cos(w0);
    // Shelf is 0.5 at slope 0, which makes the root's argument (a + 1/a) + 2; 1.3 at slope 1 makes
    // it smaller.
    const double alpha = std::sin(w0) / 2.0 * std::sqrt((a + 1.0 / a) * (1.0 / shelf - 1.0) + 2.0);
    const double beta = 2.0 * std::sqrt(a) * alpha;
    BiquadSection s;
    // The two sets differ only in the sign of the (a - 1)·cos terms, which mirrors the shelf onto
    // the other end of the band.
    if (kind == FilterLowShelf) {
        s.a0 = (a + 1) + (a - 1) * cs + beta;
        s.a1 = -2 * ((a - 1) + (a + 1) * cs);
        s.a2 = (a + 1) + (a - 1) * cs - beta;
        s.b0 = a * ((a + 1) - (a - 1) * cs + beta);
        s.b1 = 2 * a * ((a - 1) - (a + 1) * cs);
        s.b2 = a * ((a + 1) - (a - 1) * cs - beta);
    } else {
        s.a0 = (a + 1) - (a - 1) * cs + beta;
        s.a1 = 2 * ((a - 1) - (a + 1) * cs);
        s.a2 = (a + 1) - (a - 1) * cs - beta;
        s.b0 = a * ((a + 1) + (a - 1) * cs + beta);
        s.b1 = -2 * a * ((a - 1) + (a + 1) * cs);
        s.b2 = a * ((a + 1) + (a - 1) * cs - beta);
    }
    CascadeResponse(&s, 1, curve_);
}

namespace {

// The sections of a Linkwitz-Riley, Butterworth or Bessel crossover filter (the Bessel low-pass
// above row 0 excepted). Returns false when the type or slope has no defined curve.
bool CrossoverSections(bool high, int type, int row, double freq, BiquadSection (&s)[MaxSections])
{
    const RowTable* table = nullptr;
    double divisor = 1.0;
    switch (type) {
    case CrossoverLinkwitzRiley: table = &LinkwitzRileyRows; break;
    case CrossoverButterworth: table = high ? &ButterworthHighRows : &ButterworthLowRows; break;
    case CrossoverBessel:
        if (high) {
            table = &BesselHighRows;
            divisor = BesselHighDivisor[row];
        } else {
            table = &LinkwitzRileyRows;  // only row 0 gets here: the plain first-order section
        }
        break;
    default: return false;
    }
    // k serves the first-order sections (bilinear form); the second-order sections use cos and sin
    // of the same corner angle.
    const double wc = CornerFactor * (freq / divisor);
    const double k = std::tan(wc / 2.0);
    const double cw = std::cos(wc), sw = std::sin(wc);
    // Every low-pass biquad here has 0 dB at DC: at z = 1 both numerator and denominator sum to
    // 2(1 - cos wc). Every high-pass biquad has 0 dB at the top of the band: at z = -1 both sum to
    // 2(1 + cos wc).
    for (int i = 0; i < MaxSections; ++i) {
        const double d = (*table)[row][i];
        s[i] = BiquadSection{};
        if (d == 0.0)
            continue;
        const double x = sw * d;
        s[i].a0 = NonZero(1.0 + x);
        s[i].a1 = -2.0 * cw;
        s[i].a2 = 1.0 - x;
        if (high) {
            s[i].b0 = (1.0 + cw) / 2.0;
            s[i].b1 = -(1.0 + cw);
        } else {
            s[i].b0 = (1.0 - cw) / 2.0;
            s[i].b1 = 1.0 - cw;
        }
        s[i].b2 = s[i].b0;
    }
    // Even rows replace section 0 with a first-order section driven by the row's first parameter.
    // The high-pass numerator 1 - z⁻¹ is zero at DC; the low-pass numerator k(1 + z⁻¹) is zero at
    // the top of the band.
    if (row % 2 == 0) {
        const double d1 = (*table)[row][0];
        if (high)
            s[0] = BiquadSection{1.0, -1.0, 0.0, NonZero(d1 * k + 1.0), d1 * k - 1.0, 0.0};
        else
            s[0] = BiquadSection{k, k, 0.0, NonZero(k + d1), k - d1, 0.0};
    }
    return true;
}

} // namespace

void CFilter::CalcHighPassResponse()
{
    const int row = CrossoverRow(FilterHighPass, GetXoverType(), GetSlope(), GetSlopeMode());
    BiquadSection s[MaxSections];
    // The row is checked first because CrossoverSections indexes the tables with it.
    if (row < 0 || !CrossoverSections(true, GetXoverType(), row, GetFreq(), s)) {
        SetFlatCurve();
        return;
    }
    // All four slots are passed; slots with no parameter are identity sections and add nothing.
    CascadeResponse(s, MaxSections, curve_);
}

void CFilter::CalcLowPassResponse()
{
    const int type = GetXoverType();
    const int row = CrossoverRow(FilterLowPass, type, GetSlope(), GetSlopeMode());
    BiquadSection s[MaxSections];
    if (row < 0) {
        SetFlatCurve();
        return;
    }
    // Each prototype 1 / (q s² + p s + 1) is mapped with s = (1 - z⁻¹) / (k(1 + z⁻¹)), which
    // yields the coefficients below after multiplying through by k²(1 + z⁻¹)². Entries with p = 0
    // are unused slots and stay as identity sections.
    if (type == CrossoverBessel && row > 0) {
        const double wc = CornerFactor * (GetFreq() / BesselLowDivisor[row]);
        const double k = std::tan(wc / 2.0);
        const double k2 = k * k;
        for (int i = 0; i < MaxSections; ++i) {
            const PrototypeSection& ps = BesselLowRows[row][i];
            s[i] = BiquadSection{};
            if (ps.p == 0.0)
                continue;
            s[i] = BiquadSection{k2, 2.0 * k2, k2, ps.p * k + k2 + ps.q, 2.0 * k2 - 2.0 * ps.q, k2 - ps.p * k + ps.q};
        }
    } else if (!CrossoverSections(false, type, row, GetFreq(), s)) {
        SetFlatCurve();
        return;
    }
    CascadeResponse(s, MaxSections, curve_);
}
