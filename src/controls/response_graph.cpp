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

constexpr std::array<int, CFStatic::GridLineCount> GridFrequencies{
    20,  30,  40,  50,  60,  70,  80,  90,  100,  200,  300,  400,  500,  600,
    700, 800, 900, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000};

QRect ToQRect(const GraphRect& r) { return QRect(r.left, r.top, std::max(0, r.Width()), std::max(0, r.Height())); }

// A GDI rectangle: the outline on its first and last pixel rows and columns, the inside filled.
void GdiRectangle(QPainter& p, const GraphRect& r, const QColor& pen, const QColor& fill) {
    if (r.Width() <= 0 || r.Height() <= 0) return;
    p.fillRect(ToQRect(r), fill);
    p.setPen(QPen(pen, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
}

QColor FromArgb(std::uint32_t argb) { return QColor::fromRgba(QRgb(argb)); }

}  // namespace

CFStatic::CFStatic(QWidget* parent) : QWidget(parent), m_timers([this](unsigned id) { OnTimer(id); }) {
    // The platform's sizing cursors always exist here, so no fallback cursor is needed.
    m_moveCursor = Qt::SizeAllCursor;
    m_leftRightCursor = Qt::SizeHorCursor;
    m_upDownCursor = Qt::SizeVerCursor;
    m_font = MakeFont(QStringLiteral("Arial"), 14, 700);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CFStatic::~CFStatic() {
    m_owner = nullptr;
    m_timers.KillAll();
}

void CFStatic::AttachData(CKTV_Data* root, int type) {
    m_root = root;
    m_effect = root ? &root->GetEffect() : nullptr;
    LayoutPlot();
    if (!root) return;
    if (type == 3)
        root->LayoutInputCurves(m_plot);
    else if (type == 4)
        root->LayoutOutputCurves(m_plot);
}

void CFStatic::LayoutPlot() {
    m_client = GraphRect{0, 0, width(), height()};
    m_plot.left = m_client.left + PlotLeftMargin;
    m_plot.top = m_client.top + PlotTopMargin;
    m_plot.right = std::max(m_plot.left, m_client.right - 10);
    m_plot.bottom = std::max(m_plot.top, m_client.bottom - 20);
    for (int i = 0; i < GridLineCount; ++i)
        m_gridX[std::size_t(i)] = FreqToPixel(GridFrequencies[std::size_t(i)], m_plot.Width()) + PlotLeftMargin;
    m_timers.SetTimer(NotifyTimerId, NotifyPeriodMs);
    if (m_logo.isNull()) m_logo = LoadBitmapResource(LogoBitmapId);
}

void CFStatic::StopNotifyTimer() { m_timers.KillTimer(NotifyTimerId); }

void CFStatic::ShowEffect() {
    if (!m_effect) return;
    m_effect->SetPlotArea(m_plot);
    m_bandSet = &m_effect->GetEq();
    m_dataClass = 0;
    m_currentBand = nullptr;
    m_mode = ModeEffect;
    m_itemId = 0;
    Redraw(-1);
}

void CFStatic::ShowMicInput(int n) {
    CMIC_InData* mic = m_root ? m_root->GetMicInput(n) : nullptr;
    if (!mic) return;
    m_currentMic = mic;
    mic->LayoutCurve(m_plot);
    m_bandSet = &mic->GetEq();
    m_dataClass = 1;
    m_currentBand = nullptr;
    m_mode = ModeMic;
    m_itemId = n;
    Redraw(-1);
}

void CFStatic::ShowMusicInput(int n) {
    CMusic_InData* music = m_root ? m_root->GetMusicInput(n) : nullptr;
    if (!music) return;  // no record there: the graph keeps what it shows
    m_currentMusic = music;
    m_bandSet = &music->GetEq();
    m_dataClass = 2;
    m_currentBand = nullptr;
    m_mode = ModeMusic;
    m_itemId = n;
    Redraw(-1);
}

void CFStatic::ShowOutputChannel(int n) {
    CKTV_OutData* out = m_root ? m_root->GetOutput(n) : nullptr;
    if (!out) return;
    m_currentOutput = out;
    m_bandSet = &out->GetEq();
    m_currentBand = nullptr;
    m_dataClass = 3;
    m_mode = ModeOutput;
    m_itemId = OutputItemBase + n;
    m_shownOutput = n;
    Redraw(-1);
}

void CFStatic::SetMode(int mode) {
    if (mode < ModeNone || mode > ModeOutput) return;
    m_mode = mode;
    Redraw(-1);
}

bool CFStatic::IsShownChannelLinked() const { return LrLinkOn.load() && HasLinkedChannels(m_shownOutput); }

void CFStatic::Enable(bool enable) {
    update();
    setEnabled(enable);
}

void CFStatic::EnableGraph(bool enable) {
    m_currentBand = nullptr;
    Enable(enable);
    RenderAll();
    if (isVisible()) {
        m_blitOnly = true;
        repaint();
        m_blitOnly = false;
    }
}

bool CFStatic::EnsureSurface() {
    if (width() <= 0 || height() <= 0) return false;
    if (m_surface.size() != size()) {
        m_surface = QImage(size(), QImage::Format_RGB32);
        m_surface.fill(ScaleBackground);
    }
    return true;
}

void CFStatic::Redraw(int bandIndex) {
    m_selectedBand = bandIndex;
    DrawPlot();
    if (isVisible() && !m_surface.isNull()) {
        m_blitOnly = true;
        repaint(ToQRect(m_plot));
        m_blitOnly = false;
    }
}

void CFStatic::RenderAll() {
    if (EnsureSurface()) {
        QPainter p(&m_surface);
        DrawScale(p);
    }
    DrawPlot();
}

void CFStatic::paintEvent(QPaintEvent* event) {
    if (!m_blitOnly) RenderAll();
    QPainter p(this);
    if (m_surface.isNull())
        p.fillRect(event->rect(), ScaleBackground);
    else
        p.drawImage(event->rect(), m_surface, event->rect());
}

void CFStatic::DrawScale(QPainter& p) {
    p.fillRect(QRect(0, 0, width(), height()), ScaleBackground);
    p.setFont(m_font);
    p.setPen(GridColour);
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(ScaleBackground);
    const int h = m_plot.Height();
    const int h8 = h / 8;
    const int w = m_plot.Width();
    auto at = [&](int x, int y, const char* text) {
        p.drawText(QRect(x, y, 200, 100), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, QString::fromLatin1(text));
    };
    auto xOf = [&](int f) { return FreqToPixel(f, w) + PlotLeftMargin; };
    at(6, 5, "+12");
    at(6, 2 * h8 + 3, "+6");
    at(6, 4 * h8 + 3, "0dB");
    at(6, 6 * h8 + 3, "-6");
    at(6, h, "-12");
    const int y = m_plot.bottom;
    at(31, y, "20");
    at(xOf(100) - 10, y, "100");
    at(xOf(1000) - 8, y, "1K");
    at(xOf(10000) - 10, y, "10K");
    at(xOf(20000) - 15, y, "20K");
    p.setBackgroundMode(Qt::TransparentMode);
}

void CFStatic::ApplySelectionRule() {
    CFilter* picked = (m_selectedBand >= 0 && m_bandSet) ? m_bandSet->GetAt(m_selectedBand) : nullptr;
    if (picked) {
        if (picked != m_currentBand) {
            // A band picked by the owner, not by the pointer: the pointer is not over its handle,
            // so a press must not grab it by a stale hover mark.
            m_handleHit = false;
        }
        m_currentBand = picked;
        m_notifiedBand = m_selectedBand;
    } else {
        m_selectedBand = -1;
    }
}

void CFStatic::DrawPlot() {
    if (m_mode != ModeNone && m_bandSet) ApplySelectionRule();
    if (!EnsureSurface()) return;
    QPainter p(&m_surface);
    p.setClipRect(ToQRect(m_plot));
    p.setFont(m_font);
    switch (m_mode) {
    case ModeOutput:
        if (m_currentOutput) {
            DrawOutputPlot(p);
            return;
        }
        break;
    case ModeMusic:
        if (m_currentMusic) {
            DrawMusicPlot(p);
            return;
        }
        break;
    case ModeEffect:
        if (m_effect) {
            m_effect->RecalcCurve();
            DrawInputLikePlot(p, m_effect->GetExactCurvePoints(), m_effect->GetCurveColor());
            return;
        }
        break;
    case ModeMic:
        if (m_currentMic) {
            m_currentMic->UpdateCurve();
            DrawInputLikePlot(p, m_currentMic->GetExactCurvePoints(), m_currentMic->GetCurveColor());
            return;
        }
        break;
    default:
        break;
    }
    DrawEmptyPlot(p);
}

void CFStatic::DrawPlotFrame(QPainter& p, const QColor& fill, const QColor& border) { GdiRectangle(p, m_plot, border, fill); }

void CFStatic::DrawGrid(QPainter& p, int divisions, int lines) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(GridColour, 1));
    if (m_plot.Height() <= 0 || m_plot.Width() <= 0) return;
    for (int i = 1; i < GridLineCount; ++i) {
        const int x = m_gridX[std::size_t(i)];
        p.drawLine(x, m_plot.top, x, m_plot.bottom - 1);
    }
    const int h = m_plot.Height();
    for (int i = 1; i <= lines; ++i) {
        const int y = m_plot.top + int(double(h) * i / divisions);
        p.drawLine(m_plot.left, y, m_plot.right - 1, y);
    }
}

