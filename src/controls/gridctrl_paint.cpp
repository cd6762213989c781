/*
 * Converts between the grid's font descriptions and Qt fonts, and carries out the grid's paint and
 * measure calls with a QPainter and QFontMetrics. QtGridPainter turns each fill, line, frame, text
 * and image call into QPainter work in the caller's coordinates. Across Save and Restore it keeps
 * only the window and viewport mapping, and it reuses one QFont while consecutive Text calls share
 * a description. QtGridMeasure likewise rebuilds its QFontMetrics only when the description
 * changes. QtGridImageList scales each added image to its one size, so Image draws it as stored.
 */
#include "controls/gridctrl_paint.h"

#include <algorithm>

#include "platform/gui/gdi.h"

QFont GridQFont(const GridFontDesc& font) {
    QFont f = MakeFont(QString::fromStdString(font.face), font.height, font.weight, font.italic);
    f.setUnderline(font.underline);
    return f;
}

GridFontDesc GridFontOf(const QFont& font) {
    GridFontDesc desc;
    desc.face = font.family().toStdString();
    // A pixel-sized font is stored as a negative height (pixel size 13 gives -13); any other font
    // stores the positive line height its metrics report.
    desc.height = font.pixelSize() > 0 ? -font.pixelSize() : QFontMetrics(font).height();
    desc.weight = font.weight();
    desc.italic = font.italic();
    desc.underline = font.underline();
    return desc;
}

QtGridPainter::QtGridPainter(QPainter& painter, const QRect& clip, bool printing)
    : painter_(painter), clip_(clip), printing_(printing) {}

void QtGridPainter::Save() {
    // Only the first eight levels are recorded; deeper Save calls still count depth_, so each
    // Restore pairs with its own Save.
    if (depth_ < saved_.size()) saved_[depth_] = {painter_.window(), painter_.viewport(), painter_.viewTransformEnabled()};
    ++depth_;
}

void QtGridPainter::Restore() {
    if (depth_ == 0) return;
    // Depth is lowered before the check, so after ten Saves the first two Restores only count down
    // and the third restores slot 7.
    if (--depth_ >= saved_.size()) return;
    const Mapping& m = saved_[depth_];
    painter_.setWindow(m.window);
    painter_.setViewport(m.viewport);
    painter_.setViewTransformEnabled(m.enabled);
}

bool QtGridPainter::ClipBox(GridRect& box) const {
    if (!clip_.isValid()) return false;
    // GridRect has an exclusive right and bottom: a clip at (10, 20) sized 30 by 40 gives right 40
    // and bottom 60.
    box = {clip_.left(), clip_.top(), clip_.left() + clip_.width(), clip_.top() + clip_.height()};
    return true;
}

void QtGridPainter::Fill(const GridRect& area, GridColour colour) {
    if (area.IsEmpty()) return;
    painter_.fillRect(QRect(area.left, area.top, area.Width(), area.Height()), ToQColor(colour));
}

void QtGridPainter::Line(int x1, int y1, int x2, int y2, GridColour colour) {
    // One pixel wide, the end point left out.
    QRect r;
    if (y1 == y2) {
        if (x1 == x2) return;
        // Going left keeps the start and leaves out the end: from x 10 to 4 fills 5 through 10, as
        // 4 to 10 fills 4 through 9.
        r = x2 > x1 ? QRect(x1, y1, x2 - x1, 1) : QRect(x2 + 1, y1, x1 - x2, 1);
    } else if (x1 == x2) {
        r = y2 > y1 ? QRect(x1, y1, 1, y2 - y1) : QRect(x1, y2 + 1, 1, y1 - y2);
    } else {
        // Diagonal lines are not drawn.
        return;
    }
    painter_.fillRect(r, ToQColor(colour));
}

void QtGridPainter::Frame(const GridRect& area) {
    if (area.IsEmpty()) return;
    const QColor black(0, 0, 0);
    const int w = area.Width(), h = area.Height();
    // Each edge lies inside the area, so the bottom and right lines sit on bottom - 1 and right -
    // 1.
    painter_.fillRect(QRect(area.left, area.top, w, 1), black);
    painter_.fillRect(QRect(area.left, area.bottom - 1, w, 1), black);
    painter_.fillRect(QRect(area.left, area.top, 1, h), black);
    painter_.fillRect(QRect(area.right - 1, area.top, 1, h), black);
}

void QtGridPainter::Text(const std::string& text, const GridRect& area, unsigned format, GridColour colour,
                         const GridFontDesc& font) {
    if (text.empty() || area.right <= area.left) return;
    // The QFont is rebuilt only when the description differs from the last one, so a run of cells
    // in one font builds it once.
    if (!fontDesc_ || !(*fontDesc_ == font)) {
        font_ = GridQFont(font);
        fontDesc_ = font;
    }
    painter_.setFont(font_);
    painter_.setPen(ToQColor(colour));
    // A negative height is drawn as zero; the width was checked positive above.
    DrawText(painter_, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
             QRect(area.left, area.top, area.Width(), std::max(area.Height(), 0)), format);
}

void QtGridPainter::Image(const GridImageList& list, int index, int x, int y) {
    // Only a QtGridImageList is drawn from; any other list, or an index out of range, draws
    // nothing.
    const auto* images = dynamic_cast<const QtGridImageList*>(&list);
    if (!images || index < 0 || index >= images->Count()) return;
    painter_.drawImage(x, y, images->At(index));
}

void QtGridPainter::SetMapping(GridPoint origin, GridSize windowExtent, GridSize viewportExtent) {
    painter_.setWindow(origin.x, origin.y, windowExtent.cx, windowExtent.cy);
    // The window rectangle starting at origin is mapped onto a viewport at (0, 0), so the logical
    // origin lands at the device's top-left.
    painter_.setViewport(0, 0, viewportExtent.cx, viewportExtent.cy);
}

const QFontMetrics& QtGridMeasure::MetricsOf(const GridFontDesc& font) {
    if (!fontDesc_ || !(*fontDesc_ == font)) {
        metrics_.emplace(GridQFont(font));
        fontDesc_ = font;
    }
    return *metrics_;
}

GridSize QtGridMeasure::TextExtent(const GridFontDesc& font, const std::string& text) {
    const QFontMetrics& fm = MetricsOf(font);
    return {fm.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))), fm.height()};
}

GridTextMetrics QtGridMeasure::Metrics(const GridFontDesc& font) {
    const QFontMetrics& fm = MetricsOf(font);
    // A negative leading is reported as zero.
    return {fm.height(), std::max(0, fm.leading()), fm.averageCharWidth()};
}

int QtGridImageList::Add(const QImage& image) {
    // Each image is scaled to the list's size, aspect ratio ignored, and its index is the position
    // it was appended at.
    images_.push_back(image.scaled(size_));
    return Count() - 1;
}
