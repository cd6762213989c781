/*
 * Draws the program icon into a transparent, premultiplied-ARGB image of any size by scaling one
 * fixed 256-unit design, so every size shares the same geometry. InstallAppIcons registers two
 * painters under the large and small icon ids, which produce the 256-pixel and 32-pixel versions.
 */
#include "resources/app_icon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "platform/gui/resources.h"
#include "resources/skin_paint.h"

QImage DrawAppIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Everything after this is in design units; e.g. size 32 gives a factor of 0.125, so the
    // 240-unit tile comes out 30 pixels wide.
    p.scale(size / 256.0, size / 256.0);  // drawn on a 256 grid

    // The tile.
    QPainterPath tile;
    tile.addRoundedRect(QRectF(8, 8, 240, 240), 52, 52);
    QLinearGradient ground(0, 8, 0, 248);
    ground.setColorAt(0, QColor(52, 58, 72));
    ground.setColorAt(1, QColor(14, 16, 20));
    p.fillPath(tile, ground);
    p.setPen(QPen(QColor(96, 106, 126), 6));
    p.drawPath(tile);

    // The speaker: surround with an accent ring, the cone, the dust cap.
    const QPointF c(128, 128);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(10, 11, 14));
    p.drawEllipse(c, 92, 92);
    p.setPen(QPen(skin::Accent, 12));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 84, 84);
    QRadialGradient cone(c, 74, QPointF(110, 104));
    cone.setColorAt(0, QColor(92, 102, 122));
    cone.setColorAt(1, QColor(22, 24, 30));
    p.setPen(QPen(QColor(6, 7, 9), 4));
    p.setBrush(cone);
    p.drawEllipse(c, 72, 72);
    QRadialGradient cap(c, 30, QPointF(118, 116));
    cap.setColorAt(0, skin::Accent.lighter(160));
    cap.setColorAt(1, skin::Accent.darker(160));
    p.setPen(Qt::NoPen);
    p.setBrush(cap);
    p.drawEllipse(c, 28, 28);

    // A response curve across the front, at sizes where it reads.
    if (size >= 48) {
        // At 48 pixels the 22-unit glow pen is about 4 pixels wide (22 × 48 / 256 ≈ 4.1), while
        // the 32-pixel icon leaves the curve out.
        QPainterPath curve;
        curve.moveTo(30, 196);
        curve.cubicTo(80, 150, 110, 232, 150, 186);
        curve.cubicTo(180, 152, 200, 170, 226, 150);
        p.setBrush(Qt::NoBrush);
        // The same path is stroked twice: first with this wide, translucent pen, then with the
        // narrow, light pen on top, so the glow shows on both sides of the line.
        p.setPen(QPen(QColor(0, 170, 246, 90), 22, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(curve);
        p.setPen(QPen(QColor(190, 236, 255), 9, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(curve);
    }
    return image;
}

void InstallAppIcons() {
    // The large icon is drawn at scale 1 and the small one at 32 pixels.
    RegisterPngPainter(AppIconLarge, [=] { return DrawAppIcon(256); });
    RegisterPngPainter(AppIconSmall, [=] { return DrawAppIcon(32); });
}
