/*
 * Places a filter's graph handles and label box in pixels and turns mouse drags back into filter
 * values. SetPlotArea must run first: it stores the plot size that every layout and drag step
 * uses, fills the x positions and baseline ends of the curve polygon, and recomputes the curve.
 * Band filters lay out with LayoutBandHandle, which also places the width edges; crossover filters
 * use LayoutCutoffHandle. BeginDrag and MoveWidthEdge record the pointer's offset from the grabbed
 * handle's centre. The Drag methods then write frequency, gain or bandwidth through the filter's
 * atomics and setters; DragHandle and DragCutoff return 0 when the filter did not change.
 */
#include "model/filter_handles.h"

#include <algorithm>
#include <cmath>

#include "model/filter.h"

namespace {

// Handles are 16-pixel squares centred on their point; width edges are 8-pixel squares.
constexpr int HandleSize = 16;
constexpr int HalfHandle = 8;
constexpr int EdgeHalf = 4;

// Crossover frequencies handed to SetFreq stay on the graph's scale even when the partner
// filter holds a value from damaged data.
int ClampToScale(int f)
{
    // For example, a partner holding 25000 gives 20000, and 0 gives 20.
    return std::clamp(f, 20, 20000);
}

} // namespace

void CFilter::SetPlotArea(const GraphRect& plot)
{
    plotHeight_ = plot.Height();
    plotWidth_ = plot.Width();
    LayoutHandle();
    // The polygon is closed at the 0 dB line at both plot edges, so the curve is drawn against 0
    // dB.
    const int zeroY = GainToPixel(0.0, plotHeight_) + PlotTopMargin;
    points_[0] = {PlotLeftMargin, zeroY};
    points_[FilterPointCount - 1] = {plotWidth_ + PlotLeftMargin, zeroY};
    for (int i = 0; i < PlotPointCount; ++i)
        points_[i + 1].x = FreqToPixel(PlotFrequencyTable[i], plotWidth_) + PlotLeftMargin;
    RecalcResponse();
}

void CFilter::LayoutBandHandle()
{
    const int w = plotWidth_, h = plotHeight_;
    // A bypassed band's handle sits on the 0 dB line whatever gain it stores.
    const bool bypassed = GetBypassFlag() != 0 || GetGroupBypassFlag() != 0;
    const double g = bypassed ? 0.0 : GetGain();
    int left = FreqToPixel(GetFreq(), w) - HalfHandle;
    int top = GainToPixel(g, h) - HalfHandle;
    // Left may overhang by up to 8 pixels. For example, a frequency at pixel 2 gives left -6,
    // which stays for filters below index 9 and becomes 0 for index 9 and above. Top ends at 0 or
    // more, because the second test overrides the first.
    if (left < -HalfHandle)
        left = -HalfHandle;
    if (top < -HalfHandle)
        top = -HalfHandle;
    if (top <= 0)
        top = 0;
    if (left <= 0 && GetIndex() >= 9)
        left = 0;
    int right = left + HandleSize, bottom = top + HandleSize;
    // A handle past the right or bottom edge is pushed back inside. With w = 600 and left = 590,
    // right becomes 600 and left 584.
    if (right > w) {
        right = w;
        left = w - HandleSize;
    }
    if (bottom > h) {
        bottom = h;
        top = h - HandleSize;
    }
    handleRect_ = {left + PlotLeftMargin, top + PlotTopMargin, right + PlotLeftMargin, bottom + PlotTopMargin};

    const int L = handleRect_.left, T = handleRect_.top, R = handleRect_.right, B = handleRect_.bottom;
    const int plotRight = w + PlotLeftMargin;
    bool labelled = true;
    switch (GetKind()) {
    case FilterPeaking:
        labelRect_.top = T + 25;
        // A nonzero label mode uses a narrow box, 50 pixels wide at the right edge against 160
        // otherwise. The box moves against an edge when the handle is within 20 (or 80) pixels of
        // the right edge or 20 (or 60) pixels of the left.
        if (labelMode_ != 0) {
            if (R + 20 > plotRight) {
                labelRect_.right = plotRight;
                labelRect_.left = plotRight - 50;
            } else if (L - 20 < PlotLeftMargin) {
                labelRect_.left = PlotLeftMargin;
                labelRect_.right = (R - L) + 70;
            } else {
                labelRect_.left = L - 25;
                labelRect_.right = R + 25;
            }
        } else {
            if (R + 80 > plotRight) {
                labelRect_.right = plotRight;
                labelRect_.left = plotRight - 160;
            } else if (L - 60 < PlotLeftMargin) {
                labelRect_.left = PlotLeftMargin;
                labelRect_.right = (R - L) + 160;
            } else {
                labelRect_.left = L - 80;
                labelRect_.right = R + 80;
            }
        }
        break;
    case FilterLowShelf:
    case FilterHighShelf:
        labelRect_.top = T + 25;
        if (R + 110 > plotRight) {
            labelRect_.right = plotRight;
            labelRect_.left = plotRight - 116;
        } else {
            labelRect_.left = L;
            labelRect_.right = R + 90;
        }
        break;
    default:
        labelled = false;
        break;
    }
    if (labelled) {
        // The label normally sits 25 pixels below the handle; when B reaches h - 15 or more it
        // moves 25 pixels above.
        labelRect_.bottom = B + 25;
        if (B >= h - 15) {
            labelRect_.top = T - 25;
            labelRect_.bottom = B - 25;
        }
    }
    // The width edges are placed after the band handle, because they hang off its centre.
    LayoutWidthHandles();
}