void CFStatic::DrawEmptyPlot(QPainter& p) {
    DrawPlotFrame(p, Black, White);
    DrawGrid(p, 12, 8);
}

void CFStatic::DrawCurrentBandFill(QPainter& p, const QColor& colour) {
    if (!m_currentBand) return;
    const auto& pts = m_currentBand->GetPoints();
    QPolygon poly(int(pts.size()));
    for (int i = 0; i < int(pts.size()); ++i) poly.setPoint(i, pts[std::size_t(i)].x, pts[std::size_t(i)].y);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(colour, 1));
    p.setBrush(colour);
    p.drawPolygon(poly);
    p.setBrush(Qt::NoBrush);
}

void CFStatic::DrawOutputPlot(QPainter& p) {
    DrawPlotFrame(p, ScaleBackground, GridColour);
    if (!m_logo.isNull()) p.drawImage(QPoint(258, 103), m_logo);
    DrawCurrentBandFill(p, OutputBandFill);
    DrawGrid(p, 8, 8);
    m_currentOutput->UpdateCurve();
    DrawOutputCurves(p);
    DrawBandNumbers(p, m_bandSet ? m_bandSet->GetCount() - 1 : -1);
    DrawEdgeHandles(p, OutputBandFill);
    DrawLabel(p);
}

