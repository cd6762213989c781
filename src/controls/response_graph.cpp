/*
 * Draws the response graph into an off-screen RGB32 surface, and each paint event copies part of
 * that surface onto the widget. AttachData stores the model, lays out the plot rectangle and the
 * grid's x positions from the widget size, and starts the notify timer. After that, one of the
 * Show calls picks a channel record, its band set and a mode, and Redraw marks the plot pending.
 * Each paint draws the scale and then the plot. The plot's content follows the mode: an output
 * channel together with the other shown channels' curves, a music, effect or mic input as a Bezier
 * curve, or an empty frame and grid when the mode's record is missing.
 */
#include "controls/response_graph.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <algorithm>

#include "model/channel_links.h"
#include "model/filter.h"
#include "model/ktv_data.h"
#include "model/ktv_eq.h"
#include "model/value_tables.h"
#include "model/view_selection.h"
#include "platform/gui/gdi.h"
#include "platform/gui/resources.h"
#include "platform/gui/ui_style.h"

namespace {

const QColor ScaleBackground(41, 44, 51);
const QColor GridColour(100, 100, 100);
const QColor OutputBandFill(23, 25, 31);
const QColor MusicBandFill(68, 86, 98);
const QColor Red(255, 0, 0);
const QColor White(255, 255, 255);
const QColor Black(0, 0, 0);

// These are the x positions of the vertical grid lines, converted to pixels by LayoutPlot.
// DrawGrid skips entry 0 (20 Hz), so it draws 26 lines.
constexpr std::array<int, CFStatic::GridLineCount> GridFrequencies{
    20,  30,  40,  50,  60,  70,  80,  90,  100,  200,  300,  400,  500,  600,
    700, 800, 900, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000};

// Negative sizes clamp to zero, so an inverted GraphRect becomes an empty QRect rather than a
// flipped one.
QRect ToQRect(const GraphRect& r) { return QRect(r.left, r.top, std::max(0, r.Width()), std::max(0, r.Height())); }

// A GDI rectangle: the outline on its first and last pixel rows and columns, the inside filled.
void GdiRectangle(QPainter& p, const GraphRect& r, const QColor& pen, const QColor& fill) {
    if (r.Width() <= 0 || r.Height() <= 0) return;
    p.fillRect(ToQRect(r), fill);
    p.setPen(QPen(pen, 1));
    p.setBrush(Qt::NoBrush);
    // With a 1-pixel pen, QPainter::drawRect covers width + 1 columns. The minus one keeps the
    // outline on the rectangle's own last column and row.
    p.drawRect(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
}

// QRgb is 0xAARRGGBB, so the model's colour carries its alpha in the top byte, and fromRgba keeps
// that alpha.
QColor FromArgb(std::uint32_t argb) { return QColor::fromRgba(QRgb(argb)); }

}  // namespace

// Every timer id goes to OnTimer, which acts only on NotifyTimerId.
CFStatic::CFStatic(QWidget* parent) : QWidget(parent), timers_([this](unsigned id) { OnTimer(id); }) {
    // The platform's sizing cursors always exist here, so no fallback cursor is needed.
    moveCursor_ = Qt::SizeAllCursor;
    leftRightCursor_ = Qt::SizeHorCursor;
    upDownCursor_ = Qt::SizeVerCursor;
    font_ = MakeFont(QStringLiteral("Arial"), 14, 700);
    // Mouse tracking delivers moves with no button held, which TrackPointer needs to hover over a
    // band's handle before a press can grab it.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // paintEvent covers every pixel of the event rectangle, either from the surface or with the
    // background fill, so Qt need not erase the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CFStatic::~CFStatic() {
    // OnTimer returns when owner_ is null, so a tick arriving during teardown posts nothing.
    owner_ = nullptr;
    timers_.KillAll();
}

// A null root leaves effect_ null but still lays out the plot. Type values other than 3 and 4 lay
// out no curves.
void CFStatic::AttachData(CKTV_Data* root, int type) {
    root_ = root;
    effect_ = root ? &root->GetEffect() : nullptr;
    LayoutPlot();
    if (!root) return;
    if (type == 3)
        root->LayoutInputCurves(plot_);
    else if (type == 4)
        root->LayoutOutputCurves(plot_);
}

void CFStatic::LayoutPlot() {
    client_ = GraphRect{0, 0, width(), height()};
    plot_.left = client_.left + PlotLeftMargin;
    plot_.top = client_.top + PlotTopMargin;
    // The plot keeps 10 px on the right and 20 px at the bottom for the frequency labels. For
    // example, a 600x300 widget gives right 590 and bottom 280. Taking the max keeps a tiny
    // widget's plot empty rather than inverted.
    plot_.right = std::max(plot_.left, client_.right - 10);
    plot_.bottom = std::max(plot_.top, client_.bottom - 20);
    for (int i = 0; i < GridLineCount; ++i)
        gridX_[std::size_t(i)] = FreqToPixel(GridFrequencies[std::size_t(i)], plot_.Width()) + PlotLeftMargin;
    // This is the 200 ms tick that OnTimer uses to throttle WM_GRAPH_FILTER_CHANGED;
    // StopNotifyTimer ends it.
    timers_.SetTimer(NotifyTimerId, NotifyPeriodMs);
    if (logo_.isNull()) logo_ = LoadBitmapResource(LogoBitmapId);
}

void CFStatic::StopNotifyTimer() { timers_.KillTimer(NotifyTimerId); }

void CFStatic::ShowEffect() {
    if (!effect_) return;
    // The effect computes its points for this rectangle, so it must receive the rectangle before
    // the first draw.
    effect_->SetPlotArea(plot_);
    bandSet_ = &effect_->GetEq();
    dataClass_ = 0;
    // The old current band belongs to the previous band set, so every Show call drops it.
    currentBand_ = nullptr;
    mode_ = ModeEffect;
    itemId_ = 0;
    Redraw(-1);
}

void CFStatic::ShowMicInput(int n) {
    CMIC_InData* mic = root_ ? root_->GetMicInput(n) : nullptr;
    if (!mic) return;
    currentMic_ = mic;
    mic->LayoutCurve(plot_);
    bandSet_ = &mic->GetEq();
    dataClass_ = 1;
    currentBand_ = nullptr;
    mode_ = ModeMic;
    itemId_ = n;
    Redraw(-1);
}

void CFStatic::ShowMusicInput(int n) {
    CMusic_InData* music = root_ ? root_->GetMusicInput(n) : nullptr;
    if (!music) return;  // no record there: the graph keeps what it shows
    currentMusic_ = music;
    bandSet_ = &music->GetEq();
    dataClass_ = 2;
    currentBand_ = nullptr;
    mode_ = ModeMusic;
    itemId_ = n;
    Redraw(-1);
}

void CFStatic::ShowOutputChannel(int n) {
    CKTV_OutData* out = root_ ? root_->GetOutput(n) : nullptr;
    if (!out) return;
    currentOutput_ = out;
    bandSet_ = &out->GetEq();
    currentBand_ = nullptr;
    dataClass_ = 3;
    mode_ = ModeOutput;
    // The offset lets the owner tell output channel n from input n in a notification; for example,
    // channel 2 gives 0x302.
    itemId_ = OutputItemBase + n;
    // Kept so that DrawOutputCurves skips this channel among the others and so that link checks
    // know which channel is shown.
    shownOutput_ = n;
    Redraw(-1);
}

void CFStatic::SetMode(int mode) {
    // A mode outside ModeNone..ModeOutput is ignored and the graph stays as it is.
    if (mode < ModeNone || mode > ModeOutput) return;
    mode_ = mode;
    Redraw(-1);
}

bool CFStatic::IsShownChannelLinked() const { return LrLinkOn.load() && HasLinkedChannels(shownOutput_); }

void CFStatic::Enable(bool enable) {
    update();
    setEnabled(enable);
}

void CFStatic::EnableGraph(bool enable) {
    currentBand_ = nullptr;
    // Marking the plot pending makes the next paint redraw it without the dropped band's fill.
    plotPending_ = true;
    Enable(enable);
}

bool CFStatic::EnsureSurface() {
    if (width() <= 0 || height() <= 0) return false;
    // A new surface is made only when the size changes. Otherwise the existing one is reused and
    // painted over.
    if (surface_.size() != size()) {
        surface_ = QImage(size(), QImage::Format_RGB32);
        surface_.fill(ScaleBackground);
    }
    return true;
}

void CFStatic::Redraw(int bandIndex) {
    selectedBand_ = bandIndex;
    // The selection takes effect at once (a later Redraw(-1) keeps this band highlighted); the
    // pixels follow with the next paint, so that the changes of one refresh pass draw once.
    if (mode_ != ModeNone && bandSet_) ApplySelectionRule();
    plotPending_ = true;
    // Only the plot area is invalidated. A hidden graph schedules nothing, but the pending flag
    // makes Surface() or the next paint draw it.
    if (isVisible()) update(ToQRect(plot_));
}

const QImage& CFStatic::Surface() {
    // Callers get the plot's current state. The scale part is whatever the last full render left.
    if (plotPending_) DrawPlot();
    return surface_;
}

void CFStatic::RenderAll() {
    // The scale painter is confined to this block because a QImage accepts only one active
    // QPainter at a time, and DrawPlot opens its own painter.
    if (EnsureSurface()) {
        QPainter p(&surface_);
        DrawScale(p);
    }
    DrawPlot();
}

void CFStatic::paintEvent(QPaintEvent* event) {
    // Every paint redraws the whole surface but copies only the event rectangle. A zero-size
    // widget has a null surface and gets the fill instead.
    RenderAll();
    QPainter p(this);
    if (surface_.isNull())
        p.fillRect(event->rect(), ScaleBackground);
    else
        p.drawImage(event->rect(), surface_, event->rect());
}

void CFStatic::DrawScale(QPainter& p) {
    p.fillRect(QRect(0, 0, width(), height()), ScaleBackground);
    p.setFont(font_);
    p.setPen(GridColour);
    // Opaque background mode gives each label a background-coloured cell behind its text.
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(ScaleBackground);
    const int h = plot_.Height();
    // The dB labels sit at eighths of the plot height; for example, h = 240 gives h8 = 30, so "+6"
    // is at y 63, "0dB" at 123, "-6" at 183 and "-12" at 240. The frequency labels sit along
    // plot_.bottom, shifted left by roughly half their width.
    const int h8 = h / 8;
    const int w = plot_.Width();
    auto at = [&](int x, int y, const char* text) {
        p.drawText(QRect(x, y, 200, 100), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, QString::fromLatin1(text));
    };
    auto xOf = [&](int f) { return FreqToPixel(f, w) + PlotLeftMargin; };
    at(6, 5, "+12");
    at(6, 2 * h8 + 3, "+6");
    at(6, 4 * h8 + 3, "0dB");
    at(6, 6 * h8 + 3, "-6");
    at(6, h, "-12");
    const int y = plot_.bottom;
    at(31, y, "20");
    at(xOf(100) - 10, y, "100");
    at(xOf(1000) - 8, y, "1K");
    at(xOf(10000) - 10, y, "10K");
    at(xOf(20000) - 15, y, "20K");
    p.setBackgroundMode(Qt::TransparentMode);
}

void CFStatic::ApplySelectionRule() {
    // An index GetAt cannot resolve (including -1) resets selectedBand_ to -1 and leaves
    // currentBand_ and notifiedBand_ as they were.
    CFilter* picked = (selectedBand_ >= 0 && bandSet_) ? bandSet_->GetAt(selectedBand_) : nullptr;
    if (picked) {
        if (picked != currentBand_) {
            // A band picked by the owner, not by the pointer: the pointer is not over its handle,
            // so a press must not grab it by a stale hover mark.
            handleHit_ = false;
        }
        currentBand_ = picked;
        // The next WM_GRAPH_FILTER_CHANGED reports the band the owner picked.
        notifiedBand_ = selectedBand_;
    } else {
        selectedBand_ = -1;
    }
}

void CFStatic::DrawPlot() {
    if (mode_ != ModeNone && bandSet_) ApplySelectionRule();
    if (!EnsureSurface()) return;
    // The pending flag is cleared only once a surface exists, so a zero-size widget keeps its draw
    // owed.
    plotPending_ = false;
    QPainter p(&surface_);
    p.setClipRect(ToQRect(plot_));
    p.setFont(font_);
    switch (mode_) {
    case ModeOutput:
        if (currentOutput_) {
            DrawOutputPlot(p);
            return;
        }
        break;
    case ModeMusic:
        if (currentMusic_) {
            DrawMusicPlot(p);
            return;
        }
        break;
    case ModeEffect:
        if (effect_) {
            // The effect and mic curves are recomputed here; the output and music routines update
            // their curves inside their own draw routines.
            effect_->RecalcCurve();
            DrawInputLikePlot(p, effect_->GetExactCurvePoints(), effect_->GetCurveColor());
            return;
        }
        break;
    case ModeMic:
        if (currentMic_) {
            currentMic_->UpdateCurve();
            DrawInputLikePlot(p, currentMic_->GetExactCurvePoints(), currentMic_->GetCurveColor());
            return;
        }
        break;
    default:
        break;
    }
    // This is reached for ModeNone and for any mode whose record is not set.
    DrawEmptyPlot(p);
}

void CFStatic::DrawPlotFrame(QPainter& p, const QColor& fill, const QColor& border) { GdiRectangle(p, plot_, border, fill); }

void CFStatic::DrawGrid(QPainter& p, int divisions, int lines) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(GridColour, 1));
    if (plot_.Height() <= 0 || plot_.Width() <= 0) return;
    for (int i = 1; i < GridLineCount; ++i) {
        const int x = gridX_[std::size_t(i)];
        p.drawLine(x, plot_.top, x, plot_.bottom - 1);
    }
    const int h = plot_.Height();
    for (int i = 1; i <= lines; ++i) {
        const int y = plot_.top + int(double(h) * i / divisions);
        p.drawLine(plot_.left, y, plot_.right - 1, y);
    }
}

