/*
 * Turns a channel's limiter threshold into a drawn curve and back. LimiterPlot maps values 0..420
 * to pixels: its constructor fixes the plot rectangle and the scales, Place puts the knee, end and
 * handle for a threshold, and ThresholdAt turns a height back into a threshold. The widget binds a
 * record through SetModel and then SetChannel, and paints only in DrawMode. On a handle drag it
 * writes each new threshold to the record and passes it to the follow callback. SetUpPlotArea must
 * run at the real size before SetMode(3), which takes its scales from the plot as it stands.
 */
#include "shell/dynamics_curve.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "controls/hand_cursor.h"
#include "model/curve_colours.h"
#include "model/ktv_data.h"
#include "model/ktv_out_data.h"
#include "model/value_tables.h"
#include "platform/gui/gdi.h"

// For a 350 x 220 client the plot is 320 x 200 starting at (20,5), so sx = 320/420 ≈ 0.762 and sy
// = 200/420 ≈ 0.476.
LimiterPlot::LimiterPlot(const QRect& clientRect) : client(clientRect)
{
    plot = QRect(QPoint(client.left() + 20, client.top() + 5), QPoint(client.right() - 10, client.bottom() - 15));
    sx = plot.width() / double(MaxThreshold);
    sy = plot.height() / double(MaxThreshold);
    start = QPointF(plot.left(), plot.bottom() + 1 - 2);
    Place(0);
}

// Equal value steps on both axes give the start-to-knee line the output-equals-input slope, and
// end stays at the knee's height. With the scales above, t = 300 puts the knee at (248.6, 62.1).
void LimiterPlot::Place(int t)
{
    const double bottom = plot.bottom() + 1;  // the plot's bottom edge, as the rectangle's end
    knee = QPointF(plot.left() + t * sx, bottom - t * sy);
    end = QPointF(plot.right() + 1, bottom - t * sy);
    handle = QRect(int(knee.x() - 3), int(knee.y() - 3), 6, 6);
}

// With that plot, y = 62 gives (205 − 62)/0.476 ≈ 300. A pointer below the plot gives a negative
// value, which clamps to 0.
int LimiterPlot::ThresholdAt(int y) const
{
    if (sy <= 0) return 0;
    const int t = int((plot.bottom() + 1 - y) / sy);
    return std::clamp(t, 0, MaxThreshold);
}

CCOM_EXT_LIMStatic::CCOM_EXT_LIMStatic(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
}

void CCOM_EXT_LIMStatic::SetUpPlotArea()
{
    // In DrawMode the saved scales are put back, so a resize moves only the rectangle, the start
    // point and the knee.
    const double sx = plot_.sx, sy = plot_.sy;
    plot_ = LimiterPlot(rect());
    // The scales belong to SetMode(3) and are not renewed by a later size change.
    if (mode_ == DrawMode) {
        plot_.sx = sx;
        plot_.sy = sy;
    }
    plot_.Place(threshold_);
}

void CCOM_EXT_LIMStatic::SetMode(int mode)
{
    mode_ = mode;
    if (mode == DrawMode) {
        plot_.sx = plot_.plot.width() / double(LimiterPlot::MaxThreshold);
        plot_.sy = plot_.plot.height() / double(LimiterPlot::MaxThreshold);
        plot_.Place(threshold_);
    }
    update();
}

void CCOM_EXT_LIMStatic::ReadLimiter()
{
    if (!record_) return;
    LimiterValues v;
    record_->GetLimiter(v);
    // A damaged record is drawn at the nearest end of the scale.
    threshold_ = std::clamp<int>(v.threshold, 0, LimiterPlot::MaxThreshold);
    attack_ = v.attack;
    release_ = v.release;
    plot_.Place(threshold_);
}

void CCOM_EXT_LIMStatic::SetChannel(int channel)
{
    channel_ = channel;
    record_ = model_ ? model_->GetOutput(channel) : nullptr;
    ReadLimiter();
    if (channel >= 0 && channel < 8) colour_ = OutputCurveColours[static_cast<std::size_t>(channel)];
    update();
}

void CCOM_EXT_LIMStatic::Refresh()
{
    ReadLimiter();
    update();
}

