#pragma once
// The red-to-blue progress bar of the main view and the transfer dialogs. The transfer worker
// moves it: SetPos, GetPos and GetRangeUpper are safe from any thread (the values are atomics and
// the repaint is queued to the UI thread, at most one request pending at a time).
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/gui/gdi.h"

struct GradientBand {
    int from = 0, to = 0;     // along the bar, [from, to)
    std::uint32_t colour = 0;
};
struct GradientPlan {
    std::vector<GradientBand> bands;
    int backgroundFrom = -1;  // where the background fill starts, -1 when the bands reach the end
};
// The bands of a bar of the given length filled up to extent pixels: the first part of a gradient
// that spans the whole length, ending on the first band edge at or beyond the extent.
GradientPlan PlanGradient(int length, int extent, std::uint32_t start, std::uint32_t end);

class CGradientProgressCtrl : public QWidget {
public:
    explicit CGradientProgressCtrl(QWidget* parent = nullptr);

    void SetRange(int lower, int upper);
    void SetPos(int position);  // any thread
    int GetPos() const { return pos_.load(); }
    int GetRangeUpper() const { return upper_.load(); }
    int GetRangeLower() const { return lower_.load(); }
    void SetBkColor(std::uint32_t colour);
    void SetStartColor(std::uint32_t colour) { start_ = colour; update(); }
    void SetEndColor(std::uint32_t colour) { end_ = colour; update(); }
    void SetVertical(bool vertical) { vertical_ = vertical; update(); }
    void SetStep(int step) { step_ = step; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::atomic<int> lower_{0};
    std::atomic<int> upper_{100};
    int step_ = 10;
    std::atomic<int> pos_{0};
    std::atomic<bool> repaintPending_{false};
    std::uint32_t start_ = ColorValue(255, 0, 0);
    std::uint32_t end_ = ColorValue(0, 0, 255);
    std::uint32_t background_ = SysColor::ButtonFace;
    bool vertical_ = false;
};
