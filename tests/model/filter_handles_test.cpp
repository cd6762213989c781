// Where a filter's handles and label sit on a 600 x 240 plot, and what dragging them does.
#include <gtest/gtest.h>

#include <vector>

#include "core/reset_all.h"
#include "model/filter.h"
#include "model/ktv_eq.h"
#include "model/shared_state.h"

namespace {

// Checks how CFilter places a band's handle, label and width handles on a 600 x 240 plot, and how
// the drag methods turn a pointer position back into frequency, gain, bandwidth or cutoff. Each
// test builds a band with MakeBand or a CKTVEQ output set and calls SetPlotArea. It then compares
// rectangles, or the values left after BeginDrag followed by DragHandle, DragWidthHandle or
// DragCutoff. ResetAll runs before and after every test, so shared flags such as SyncedFlag start
// from their reset values and tests set them only around the call they check. The expected numbers
// agree with the plot being drawn 40 pixels right and 10 down from its rectangle, at 200 pixels a
// decade from 20 Hz and 10 pixels per dB about the middle row.
const GraphRect Plot{0, 0, 600, 240};

class HandleTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
};

// Field order matches the brace lists in the cases, so a short list such as {FilterPeaking, 1000,
// 200, 17} keeps label mode 0, bandwidth index 60 and slope 2. Gain steps count 10 to the dB about
// 200, so 320 is +12 dB and 80 is -12 dB.
struct BandSpec {
    int kind = FilterPeaking;
    int freq = 1000;
    int gainSteps = 200;
    int index = 0;
    int labelMode = 0;
    int bandwidthIndex = 60;
    int slope = 2;
};

// The plot defaults to Plot; the width-handle test passes a plot five times wider to get finer
// pixel steps.
void MakeBand(CFilter& f, const BandSpec& s, const GraphRect& plot = Plot)
{
    f.SetIndex(s.index);
    f.SetSlope(s.slope);
    f.SetKind(s.kind);
    f.SetLabelMode(s.labelMode);
    f.SetBandwidthIndex(s.bandwidthIndex);
    f.SetGainSteps(s.gainSteps);
    f.SetFreq(s.freq, false);
    f.SetPlotArea(plot);
}

struct HandleCase {
    const char* name;
    BandSpec band;
    GraphRect handle;
    GraphRect label;
};

