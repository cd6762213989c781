/*
 * Draws the progress bar as a run of colour bands stepping from the start colour toward the end
 * colour, cut off at the current position. PlanGradient turns the bar length, the filled extent
 * and the two colours into bands, and paintEvent maps them to rectangles along the horizontal or
 * vertical axis over a background fill. SetRange resets the position to the lower bound, while
 * SetPos clamps to the upper bound and gathers repaints into one queued call on the UI thread.
 */
#include "controls/gradient_progress.h"

#include <QMetaObject>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "controls/mem_dc.h"

GradientPlan PlanGradient(int length, int extent, std::uint32_t start, std::uint32_t end) {
    GradientPlan plan;
    const int dr = RedOf(end) - RedOf(start), dg = GreenOf(end) - GreenOf(start), db = BlueOf(end) - BlueOf(start);
    // One band per level of the largest channel change: red 255 to 0 and blue 0 to 255 give 255
    // bands, each shifting a channel by at most one level.
    int steps = std::max({std::abs(dr), std::abs(dg), std::abs(db)});
    if (steps == 0) steps = 1;  // one colour: a single band
    // Band edges are truncated from a fractional size: with length 510 and 255 steps, band i
    // covers [2i, 2i+2); with length 100 many bands come out empty, and paintEvent skips those.
    const double size = double(length) / steps;
    const double ir = double(dr) / steps, ig = double(dg) / steps, ib = double(db) / steps;
    for (int i = 0; i < steps; ++i) {
        const int from = int(i * size), to = int((i + 1) * size);
        plan.bands.push_back({from, to,
                              ColorValue(int(RedOf(start) + i * ir), int(GreenOf(start) + i * ig),
                                         int(BlueOf(start) + i * ib))});
        if (to >= extent) {
            if (to < length) plan.backgroundFrom = to;
            break;
        }
    }
    return plan;
}

CGradientProgressCtrl::CGradientProgressCtrl(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CGradientProgressCtrl::SetRange(int lower, int upper) {
    lower_ = lower;
    upper_ = upper;
    pos_ = lower;
    update();
}

void CGradientProgressCtrl::SetPos(int position) {
    const int upper = upper_.load();
    pos_ = position > upper ? upper : position;
    // One queued repaint at a time, however fast the worker moves the bar.
    if (!repaintPending_.exchange(true)) {
        QMetaObject::invokeMethod(this, [this] {
            // The flag is cleared before update(), so a SetPos arriving after this point queues a
            // fresh repaint instead of being lost.
            repaintPending_ = false;
            update();
        }, Qt::QueuedConnection);
    }
}

void CGradientProgressCtrl::SetBkColor(std::uint32_t colour) {
    background_ = colour;
    update();
}

void CGradientProgressCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect client = rect();
    const int pos = pos_.load(), lower = lower_.load(), upper = upper_.load();
    const QColor background = ToQColor(background_);
    // Upper at zero or below also keeps the division below from dividing by zero.
    if (pos <= lower || pos > upper || upper <= 0) {
        painter.fillRect(client.adjusted(-2, -2, 2, 2), background);
        return;
    }
    const int length = vertical_ ? client.height() : client.width();
    // Measured from zero, not from lower: pos 50, upper 100 and a width of 200 fill 100 pixels.
    const int extent = int(double(pos) / upper * length);
    CMyMemDC mem(painter, background);
    QPainter& p = mem.Painter();
    p.fillRect(client, background);
    const GradientPlan plan = PlanGradient(length, extent, start_, end_);
    for (const GradientBand& band : plan.bands) {
        if (band.to <= band.from) continue;
        const QRect r = vertical_ ? QRect(0, band.from, client.width() + 1, band.to - band.from)
                                  : QRect(band.from, 0, band.to - band.from, client.height() + 1);
        p.fillRect(r, ToQColor(band.colour));
    }
}