void CFilter::LayoutWidthHandles()
{
    const GraphPoint c = handleRect_.Centre();
    // The edges sit 10 pixels below the centre for a boost or zero gain, and 10 above for a cut.
    const int y = GetGain() >= 0.0 ? c.y + 10 : c.y - 10;
    // The edges mark the frequencies f·k and f/k. A 1000 Hz band with bandwidth 2 puts them at
    // 2000 and 500 Hz.
    const double k = std::pow(2.0, GetBandwidth() / 2.0);
    const double target = GetFreq();
    const int xh = FreqToPixel(std::trunc(target * k), plotWidth_) + 50;
    highEdgeRect_ = {xh - EdgeHalf, y - EdgeHalf, xh + EdgeHalf, y + EdgeHalf};
    const int xl = FreqToPixel(target / k, plotWidth_) + 30;
    lowEdgeRect_ = {xl - EdgeHalf, y - EdgeHalf, xl + EdgeHalf, y + EdgeHalf};
}

void CFilter::LayoutCutoffHandle()
{
    const int w = plotWidth_;
    int left = FreqToPixel(GetFreq(), w) - HalfHandle;
    // The cutoff handle's height does not follow gain: it is fixed at -7 dB for a high-pass and
    // -10 dB otherwise.
    const int top = GainToPixel(GetKind() == FilterHighPass ? -7.0 : -10.0, plotHeight_);
    // The cutoff handle may overhang the plot by 6 pixels on the left and 8 on the right.
    if (left <= -6)
        left = -6;
    int right = left + HandleSize;
    const int bottom = top + HandleSize;
    if (right > w + 8) {
        right = w + 8;
        left = right - HandleSize;
    }
    handleRect_ = {left + PlotLeftMargin, top + PlotTopMargin, right + PlotLeftMargin, bottom + PlotTopMargin};

    const int L = handleRect_.left, T = handleRect_.top, R = handleRect_.right, B = handleRect_.bottom;
    const int plotRight = w + PlotLeftMargin;
    labelRect_.top = T - 15;
    if (R + 50 > plotRight) {
        labelRect_.right = plotRight;
        labelRect_.left = plotRight - 66;
    } else {
        labelRect_.left = L;
        labelRect_.right = R + 50;
    }
    labelRect_.bottom = GetKind() == FilterHighPass ? B + 25 : B + 20;
}

void CFilter::BeginDrag(GraphPoint mouse)
{
    const GraphPoint c = handleRect_.Centre();
    // DragHandle and DragCutoff subtract this offset, so the handle keeps the point where it was
    // grabbed.
    dragOffset_ = {mouse.x - c.x, mouse.y - c.y};
}

void CFilter::MoveWidthEdge(GraphPoint mouse)
{
    const GraphRect& edge = LowEdgeGrabbed ? lowEdgeRect_ : highEdgeRect_;
    const GraphPoint c = edge.Centre();
    edgeOffset_ = {mouse.x - c.x, mouse.y - c.y};
}

