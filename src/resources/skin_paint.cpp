#include "resources/skin_paint.h"

#include <QLinearGradient>
#include <QPainterPath>

#include "platform/gui/gdi.h"

namespace skin {

QImage Canvas(int w, int h, const QColor& fill) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

void Panel(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom, const QColor& edge,
           qreal radius) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    p.fillPath(path, g);
    p.setPen(QPen(edge, 1));
    p.drawPath(path);
}

void Label(QPainter& p, const QRect& r, const QString& text, const QColor& colour, int cellHeight, int weight) {
    p.setPen(colour);
    p.setFont(MakeFont(QStringLiteral("Arial"), cellHeight, weight));
    p.drawText(r, Qt::AlignCenter, text);
}

}  // namespace skin
