/*
 * Paints skin bitmaps from plain QPainter calls. Canvas makes an opaque RGB32 image filled with
 * one colour. Panel fills a rounded rectangle with a top-to-bottom gradient and then strokes its
 * edge over it. Label draws centred Arial text at a given cell height and weight. TextButton
 * builds a whole button from these helpers: a Base canvas, a panel whose face colour FaceOf picks
 * from the look, and a caption.
 */
#include "resources/skin_paint.h"

#include <QLinearGradient>
#include <QPainterPath>

#include "platform/gui/gdi.h"

namespace skin {

QImage Canvas(int w, int h, const QColor& fill) {
    // RGB32 has no alpha, so the corners outside a rounded panel keep this fill colour.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

void Panel(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom, const QColor& edge,
           qreal radius) {
    // The gradient runs from the top-left to the bottom-left corner, so the colour changes only
    // vertically.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    p.fillPath(path, g);
    // The edge is stroked after the fill so it stays on top of the gradient.
    p.setPen(QPen(edge, 1));
    p.drawPath(path);
}

void Label(QPainter& p, const QRect& r, const QString& text, const QColor& colour, int cellHeight, int weight) {
    p.setPen(colour);
    p.setFont(MakeFont(QStringLiteral("Arial"), cellHeight, weight));
    p.drawText(r, Qt::AlignCenter, text);
}

QColor FaceOf(Look look) {
    switch (look) {
    case Look::Hover: return Raised.lighter(125);
    case Look::Pressed: return Base.lighter(110);
    case Look::Checked: return QColor(0, 110, 170);
    case Look::Disabled: return QColor(40, 43, 50);
    default: return Raised;
    }
}

QImage TextButton(int w, int h, const QString& text, Look look, int cellHeight) {
    QImage image = Canvas(w, h, Base);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor edge = look == Look::Hover ? Accent : Edge;
    // The half-pixel inset puts the one-pixel antialiased edge on whole pixels. The bottom of the
    // gradient is the face darkened by 30%.
    Panel(p, QRectF(0.5, 0.5, w - 1, h - 1), FaceOf(look), FaceOf(look).darker(130), edge, 4);
    Label(p, QRect(0, 0, w, h), text, look == Look::Disabled ? Muted.darker(130) : Text, cellHeight);
    return image;
}

}  // namespace skin