void CFStatic::DrawOutputCurves(QPainter& p) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setClipRect(ToQRect(m_plot));
    auto polyline = [&](const CKTV_OutData& rec, qreal width) {
        const auto& pts = rec.GetExactCurvePoints();
        std::array<QPointF, PlotPointCount> line;
        for (std::size_t i = 0; i < pts.size(); ++i) line[i] = QPointF(pts[i].x, pts[i].y);
        p.setPen(QPen(FromArgb(rec.GetCurveColor()), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.drawPolyline(line.data(), int(line.size()));
    };
    for (int c = 0; c < ChannelLinkCount; ++c) {
        if (c == m_shownOutput || !IsChannelCurveShown(c) || !m_root) continue;
        CKTV_OutData* other = m_root->GetOutput(c);
        if (!other) continue;
        other->UpdateCurve();
        polyline(*other, 3);
    }
    polyline(*m_currentOutput, 2);
    p.restore();
    if (m_currentOutput->UpdateAllBypassed()) DrawBypassOverlay(p);
}

void CFStatic::DrawBezierCurve(QPainter& p, const std::array<GraphPointF, 241>& pts, std::uint32_t argb) {
    QPainterPath path(QPointF(pts[0].x, pts[0].y));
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
    m_currentMusic->UpdateCurve();
    DrawBezierCurve(p, m_currentMusic->GetExactCurvePoints(), MusicCurveColor);
    if (m_currentMusic->UpdateAllBypassed()) DrawBypassOverlay(p);
    // Only the first fifteen bands carry numbers on the input page.
    DrawBandNumbers(p, m_bandSet ? std::min(14, m_bandSet->GetCount() - 1) : -1);
    DrawEdgeHandles(p, MusicBandFill);
    DrawLabel(p);
}

void CFStatic::DrawInputLikePlot(QPainter& p, const std::array<GraphPointF, 241>& points, std::uint32_t curveArgb) {
    DrawPlotFrame(p, Black, GridColour);
    DrawCurrentBandFill(p, MusicBandFill);
    DrawGrid(p, 12, 8);
    DrawBezierCurve(p, points, curveArgb);
    DrawBandNumbers(p, m_bandSet ? m_bandSet->GetCount() - 1 : -1);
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
    if (handleRight == plotRight) return Qt::AlignLeft;
    if (freq <= 20) return Qt::AlignRight;
    if (freq >= 20000) return Qt::AlignLeft;
    return Qt::AlignHCenter;
}

void CFStatic::DrawBandNumbers(QPainter& p, int first) {
    if (!m_bandSet) return;
    p.setBackgroundMode(Qt::TransparentMode);
    for (int i = first; i >= 0; --i) {
        CFilter* band = m_bandSet->GetAt(i);
        if (!band) continue;
        const bool red = (m_selectedBand >= 0 && m_selectedBand == i) || (m_selectedBand == -1 && band == m_currentBand);
        p.setPen(red ? Red : White);
        const GraphRect& r = band->GetHandleRect();
        const int align = BandNumberAlignment(r.right, m_plot.right, band->GetFreq());
        p.drawText(ToQRect(r), align | Qt::AlignTop | Qt::TextSingleLine, BandNumberText(band->GetKind(), i));
    }
}

void CFStatic::DrawEdgeHandles(QPainter& p, const QColor& fill) {
    if (!m_currentBand || m_currentBand->GetKind() != FilterPeaking || m_currentBand->GetLabelMode() != 0) return;
    p.setRenderHint(QPainter::Antialiasing, false);
    GdiRectangle(p, m_currentBand->GetLowEdgeRect(), Red, fill);
    GdiRectangle(p, m_currentBand->GetHighEdgeRect(), Red, fill);
}

void CFStatic::DrawLabel(QPainter& p) {
    CFilter* band = (m_selectedBand >= 0 && m_bandSet) ? m_bandSet->GetAt(m_selectedBand) : m_currentBand;
    if (!band) return;
    const QString text = QString::fromStdString(band->BuildLabelText());
    p.setPen(Red);
    p.setBackgroundMode(Qt::TransparentMode);
    p.drawText(ToQRect(band->GetLabelRect()), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text);
}