TEST_F(HandleTest, BandHandleAndLabelPlacement)
{
    // At 1 kHz the handle centre is FreqToPixel's 339 plus 40, so x 379, on the 0 dB row y 130;
    // the handle spans 8 pixels either way. The label is 16 high, starts 9 pixels below the handle
    // and is centred on it: 291 to 467. With the handle near the top it moves 9 pixels above
    // instead. At either end the handle and label stop at the plot's sides, 40 and 640. A low
    // shelf's label starts at the handle's left side instead of being centred.
    const HandleCase cases[] = {
        {"20 Hz, low index", {FilterPeaking, 20, 200, 0}, {32, 122, 48, 138}, {40, 147, 176, 163}},
        {"20 Hz, index 9", {FilterPeaking, 20, 200, 9}, {40, 122, 56, 138}, {40, 147, 176, 163}},
        {"1 kHz", {FilterPeaking, 1000, 200, 17}, {371, 122, 387, 138}, {291, 147, 467, 163}},
        {"1 kHz gain only", {FilterPeaking, 1000, 200, 17, 1}, {371, 122, 387, 138}, {346, 147, 412, 163}},
        {"20 kHz", {FilterPeaking, 20000, 200, 30}, {624, 122, 640, 138}, {480, 147, 640, 163}},
        {"20 kHz gain only", {FilterPeaking, 20000, 200, 30, 1}, {624, 122, 640, 138}, {590, 147, 640, 163}},
        {"20 Hz gain only", {FilterPeaking, 20, 200, 9, 1}, {40, 122, 56, 138}, {40, 147, 86, 163}},
        {"+12 dB clamps to the top", {FilterPeaking, 1000, 320, 17}, {371, 10, 387, 26}, {291, 35, 467, 51}},
        {"-12 dB puts the label above", {FilterPeaking, 1000, 80, 17}, {371, 234, 387, 250}, {291, 209, 467, 225}},
        {"low shelf", {FilterLowShelf, 1000, 200, 0, 0, 60, 0}, {371, 122, 387, 138}, {371, 147, 477, 163}},
        {"high shelf at the right edge", {FilterHighShelf, 20000, 200, 0, 0, 60, 1}, {624, 122, 640, 138},
         {524, 147, 640, 163}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFilter f;
        MakeBand(f, c.band);
        EXPECT_EQ(f.GetHandleRect(), c.handle);
        EXPECT_EQ(f.GetLabelRect(), c.label);
    }
}

TEST_F(HandleTest, BypassedBandSitsOnTheZeroLine)
{
    CFilter f;
    // Gain 320 alone would put the handle at the top edge; once bypassed it is drawn on the 0 dB
    // row whatever gain it holds.
    MakeBand(f, {FilterPeaking, 1000, 320, 17});
    f.SetBypass(1);
    EXPECT_EQ(f.GetHandleRect(), (GraphRect{371, 122, 387, 138}));
}

TEST_F(HandleTest, WidthHandlesSitOutsideTheBandEdges)
{
    CFilter boost, cut;
    MakeBand(boost, {FilterPeaking, 1000, 230, 17, 0, 195});  // two octaves wide, +3 dB
    // Above the zero line the edge handles sit 10 pixels below the handle's centre, below it 10 above.
    const GraphPoint c = boost.GetHandleRect().Centre();
    // Two octaves around 1 kHz run from 500 Hz to 2 kHz; each edge handle sits 10 pixels outside
    // its edge, so +50 and +30 are the 40-pixel plot offset plus or minus 10.
    const int xh = FreqToPixel(2000, 600) + 50, xl = FreqToPixel(500, 600) + 30;
    // Edge handles are 8 by 8 pixels.
    EXPECT_EQ(boost.GetHighEdgeRect(), (GraphRect{xh - 4, c.y + 6, xh + 4, c.y + 14}));
    EXPECT_EQ(boost.GetLowEdgeRect(), (GraphRect{xl - 4, c.y + 6, xl + 4, c.y + 14}));
    // 170 steps is -3 dB, so this cut's edge handles move above the centre.
    MakeBand(cut, {FilterPeaking, 1000, 170, 17, 0, 195});
    const GraphPoint d = cut.GetHandleRect().Centre();
    EXPECT_EQ(cut.GetHighEdgeRect(), (GraphRect{xh - 4, d.y - 14, xh + 4, d.y - 6}));
}

TEST_F(HandleTest, CutoffHandles)
{
    CKTVEQ set;
    // With this set the high-pass handle sits near the left edge and the low-pass handle on the
    // right edge, its label ending at 640.
    set.CreateOutputSet(30, 32, 12, 20, 20000);
    set.SetPlotArea(Plot);
    EXPECT_EQ(set.GetHighPass()->GetHandleRect(), (GraphRect{34, 200, 50, 216}));
    EXPECT_EQ(set.GetHighPass()->GetLabelRect(), (GraphRect{34, 185, 100, 241}));
    EXPECT_EQ(set.GetLowPass()->GetHandleRect(), (GraphRect{632, 230, 648, 246}));
    EXPECT_EQ(set.GetLowPass()->GetLabelRect(), (GraphRect{574, 215, 640, 266}));
}

TEST_F(HandleTest, PlotAreaPlacesThePoints)
{
    CFilter f;
    f.SetPlotArea(Plot);
    // The curve has 243 points, the first on the plot's left edge and the last on its right edge,
    // both on the 0 dB row y 130.
    const auto& p = f.GetPoints();
    EXPECT_EQ(p[0], (GraphPoint{40, 130}));
    EXPECT_EQ(p[242], (GraphPoint{640, 130}));
    EXPECT_EQ(p[137].x, FreqToPixel(1000, 600) + 40);
    EXPECT_EQ(f.GetPlotWidth(), 600);
    EXPECT_EQ(f.GetPlotHeight(), 240);
}

TEST_F(HandleTest, LayoutBeforeThePlotAreaIsKnown)
{
    // Band sets are built before any graph exists; nothing may depend on an unset size.
    CKTVEQ set;
    set.CreateOutputSet(30, 32, 12, 20, 20000);
    // Without SetPlotArea the stored width stays 0.
    EXPECT_EQ(set.GetAt(0)->GetPlotWidth(), 0);
    CFilter f;
    // Frequency 0 and a gain far below the scale must still leave the handle within 100 pixels of
    // the origin.
    f.SetFreq(0, false);
    f.SetGainSteps(-30000);
    EXPECT_TRUE(f.GetHandleRect().left > -100 && f.GetHandleRect().left < 100);
}

// Turns a point in plot coordinates into the coordinates the drag methods take, using the same 40,
// 10 offset the rectangles show.
GraphPoint PlotPoint(int x, int y)
{
    return {x + 40, y + 10};
}

// Records each call, so tests can check which values a drag passed to the linked slider and how
// many times.
struct FakeSlider : LinkedSlider {
    std::vector<int> frequencies, values;
    void SetFrequency(int hz) override { frequencies.push_back(hz); }
    void SetValue(int value) override { values.push_back(value); }
};

TEST_F(HandleTest, DragHandleMovesFrequencyAndGain)
{
    CFilter f;
    MakeBand(f, {FilterPeaking, 1000, 200, 17});
    FakeSlider slider;
    f.SetLinkedSlider(&slider);
    // Grabbing at the centre leaves no offset; SyncedFlag is set after the setup, so only the
    // drag's edits count toward the dirty mark.
    f.BeginDrag(f.GetHandleRect().Centre());
    SyncedFlag = 1;
    // Plot point (400, 60) is two decades above 20 Hz at 200 pixels a decade, 2000 Hz, and 60
    // pixels above the middle row, +6 dB, which is 260 steps.
    EXPECT_EQ(f.DragHandle(PlotPoint(400, 60)), 1);
    EXPECT_EQ(f.GetFreq(), 2000);
    EXPECT_EQ(f.GetGainSteps(), 260);
    EXPECT_EQ(f.GetBypassFlag(), 0);
    EXPECT_EQ(f.IsDirty(), 1);
    EXPECT_EQ(slider.values, (std::vector<int>{260}));
    EXPECT_NEAR(f.GetCurve()[160], 6.0, 1e-6);  // the curve follows: +6 dB at the 2 kHz point

    // Drains every claim so the band is clean before the repeated drag, which then shows it leaves
    // the band clean.
    ASSERT_TRUE(f.ClaimSend());
    while (f.ClaimSend()) {
    }
    EXPECT_EQ(f.DragHandle(PlotPoint(400, 60)), 0);  // same place: nothing changed
    EXPECT_EQ(f.IsDirty(), 0);
    EXPECT_EQ(f.DragHandle(PlotPoint(400, -30)), 1);  // above the plot: +12 dB at the top edge
    EXPECT_EQ(f.GetGainSteps(), 320);
    EXPECT_EQ(f.DragHandle(PlotPoint(400, 0)), 1);    // the top edge always counts as a change
    EXPECT_EQ(f.DragHandle(PlotPoint(400, 120)), 1);  // back to 0 dB: bypassed again
    EXPECT_EQ(f.GetBypassFlag(), 1);
}

TEST_F(HandleTest, DragHandleKeepsTheGrabOffset)
{
    CFilter f;
    MakeBand(f, {FilterPeaking, 1000, 200, 17});
    const GraphPoint c = f.GetHandleRect().Centre();
    // The offset is the grab point minus the handle centre, and DragHandle subtracts it, so the
    // point below puts the centre on plot (400, 60).
    f.BeginDrag({c.x + 5, c.y - 3});
    EXPECT_EQ(f.GetDragOffset(), (GraphPoint{5, -3}));
    f.DragHandle({40 + 400 + 5, 10 + 60 - 3});
    EXPECT_EQ(f.GetFreq(), 2000);
    EXPECT_EQ(f.GetGainSteps(), 260);
}

TEST_F(HandleTest, DragHandleRules)
{
    // Worked cases: x 448 would be about 3.5 kHz, but a low shelf stops at 2 kHz; x 200 is 200 Hz,
    // raised to 2 kHz for a high shelf, and y 180 is -6 dB, 140 steps; y 250 is 13 dB below the
    // middle and stops at -12 dB, 80 steps.
    const struct {
        const char* name;
        BandSpec band;
        GraphPoint to;
        int freq, gainSteps;
    } cases[] = {
        {"gain-only mode keeps the frequency", {FilterPeaking, 1000, 200, 17, 1}, PlotPoint(100, 60), 1000, 260},
        {"low shelf stops at 2 kHz", {FilterLowShelf, 100, 200, 0, 0, 60, 0}, PlotPoint(448, 60), 2000, 260},
        {"high shelf stops at 2 kHz", {FilterHighShelf, 8000, 200, 0, 0, 60, 0}, PlotPoint(200, 180), 2000, 140},
        {"left of the plot is 20 Hz", {FilterPeaking, 1000, 200, 0}, PlotPoint(-50, 250), 20, 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFilter f;
        MakeBand(f, c.band);
        f.BeginDrag(f.GetHandleRect().Centre());
        EXPECT_EQ(f.DragHandle(c.to), 1);
        EXPECT_EQ(f.GetFreq(), c.freq);
        EXPECT_EQ(f.GetGainSteps(), c.gainSteps);
    }
    // A cutoff, band flag 0, is not moved by DragHandle, which returns 0; cutoffs are moved with
    // DragCutoff.
    CFilter crossover;
    crossover.SetKind(FilterHighPass);
    crossover.SetBandFlag(0);
    crossover.SetPlotArea(Plot);
    EXPECT_EQ(crossover.DragHandle(PlotPoint(300, 60)), 0);
}

TEST_F(HandleTest, DragWidthHandle)
{
    const GraphRect wide{0, 0, 3000, 240};  // 1000 pixels a decade: fine enough for 0.01 octave
    // With 1000 pixels a decade a 200 Hz band sits at x 1000. x 1302 is about 401 Hz, one octave
    // up, giving index 195, a band two octaves wide. An edge on the wrong side of the band gives
    // index 0, and x 1500 stops at 295.
    const struct {
        const char* name;
        bool high;
        int x;
        int bandwidthIndex;
    } cases[] = {
        {"high edge at twice the frequency", true, 1302, 195},
        {"high edge at the band's frequency", true, 1000, 0},
        {"high edge below the band", true, 900, 0},
        {"high edge far out", true, 1500, 295},
        {"low edge at half the frequency", false, 699, 195},
        {"low edge above the band", false, 1200, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFilter f;
        // The edge is marked grabbed directly, so no mouse press is needed before DragWidthHandle.
        MakeBand(f, {FilterPeaking, 200, 230, 5}, wide);
        (c.high ? f.HighEdgeGrabbed : f.LowEdgeGrabbed) = 1;
        SyncedFlag = 1;
        EXPECT_EQ(f.DragWidthHandle({c.x + 40, 100}), 1);
        EXPECT_EQ(f.GetBandwidthIndex(), c.bandwidthIndex);
        EXPECT_EQ(f.IsDirty(), 1);
        SyncedFlag = 0;
    }
    // With neither edge grabbed the call still returns 1, but the index stays 60.
    CFilter idle;
    MakeBand(idle, {FilterPeaking, 200, 230, 5, 0, 60}, wide);
    EXPECT_EQ(idle.DragWidthHandle({1500, 100}), 1);
    EXPECT_EQ(idle.GetBandwidthIndex(), 60);
}

struct Pair {
    CKTVEQ set;
    CFilter& high;
    CFilter& low;
    // The comma runs CreateOutputSet before GetHighPass is read. Because set is declared first, it
    // is built before either reference is bound.
    explicit Pair(int highStyle, int highFreq, int lowFreq)
        : high((set.CreateOutputSet(30, 32, highStyle, 20, 20000), *set.GetHighPass())), low(*set.GetLowPass())
    {
        set.SetPlotArea(Plot);
        high.SetFreq(highFreq, false);
        low.SetFreq(lowFreq, false);
        // Both cutoffs start with no grab offset, so DragHigh and DragLow put the handle centre on
        // the given x.
        high.BeginDrag(high.GetHandleRect().Centre());
        low.BeginDrag(low.GetHandleRect().Centre());
    }
    // Moves a handle so that its centre lands at plot x.
    int DragHigh(int x) { return high.DragCutoff({x + 40, 200}, low.GetFreq()); }
    // The low-pass is dragged along row 230 and the high-pass along row 200; each passes its
    // partner's frequency as the limit.
    int DragLow(int x) { return low.DragCutoff({x + 40, 230}, high.GetFreq()); }
};

// An all-zero curve is how these tests tell that a cutoff has been switched off.
bool Flat(const CFilter& f)
{
    for (double v : f.GetCurve())
        if (v != 0.0)
            return false;
    return true;
}

// Worked cases: x 400 is 2000 Hz; x 500 is 6324 Hz, 20 times 10 to the 2.5 rounded down, which a
// high-pass clamps to a 1000 Hz low-pass; a low-pass at x 100 would be 200 Hz and stops at a 1000
// Hz high-pass. A cutoff taken to its outer end gives 20 Hz or 20 kHz with a flat curve. Result 0
// means the handle was already there and nothing is marked.
TEST_F(HandleTest, DragCutoffRules)
{
    const struct {
        const char* name;
        bool high;
        int style;
        int x;
        int highFreq, lowFreq;
        int result, freq;
        bool flat;
    } cases[] = {
        {"high-pass to the left edge is off", true, 12, -20, 100, 5000, 1, 20, true},
        {"high-pass to the left edge, style 9", true, 9, 0, 100, 5000, 1, 20, true},
        {"high-pass to the left edge, style 10", true, 10, -20, 100, 5000, 1, 20, true},
        {"high-pass follows the mouse", true, 12, 400, 100, 5000, 1, 2000, false},
        {"high-pass stops at the low-pass", true, 12, 500, 100, 1000, 1, 1000, false},
        {"high-pass stops at the low-pass at the right edge", true, 12, 650, 100, 1000, 1, 1000, false},
        // A tweeter's high-pass (style 11): the right edge gives 20 kHz past the low-pass; elsewhere
        // it takes the low-pass frequency only when dragged past it.
        {"style 11 to the right edge", true, 11, 600, 100, 1000, 1, 20000, false},
        {"style 11 past the low-pass", true, 11, 500, 100, 1000, 1, 1000, false},
        {"style 11 below the low-pass", true, 11, 200, 1000, 5000, 1, 200, false},
        {"style 11 to the left edge", true, 11, -20, 1000, 5000, 1, 20, true},
        {"high-pass not moved", true, 12, 200, 200, 5000, 0, 200, false},
        {"low-pass to the right edge is off", false, 12, 650, 100, 1000, 1, 20000, true},
        {"low-pass follows the mouse", false, 12, 500, 100, 1000, 1, 6324, false},
        {"low-pass stops at the high-pass", false, 12, 100, 1000, 5000, 1, 1000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pair p(c.style, c.highFreq, c.lowFreq);
        // Set after the Pair is built, so only the drag can mark the moved filter.
        SyncedFlag = 1;
        CFilter& moved = c.high ? p.high : p.low;
        EXPECT_EQ(c.high ? p.DragHigh(c.x) : p.DragLow(c.x), c.result);
        EXPECT_EQ(moved.GetFreq(), c.freq);
        EXPECT_EQ(Flat(moved), c.flat);
        EXPECT_EQ(moved.IsDirty(), c.result);
        SyncedFlag = 0;
    }
}

TEST_F(HandleTest, DragCutoffKeepsDamagedPartnersOnTheScale)
{
    Pair p(12, 100, 20000);
    // A partner of 0 Hz is held at 20 Hz, so the high-pass cannot go above 20 Hz.
    EXPECT_EQ(p.high.DragCutoff({40 + 300, 200}, 0), 1);
    EXPECT_EQ(p.high.GetFreq(), 20);
    // A partner of 30 kHz is held at 20 kHz.
    EXPECT_EQ(p.low.DragCutoff({40 + 100, 230}, 30000), 1);
    EXPECT_EQ(p.low.GetFreq(), 20000);
}

TEST_F(HandleTest, CutoffDragTellsTheSlider)
{
    Pair p(12, 100, 20000);
    FakeSlider slider;
    p.high.SetLinkedSlider(&slider);
    // Only the high-pass has the slider, and it receives the new 2000 Hz once.
    p.DragHigh(400);
    EXPECT_EQ(slider.frequencies, (std::vector<int>{2000}));
}

} // namespace
