#include "controls/etched_group_box.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

namespace {
// Style bits that are only tested against the template's style and extended style.
constexpr unsigned BS_FLAT = 0x8000;
constexpr unsigned WS_EX_DLGMODALFRAME = 0x1;
constexpr unsigned WS_EX_CLIENTEDGE = 0x200;
constexpr unsigned WS_EX_STATICEDGE = 0x20000;
// Edge and border sizes are fixed in pixels here rather than read from the system.
constexpr int EdgeX = 2, EdgeY = 2, BorderX = 1, BorderY = 1;  // SM_CXEDGE, SM_CYEDGE, SM_CXBORDER, SM_CYBORDER

QFont FallbackCaptionFont() {
    // Used whenever the caption font cannot be made.
    return CreatePointFont(CLogFontSpec(80, 400, 0, "MS Sans Serif")).value_or(QFont());
}
}  // namespace

CEtchedGroupBox::CEtchedGroupBox(QWidget* parent)
    : QWidget(parent),
      dark_(SysColor::ButtonShadow),
      light_(SysColor::ButtonHighlight),
      sysShadow_(SysColor::ButtonShadow),
      sysHighlight_(SysColor::ButtonHighlight),
      captionFont_(CreatePointFont(CLogFontSpec(100, 700, 0, "Arial")).value_or(FallbackCaptionFont())) {
    // Mouse events go to the widgets beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(false);
}

void CEtchedGroupBox::SetTemplateStyle(unsigned style, unsigned exStyle) {
    // The alignment comes from bits 0x300 alone: 0x200 is right, 0x300 centre, and 0x100 or
    // neither bit is left.
    switch (style & 0x300) {
    case 0x200: alignment_ = AlignRight; break;
    case 0x300: alignment_ = AlignCentre; break;
    default: alignment_ = AlignLeft; break;
    }
    exStyle_ = exStyle;
    // A flat template style still paints etched (the field only tells 0 or 1 apart).
    lineStyle_ = (style & BS_FLAT) ? 0 : 1;
    // Either bit of 0xC0 hides the caption.
    hideCaption_ = (exStyle & 0xC0) != 0;
    update();
}

GdiRect CEtchedGroupBox::FrameRect() const {
    // The last pixel row and column belong to the frame, so its right and bottom lines show.
    GdiRect r{0, 0, width() - 1, height() - 1};
    auto deflate = [&r](int dx, int dy) {
        r.left += dx;
        r.right -= dx;
        r.top += dy;
        r.bottom -= dy;
    };
    // Example: a dialog-modal frame on {0, 0, 99, 49} deflates by 4 to {4, 4, 95, 45}, then widens
    // left to 3.
    if (exStyle_ & WS_EX_DLGMODALFRAME) {
        deflate(2 * EdgeX, 2 * EdgeY);
        r.left -= 1;
    }
    if (exStyle_ & WS_EX_CLIENTEDGE) {
        deflate(EdgeX + 1, EdgeY + 1);
        r.left -= 1;
        // Example: with both flags, {3, 4, 95, 45} deflates by 3 to {6, 7, 92, 42}; the left
        // becomes 5 and the right 93.
        if (exStyle_ & WS_EX_DLGMODALFRAME) r.right += 1;
    }
    if (exStyle_ & WS_EX_STATICEDGE) {
        deflate(2 * BorderX, 2 * BorderY);
        r.left -= 1;
    }
    return r;
}

void CEtchedGroupBox::SetText(const QString& text, bool redraw) {
    caption_ = text;
    setWindowTitle(text);
    if (redraw) repaint();
}

void CEtchedGroupBox::SetLineColors(std::uint32_t dark, std::uint32_t light, bool redraw) {
    // Because zero stands for the system colour, pure black (0) cannot be chosen for the lines.
    dark_ = dark ? dark : sysShadow_;
    light_ = light ? light : sysHighlight_;
    if (redraw) update();
}

void CEtchedGroupBox::GetLineColors(std::uint32_t& dark, std::uint32_t& light) const {
    dark = dark_;
    light = light_;
}

void CEtchedGroupBox::SetTextColor(std::uint32_t colour, bool redraw) {
    captionColour_ = colour;
    if (redraw) update();
}

void CEtchedGroupBox::SetFont(const CLogFontSpec* desc) {
    // A null description and a failed font both end at the fallback.
    std::optional<QFont> font = desc ? CreatePointFont(*desc) : std::nullopt;
    captionFont_ = font ? *font : FallbackCaptionFont();
    update();
}