void CFStatic::DrawEmptyPlot(QPainter& p) {
    DrawPlotFrame(p, Black, White);
    DrawGrid(p, 12, 8);
}

void CFStatic::DrawCurrentBandFill(QPainter& p, const QColor& colour) {
    if (!currentBand_) return;
    const auto& pts = currentBand_->GetPoints();
    QPolygon poly(int(pts.size()));
    for (int i = 0; i < int(pts.size()); ++i) poly.setPoint(i, pts[std::size_t(i)].x, pts[std::size_t(i)].y);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(colour, 1));
    p.setBrush(colour);
    // The fill goes down before DrawGrid, so the grid lines stay visible on top of the band's
    // response.
    p.drawPolygon(poly);
    p.setBrush(Qt::NoBrush);
}

void CFStatic::DrawOutputPlot(QPainter& p) {
    // The layers are drawn in this order, each over the one before: frame, logo, band fill, grid,
    // curves, numbers, width handles, label.
    DrawPlotFrame(p, ScaleBackground, GridColour);
    if (!logo_.isNull()) p.drawImage(QPoint(258, 103), logo_);
    DrawCurrentBandFill(p, OutputBandFill);
    DrawGrid(p, 8, 8);
    currentOutput_->UpdateCurve();
    DrawOutputCurves(p);
    DrawBandNumbers(p, bandSet_ ? bandSet_->GetCount() - 1 : -1);
    DrawEdgeHandles(p, OutputBandFill);
    DrawLabel(p);
}

