#pragma once
// Drawing helpers for controls that were laid out pixel by pixel: colour values with red in the
// low byte, rectangles whose right/bottom edge is exclusive (or inclusive where a caller says
// so), text flags, fonts given by cell height, colour-keyed bitmaps and an off-screen surface.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <QString>
#include <cstdint>

#include "platform/gui/sys_colors.h"

class QWidget;

// ---- colours: 0x00BBGGRR (values and the fixed system colours in sys_colors.h) ----
inline QColor ToQColor(std::uint32_t c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
inline std::uint32_t ToColorValue(const QColor& c) { return ColorValue(c.red(), c.green(), c.blue()); }

// ---- rectangles ----
// left/top inclusive, right/bottom exclusive unless a function says otherwise.
struct GdiRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    constexpr bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    QRect ToQRect() const { return QRect(left, top, Width(), Height()); }
    // For rectangles whose right/bottom pixel belongs to them (left + width - 1).
    QRect InclusiveToQRect() const { return QRect(QPoint(left, top), QPoint(right, bottom)); }
    static GdiRect FromQRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
    friend constexpr bool operator==(const GdiRect&, const GdiRect&) = default;
};

// ---- text ----
namespace TextFlag {
constexpr unsigned Left = 0x0, Center = 0x1, Right = 0x2, Top = 0x0, VCenter = 0x4, Bottom = 0x8;
constexpr unsigned WordBreak = 0x10, SingleLine = 0x20, NoClip = 0x100, CalcRect = 0x400;
constexpr unsigned NoPrefix = 0x800, EndEllipsis = 0x8000;
}  // namespace TextFlag

// Qt alignment and text flags for a set of TextFlag bits ('&' marks a mnemonic unless NoPrefix).
int TextFlagsToQt(unsigned flags);
// Draws text into rect by the flags and returns the rectangle the text takes; with CalcRect it
// only measures (the width stays, the height grows to fit, like the classic call).
QRect DrawText(QPainter& painter, const QString& text, const QRect& rect, unsigned flags);
// The text as shown: mnemonic '&' removed, "&&" shown as '&' (unchanged with NoPrefix).
QString StripMnemonic(const QString& text);

// ---- fonts ----
// cellHeight > 0: the full line height in pixels (ascent + descent); < 0: the em size in pixels.
// Arial maps to Liberation Sans (same metrics); weight 400 normal, 700 bold.
QFont MakeFont(const QString& face, int cellHeight, int weight = 400, bool italic = false);
QString FontFaceFor(const QString& face);

// ---- bitmaps ----
// The colour of the top-left pixel is the transparent key of a skin bitmap.
QRgb ColorKeyOf(const QImage& image);
// A copy with every pixel of the key colour fully transparent (ARGB32 premultiplied).
QImage ApplyColorKey(const QImage& image, QRgb key);
inline QImage ApplyColorKey(const QImage& image) { return ApplyColorKey(image, ColorKeyOf(image)); }
// The pixels that are not the key colour, as a region (for window shapes).
QRegion OpaqueRegion(const QImage& image, QRgb key);
// Shapes a window; an empty region removes the shape.
void SetWindowRegion(QWidget* window, const QRegion& region);

// ---- off-screen surface ----
// Draw into it, then copy it to a painter in one step (a flicker-free repaint). It keeps its
// buffer between uses and only reallocates when the size grows.
class OffscreenSurface {
public:
    QPainter& Begin(const QSize& size, const QColor& fill = QColor(0, 0, 0, 0));
    void End();  // finishes drawing; Image() is then complete
    const QImage& Image() const { return image_; }
    QSize Size() const { return size_; }
    // Copies the drawn area to target at pos (ends drawing first).
    void BlitTo(QPainter& target, const QPoint& pos = QPoint());

private:
    QImage image_;
    QSize size_;
    QPainter painter_;
};
