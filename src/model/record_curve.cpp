/*
 * Keeps the screen points of one record's combined EQ curve. Layout sets each point's x from the
 * plot width. Update and UpdateExact have the CKTVEQ compute its summed curve and copy only the y
 * values, so the x values stay until the next Layout.
 */
#include "model/record_curve.h"

#include "model/ktv_eq.h"

void RecordCurve::Layout(CKTVEQ& eq, const GraphRect& rect)
{
    height_ = rect.Height();
    width_ = rect.Width();
    for (std::size_t i = 0; i < PlotPointCount; ++i) {
        const double f = PlotFrequencyTable[i];
        // Until Update runs, every pixel point sits at half the plot height.
        points_[i] = {FreqToPixel(f, width_) + PlotLeftMargin, height_ / 2};
        exactPoints_[i].x = FreqToPixelExact(f, width_) + PlotLeftMargin;
    }
    eq.SetPlotArea(rect);
}

void RecordCurve::Update(CKTVEQ& eq)
{
    eq.CalcCombinedCurve();
    const auto& graph = eq.GetGraphPoints();
    const auto& exact = eq.GetExactPoints();
    for (std::size_t i = 0; i < PlotPointCount; ++i) {
        points_[i].y = graph[i].y;
        exactPoints_[i].y = exact[i].y;
    }
}

void RecordCurve::UpdateExact(CKTVEQ& eq)
{
    eq.CalcCombinedCurveExact();
    const auto& exact = eq.GetExactPoints();
    for (std::size_t i = 0; i < PlotPointCount; ++i)
        exactPoints_[i].y = exact[i].y;
}
