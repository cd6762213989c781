#pragma once
// The combined response curve of one record as the graph draws it: the x of every plot point,
// fixed by the plot's size, and the heights summed from the record's band set.
#include <array>

#include "model/filter_handles.h"
#include "model/value_tables.h"

class CKTVEQ;

class RecordCurve {
public:
    // Places the points across a plot (at mid-height until the next update) and hands the plot to
    // the set's filters.
    void Layout(CKTVEQ& eq, const GraphRect& rect);
    // Heights of the pixel points and of the exact points from the set's summed curve.
    void Update(CKTVEQ& eq);
    // Heights of the exact points only; the pixel points keep theirs.
    void UpdateExact(CKTVEQ& eq);

    const std::array<GraphPoint, PlotPointCount>& Points() const { return points_; }
    const std::array<GraphPointF, PlotPointCount>& ExactPoints() const { return exactPoints_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    std::array<GraphPoint, PlotPointCount> points_{};
    std::array<GraphPointF, PlotPointCount> exactPoints_{};
    int height_ = 0;
    int width_ = 0;
};