void CEtchedGroupBox::SetAlignment(int value) {
    // Any other value becomes left alignment.
    alignment_ = value == AlignRight || value == AlignCentre ? value : AlignLeft;
    update();
}

void CEtchedGroupBox::SetMargins(int margin, int offset) {
    margin_ = margin;
    offset_ = offset;
    update();
}

void CEtchedGroupBox::SetLineStyle(int style) {
    // Any unknown style becomes etched.
    lineStyle_ = style == StyleFlat || style == StyleDouble ? style : StyleEtched;
    update();
}

void CEtchedGroupBox::Refresh() { repaint(); }

// Example: with a frame of left 0 and right 99, margin 8 and a 40-pixel caption, left gives 8..48,
// right gives 51..91 and centre gives 29..69.
void CEtchedGroupBox::CaptionSpan(int alignment, const GdiRect& f, int margin, int cx, int& x0, int& x1) {
    if (alignment == AlignRight) {
        x1 = f.right - margin;
        x0 = x1 - cx;
    } else if (alignment == AlignCentre) {
        x0 = (f.right - f.left - cx) / 2;
        x1 = x0 + cx;
    } else {
        x0 = f.left + margin;
        x1 = x0 + cx;
    }
}

std::vector<CEtchedGroupBox::Path> CEtchedGroupBox::FramePaths(int style, const GdiRect& f, int w, int x0, int x1,
                                                              int y) {
    const int L = f.left, R = f.right, B = f.bottom;
    std::vector<Path> paths;
    // Runs from the gap's left end round the left, bottom and right sides back to the gap's right
    // end, so the top line stays open between x0 and x1.
    const std::vector<QPoint> flat{{x0, y}, {L, y}, {L, B}, {R, B}, {R, y}, {x1, y}};
    if (style == StyleFlat) {
        paths.push_back({false, flat});
    } else if (style == StyleDouble) {
        paths.push_back({false, flat});
        // The second, light outline lies w pixels outside the dark one on every side.
        paths.push_back(
            {true, {{x0, y - w}, {L - w, y - w}, {L - w, B + w}, {R + w, B + w}, {R + w, y - w}, {x1, y - w}}});
    } else {
        // In the etched style the dark outline is pulled in by w at the right and bottom. The
        // three light pieces lie w inside it at the top and left and along the outer bottom and
        // right, which gives the grooved look.
        paths.push_back({false, {{x0, y}, {L, y}, {L, B - w}, {R - w, B - w}, {R - w, y}, {x1, y}}});
        paths.push_back({true, {{x0, y + w}, {L + w, y + w}, {L + w, B - 2 * w}}});
        paths.push_back({true, {{L + w, B}, {R, B}, {R, y + w}}});
        paths.push_back({true, {{R - 2 * w, y + w}, {x1, y + w}}});
    }
    return paths;
}

void CEtchedGroupBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const GdiRect f = FrameRect();
    // The top line's height comes from the widget font, not from the caption font.
    const int hd = QFontMetrics(font()).height();
    // The gap is measured on the stored text; the caption is drawn with "&&" shown as one '&'.
    const int cx = caption_.isEmpty() ? 0 : QFontMetrics(captionFont_).horizontalAdvance(caption_);
    if (fill_) p.fillRect(QRect(f.left, f.top, f.Width() + 1, f.Height() + 1), ToQColor(fillColour_));
    // Example: with a frame top of 0 and a 16-pixel font, the top line is at y = 7.
    const int y = f.top + hd / 2 - 1;
    int x0 = 0, x1 = 0;
    CaptionSpan(alignment_, f, margin_, cx, x0, x1);
    // A disabled box draws its lines in the system colours and shows no caption.
    const bool enabled = isEnabled();
    QPen dark(ToQColor(enabled ? dark_ : sysShadow_), lineWidth_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    QPen light(ToQColor(enabled ? light_ : sysHighlight_), lineWidth_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    for (const Path& path : FramePaths(lineStyle_, f, lineWidth_, x0, x1, y)) {
        p.setPen(path.light ? light : dark);
        p.drawPolyline(QPolygon(QList<QPoint>(path.points.begin(), path.points.end())));
    }
    if (caption_.isEmpty() || hideCaption_ || !enabled) return;
    p.setFont(captionFont_);
    p.setPen(ToQColor(captionColour_));
    // With a zero offset the caption box has no height. Vertical centring with no clipping then
    // puts the text across the top line, inside its gap.
    DrawText(p, caption_, QRect(QPoint(x0, y - offset_), QPoint(x1, y)),
             TextFlag::SingleLine | TextFlag::VCenter | TextFlag::NoClip);
}
