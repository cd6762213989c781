// Slider, combo-button and graph art, and the hand cursor.
#include <QBitmap>
#include <QCursor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

#include "platform/gui/resources.h"
#include "resources/skin.h"
#include "resources/skin_paint.h"

namespace {
// The gain fader's track: a scale on the left, the groove at x = 45. Keyed (no anti-aliasing, so
// no edge pixel blends with the key).
QImage Track(bool lit) {
    constexpr int W = 60, H = 230;
    QImage image = skin::Canvas(W, H);
    QPainter p(&image);
    p.setPen(skin::Muted);
    for (int i = 0; i <= 10; ++i) {
        const int y = 17 + i * (H - 34) / 10;
        p.drawLine(i % 5 == 0 ? 18 : 24, y, 30, y);
    }
    const QColor groove = lit ? skin::Accent : QColor(18, 20, 24);
    p.fillRect(QRect(42, 10, 7, H - 20), skin::Edge);
    p.fillRect(QRect(43, 11, 5, H - 22), groove);
    return image;
}

QImage Thumb(bool lit) {
    constexpr int W = 24, H = 14;
    QImage image = skin::Canvas(W, H);
    QPainter p(&image);
    p.fillRect(QRect(1, 0, W - 2, H), lit ? skin::Accent.darker(110) : QColor(170, 176, 188));
    p.fillRect(QRect(0, 1, W, H - 2), lit ? skin::Accent.darker(110) : QColor(170, 176, 188));
    p.fillRect(QRect(2, 2, W - 4, 4), lit ? skin::Accent.lighter(140) : QColor(214, 218, 226));
    p.fillRect(QRect(2, H / 2, W - 4, 1), lit ? QColor(255, 255, 255) : QColor(40, 44, 52));
    return image;
}

QImage Combo(int w, int h, bool hover) {
    QImage image = skin::Canvas(w, h, skin::Base);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    skin::Panel(p, QRectF(0.5, 0.5, w - 1, h - 1), hover ? skin::Raised.lighter(125) : skin::Raised,
                skin::Base, hover ? skin::Accent : skin::Edge, 4);
    // The drop arrow on the right.
    QPainterPath arrow;
    const qreal cx = w - 12, cy = h / 2.0;
    arrow.moveTo(cx - 4, cy - 2);
    arrow.lineTo(cx + 4, cy - 2);
    arrow.lineTo(cx, cy + 3);
    arrow.closeSubpath();
    p.fillPath(arrow, hover ? skin::Accent : skin::Muted);
    p.setPen(skin::Edge);
    p.drawLine(QPointF(w - 23.5, 4), QPointF(w - 23.5, h - 4));
    return image;
}

// The watermark the output graph copies into its plot before the grid and the curves: the plot's
// own fill with the model name in a shade just above it. Nothing in it may look like a curve or
// stand out as a block, since the graph copies it opaque over the plot.
const QColor OutputPlotFill(41, 44, 51);

QImage GraphPicture() {
    constexpr int W = 565, H = 74;
    QImage image = skin::Canvas(W, H, OutputPlotFill);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(40);
    font.setWeight(QFont::Black);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    p.setFont(font);
    p.setPen(QColor(50, 54, 63));
    // The graph copies the picture at x 258 of a plot that ends near x 556: the name sits in the
    // part that shows.
    p.drawText(QRect(0, 0, 298, H), Qt::AlignCenter, QStringLiteral("VOXA218K"));
    return image;
}

QCursor HandCursor() {
    // A pointing hand of our own, hot spot at the fingertip (5, 0).
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath hand;
    hand.addRoundedRect(QRectF(3.5, 0.5, 4, 13), 2, 2);       // index finger
    hand.addRoundedRect(QRectF(7.5, 6.5, 4, 8), 2, 2);
    hand.addRoundedRect(QRectF(11.5, 7.5, 4, 8), 2, 2);
    hand.addRoundedRect(QRectF(15.5, 8.5, 3.5, 7), 1.75, 1.75);
    hand.addRoundedRect(QRectF(3.5, 11.5, 15.5, 9), 4, 4);    // palm
    hand.addRoundedRect(QRectF(0.5, 9.5, 4.5, 7), 2, 2);      // thumb
    hand.setFillRule(Qt::WindingFill);
    p.fillPath(hand.simplified(), Qt::white);
    p.setPen(QPen(Qt::black, 1));
    p.drawPath(hand.simplified());
    p.end();
    return QCursor(QPixmap::fromImage(image), 5, 0);
}
}  // namespace

void InstallControlSkin() {
    RegisterBitmapPainter(SkinId::GainTrack, [=] { return Track(false); });
    RegisterBitmapPainter(SkinId::GainTrackActive, [=] { return Track(true); });
    RegisterBitmapPainter(SkinId::GainThumb, [=] { return Thumb(false); });
    RegisterBitmapPainter(SkinId::GainThumbActive, [=] { return Thumb(true); });
    // The main window's two source lists sit 163 and 86 pixels apart.
    RegisterBitmapPainter(SkinId::ComboNormal, [=] { return Combo(80, 24, false); });
    RegisterBitmapPainter(SkinId::ComboHover, [=] { return Combo(80, 24, true); });
    RegisterBitmapPainter(SkinId::UnitComboNormal, [=] { return Combo(80, 24, false); });
    RegisterBitmapPainter(SkinId::UnitComboHover, [=] { return Combo(80, 24, true); });
    RegisterBitmapPainter(SkinId::GraphPicture, [=] { return GraphPicture(); });
    RegisterCursorResource(SkinId::HandCursor, HandCursor());
}