void CFStatic::DrawOutputCurves(QPainter& p) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setClipRect(ToQRect(plot_));
    auto polyline = [&](const CKTV_OutData& rec, qreal width) {
        const auto& pts = rec.GetExactCurvePoints();
        std::array<QPointF, PlotPointCount> line;
        for (std::size_t i = 0; i < pts.size(); ++i) line[i] = QPointF(pts[i].x, pts[i].y);
        p.setPen(QPen(FromArgb(rec.GetCurveColor()), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.drawPolyline(line.data(), int(line.size()));
    };
    // The other channels selected for display are drawn 3 px wide first. The shown channel comes
    // last at 2 px, so it lies on top.
    for (int c = 0; c < ChannelLinkCount; ++c) {
        if (c == shownOutput_ || !IsChannelCurveShown(c) || !root_) continue;
        CKTV_OutData* other = root_->GetOutput(c);
        if (!other) continue;
        other->UpdateCurve();
        polyline(*other, 3);
    }
    polyline(*currentOutput_, 2);
    // Restoring the painter drops the antialiasing and the clip before the overlay step.
    p.restore();
    if (currentOutput_->UpdateAllBypassed()) DrawBypassOverlay(p);
}

void CFStatic::DrawBezierCurve(QPainter& p, const std::array<GraphPointF, 241>& pts, std::uint32_t argb) {
    QPainterPath path(QPointF(pts[0].x, pts[0].y));
    // 241 points make one start point plus 80 cubic segments of three points each. The last
    // segment starts at k = 237 and ends at point 240.
    for (std::size_t k = 0; k + 3 < pts.size(); k += 3)
        path.cubicTo(QPointF(pts[k + 1].x, pts[k + 1].y), QPointF(pts[k + 2].x, pts[k + 2].y),
                     QPointF(pts[k + 3].x, pts[k + 3].y));
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(FromArgb(argb), 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.restore();
}

void CFStatic::DrawMusicPlot(QPainter& p) {
    DrawPlotFrame(p, Black, GridColour);
    DrawCurrentBandFill(p, MusicBandFill);
    DrawGrid(p, 8, 8);
    currentMusic_->UpdateCurve();
    DrawBezierCurve(p, currentMusic_->GetExactCurvePoints(), MusicCurveColor);
    if (currentMusic_->UpdateAllBypassed()) DrawBypassOverlay(p);
    // Only the first fifteen bands carry numbers on the input page.
    DrawBandNumbers(p, bandSet_ ? std::min(14, bandSet_->GetCount() - 1) : -1);
    DrawEdgeHandles(p, MusicBandFill);
    DrawLabel(p);
}

void CFStatic::DrawInputLikePlot(QPainter& p, const std::array<GraphPointF, 241>& points, std::uint32_t curveArgb) {
    DrawPlotFrame(p, Black, GridColour);
    DrawCurrentBandFill(p, MusicBandFill);
    DrawGrid(p, 12, 8);
    DrawBezierCurve(p, points, curveArgb);
    DrawBandNumbers(p, bandSet_ ? bandSet_->GetCount() - 1 : -1);
    DrawEdgeHandles(p, MusicBandFill);
    DrawLabel(p);
}

void CFStatic::DrawBypassOverlay(QPainter&) {
    // With every band bypassed the picture stays as it is: the overlay carries no text, so it
    // would draw nothing. The step is kept as the place where a bypass indication would go.
}

QString CFStatic::BandNumberText(int kind, int index) {
    if (kind == FilterHighPass) return QStringLiteral("H");
    if (kind == FilterLowPass) return QStringLiteral("L");
    return QString::number(index + 1);
}

int CFStatic::BandNumberAlignment(int handleRight, int plotRight, int freq) {
    // The plot-edge test comes first, so a handle at the right edge is left-aligned even when its
    // frequency is 20 Hz or below.
    if (handleRight == plotRight) return Qt::AlignLeft;
    if (freq <= 20) return Qt::AlignRight;
    if (freq >= 20000) return Qt::AlignLeft;
    return Qt::AlignHCenter;
}

void CFStatic::DrawBandNumbers(QPainter& p, int first) {
    if (!bandSet_) return;
    p.setBackgroundMode(Qt::TransparentMode);
    // Bands are drawn from the highest index down, so a lower-numbered band's text is drawn over a
    // higher one's where their handles overlap.
    for (int i = first; i >= 0; --i) {
        CFilter* band = bandSet_->GetAt(i);
        if (!band) continue;
        // The band matching an explicit selection is red. With no selection (-1), the band under
        // the pointer is red instead.
        const bool red = (selectedBand_ >= 0 && selectedBand_ == i) || (selectedBand_ == -1 && band == currentBand_);
        p.setPen(red ? Red : White);
        const GraphRect& r = band->GetHandleRect();
        const int align = BandNumberAlignment(r.right, plot_.right, band->GetFreq());
        p.drawText(ToQRect(r), align | Qt::AlignTop | Qt::TextSingleLine, BandNumberText(band->GetKind(), i));
    }
}

void CFStatic::DrawEdgeHandles(QPainter& p, const QColor& fill) {
    // Only a peaking band in label mode 0 shows its low and high width boxes, which are the same
    // boxes TrackPointer hit-tests.
    if (!currentBand_ || currentBand_->GetKind() != FilterPeaking || currentBand_->GetLabelMode() != 0) return;
    p.setRenderHint(QPainter::Antialiasing, false);
    GdiRectangle(p, currentBand_->GetLowEdgeRect(), Red, fill);
    GdiRectangle(p, currentBand_->GetHighEdgeRect(), Red, fill);
}

void CFStatic::DrawLabel(QPainter& p) {
    // An explicit selection takes precedence over the band the pointer made current.
    CFilter* band = (selectedBand_ >= 0 && bandSet_) ? bandSet_->GetAt(selectedBand_) : currentBand_;
    if (!band) return;
    const QString text = QString::fromStdString(band->BuildLabelText());
    p.setPen(Red);
    p.setBackgroundMode(Qt::TransparentMode);
    p.drawText(ToQRect(band->GetLabelRect()), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text);
}