int CFilter::DragHandle(GraphPoint mouse)
{
    const int kind = GetKind();
    // Crossover kinds are moved by DragCutoff instead.
    if (kind != FilterPeaking && kind != FilterLowShelf && kind != FilterHighShelf)
        return 0;
    // The upper bound is forced to at least 0, so std::clamp never gets a bound below its lower
    // one.
    const int x = std::clamp(mouse.x - dragOffset_.x - PlotLeftMargin, 0, plotWidth_ > 0 ? plotWidth_ : 0);
    const int y = std::clamp(mouse.y - dragOffset_.y - PlotTopMargin, 0, plotHeight_ > 0 ? plotHeight_ : 0);

    const int oldFreq = GetFreq();
    const int oldSteps = GetGainSteps();
    // In a nonzero label mode the frequency stays put and only the gain follows the pointer.
    if (labelMode_ == 0)
        target_.store(PixelToFreq(x, plotWidth_), std::memory_order_relaxed);
    double gain = PixelToGain(y, plotHeight_);
    if (gain > 12.0)
        gain = 12.0;
    if (gain < -12.0)
        gain = -12.0;
    gain_.store(gain, std::memory_order_relaxed);
    // Exactly 0 dB bypasses the band; any other gain clears both bypass flags.
    if (gain == 0.0) {
        bypass_.store(1, std::memory_order_relaxed);
    } else {
        bypass_.store(0, std::memory_order_relaxed);
        groupBypass_.store(0, std::memory_order_relaxed);
    }

    // The comparison is against the values from before this drag step; reaching the top edge
    // always counts as a change. Calling SetFreq with the current frequency marks the filter after
    // the plain stores above, so a claimed mark sees them.
    int changed = (GetFreq() != oldFreq || GetGainSteps() != oldSteps) ? 1 : 0;
    if (y == 0)
        changed = 1;
    if (changed)
        SetFreq(GetFreq(), true);
    // A low shelf is held at or below 2000 Hz, and a high shelf at or above.
    if ((kind == FilterLowShelf && GetFreq() > 2000) || (kind == FilterHighShelf && GetFreq() < 2000))
        SetFreq(2000, true);

    const int steps = GetGainSteps();
    // The stored gain is rewritten from the step count as steps × 0.1 - 20 dB, so 260 steps give
    // 6.0 dB. The same step count goes to the linked slider.
    gain_.store(steps * 0.1 - 20.0, std::memory_order_relaxed);
    if (slider_ != nullptr)
        slider_->SetValue(steps);
    LayoutBandHandle();
    RecalcResponse();
    return changed;
}

int CFilter::DragWidthHandle(GraphPoint mouse)
{
    const int fx = PixelToFreq(mouse.x - PlotLeftMargin, plotWidth_);
    const double target = GetFreq();
    double bandwidth = 0.0;
    // This inverts LayoutWidthHandles' factor 2^(bw/2). Target 1000 Hz with the low edge dragged
    // to 500 Hz gives 2·log2(2) = 2. With neither edge grabbed, nothing changes.
    if (LowEdgeGrabbed)
        bandwidth = 2.0 * std::log10(target / fx) / std::log10(2.0);
    else if (HighEdgeGrabbed)
        bandwidth = 2.0 * std::log10(fx / target) / std::log10(2.0);
    else
        return 1;
    if (bandwidth > 3.0)
        bandwidth = 3.0;
    // The negated test also catches NaN, which then becomes the minimum.
    if (!(bandwidth >= 0.05))
        bandwidth = 0.05;
    bandwidth_.store(bandwidth, std::memory_order_relaxed);
    // The value goes back through the setter, so the normal setter path, including the dirty mark,
    // runs.
    SetBandwidthIndex(GetBandwidthIndex());
    return 1;
}

int CFilter::DragCutoff(GraphPoint mouse, int partnerFreq)
{
    int x = mouse.x - dragOffset_.x - PlotLeftMargin;
    if (x > plotWidth_)
        x = plotWidth_;
    const int kind = GetKind();
    const int style = dragStyle_;
    // Styles 10 and 11 skip the left-edge handling, so a negative x reaches PixelToFreq as it is.
    if (style != 10 && style != 11) {
        if (x <= 0 && kind == FilterHighPass) {
            // A high-pass pulled to the left edge is switched off.
            SetFreq(20, true);
            SetFlatCurve();
            UpdatePointHeights();
            LayoutCutoffHandle();
            return 1;
        }
        if (x <= 0)
            x = 0;
    }
    int f = PixelToFreq(x, plotWidth_);
    // An unchanged frequency returns 0 and leaves the layout alone.
    if (f == GetFreq())
        return 0;
    if (kind == FilterHighPass) {
        // The high-pass never passes its low-pass; a tweeter's (style 11) may still be pulled to the
        // right edge, which switches it to 20 kHz.
        if (partnerFreq < f && !(style == 11 && f == 20000))
            f = ClampToScale(partnerFreq);
        SetFreq(f, true);
        return 1;
    }
    // A low-pass never drops below its partner. With the partner at 3000 Hz, a drag to 2500 Hz
    // gives 3000.
    if (kind == FilterLowPass) {
        if (f < partnerFreq)
            f = ClampToScale(partnerFreq);
        SetFreq(f, true);
        LayoutCutoffHandle();
        // A 20 kHz low-pass is drawn flat, by the same rule RecalcResponse applies.
        if (f == 20000) {
            SetFlatCurve();
            UpdatePointHeights();
        } else {
            RecalcResponse();
        }
        return 1;
    }
    return 0;
}
