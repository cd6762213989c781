#pragma once
// Graph geometry shared by the filter bands, the band sets and the response graph. Coordinates are
// graph-window pixels: the plot area starts 40 pixels from the left and 10 from the top.

constexpr int PlotLeftMargin = 40;
constexpr int PlotTopMargin = 10;

struct GraphPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const GraphPoint&, const GraphPoint&) = default;
};

struct GraphPointF {
    double x = 0.0;
    double y = 0.0;
};

// Right and bottom are exclusive, as in the window layer's rectangles.
struct GraphRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    GraphPoint Centre() const { return {(left + right) / 2, (top + bottom) / 2}; }
    bool Contains(GraphPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    friend bool operator==(const GraphRect&, const GraphRect&) = default;
};