// An unchanged threshold returns early, so the callback and the record write fire once per change,
// not once per mouse move.
void CCOM_EXT_LIMStatic::DragKnee(int y)
{
    const int t = plot_.ThresholdAt(y);
    if (t == threshold_) return;
    threshold_ = t;
    plot_.Place(t);
    if (follow_) follow_(t);
    if (record_) record_->SetLimiterThreshold(static_cast<std::int16_t>(t));
    update();
}

// With the knee at y 62.1 and the plot top at 5, a pointer at y 33.55 gives 57.1/28.55*10 − 9 = 11
// before SnapRatioStep. A pointer at or below the knee makes d equal 1.
void CCOM_EXT_LIMStatic::DragRatio(int y)
{
    if (!record_) return;
    double d = plot_.knee.y() - y;
    if (d <= 0) d = 1;
    const int ratio = std::clamp(SnapRatioStep(int((plot_.knee.y() - plot_.plot.top()) / d * 10 - 9)), 1, 191);
    record_->SetCompressorRatio(ratio);
    update();
}

// Vertical labels count down from the top in 0.1 dB steps: 120 is 0 dB and 420 is −30 dB.
void CCOM_EXT_LIMStatic::paintEvent(QPaintEvent*)
{
    if (mode_ != DrawMode) return;
    QPainter p(this);
    const QRect c = rect();
    const QRect& P = plot_.plot;
    const double sx = plot_.sx, sy = plot_.sy;
    p.fillRect(c, Qt::black);
    p.setFont(MakeFont(QStringLiteral("Arial"), 14));
    p.setPen(QColor(200, 200, 200));
    const int ascent = p.fontMetrics().ascent();
    auto text = [&](int x, int y, const char* s) { p.drawText(x, y + ascent, QString::fromLatin1(s)); };
    text(2, P.top() - 5, " 12");
    text(2, P.top() + int(sy * 120 - 7), "  0");
    text(2, P.top() + int(sy * 220 - 7), "-10");
    text(2, P.top() + int(sy * 320 - 7), "-20");
    text(2, P.top() + int(sy * 420 - 7), "-30");
    const int scaleY = P.top() + int(sy * 420);
    text(P.left() + int(sx * 100) - 8, scaleY, "-20");
    text(P.left() + int(sx * 200) - 8, scaleY, "-10");
    text(P.left() + int(sx * 300) - 3, scaleY, "0");
    text(P.left() + int(sx * 420) - 7, scaleY, "12");

    p.setPen(QColor(0, 180, 0));
    p.setBrush(Qt::black);
    p.drawRect(P.adjusted(0, 0, -1, -1));
    p.setPen(QColor(21, 100, 21));
    for (int v : {120, 220, 320}) p.drawLine(P.left(), 5 + int(sy * v), P.right() - 1, 5 + int(sy * v));
    for (int v : {100, 200, 300}) p.drawLine(20 + int(sx * v), P.bottom() - 1, 20 + int(sx * v), P.top());

    if (!record_) return;
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(c);
    const QColor curve(int(ArgbRed(colour_)), int(ArgbGreen(colour_)), int(ArgbBlue(colour_)), int(ArgbAlpha(colour_)));
    p.setPen(QPen(curve, 2));
    p.drawLine(plot_.start, plot_.knee);
    p.drawLine(plot_.knee, plot_.end);
    const QColor yellow(255, 255, 0);
    p.setPen(QPen(yellow, 2));
    p.setBrush(yellow);
    p.drawEllipse(plot_.handle);
}

void CCOM_EXT_LIMStatic::UpdateCursor()
{
    if (hover_) setCursor(LoadHandCursor());
    else unsetCursor();
}

void CCOM_EXT_LIMStatic::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    if (event->button() == Qt::LeftButton && mode_ == DrawMode && hover_) dragging_ = true;
    QWidget::mousePressEvent(event);
}

void CCOM_EXT_LIMStatic::mouseReleaseEvent(QMouseEvent* event)
{
    // hover_ is not updated during a drag, so it keeps its value from the press and the release
    // ends the drag.
    if (event->button() == Qt::LeftButton && mode_ == DrawMode && hover_) dragging_ = false;
    QWidget::mouseReleaseEvent(event);
}

void CCOM_EXT_LIMStatic::mouseMoveEvent(QMouseEvent* event)
{
    if (mode_ == DrawMode) {
        const QPoint at = event->position().toPoint();
        if (dragging_) {
            DragKnee(at.y());
        } else {
            hover_ = plot_.handle.contains(at);
            UpdateCursor();
        }
    }
    QWidget::mouseMoveEvent(event);
}
