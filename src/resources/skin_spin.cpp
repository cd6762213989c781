// The step buttons of read-only delay edits: one face per zone (0 the edit without the focus,
// 1 the left arrow lit, 2 both arrows plain, 3 the right arrow lit). 804..807 sit over the output
// editor's delay edits, 800..803 over the level-and-delay dialog's smaller ones.
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "platform/gui/resources.h"
#include "resources/skin.h"
#include "resources/skin_paint.h"

namespace {
void Arrow(QPainter& p, QPointF centre, qreal size, int direction, const QColor& colour) {
    QPainterPath path;
    path.moveTo(centre.x() + direction * size * 0.6, centre.y());
    path.lineTo(centre.x() - direction * size * 0.5, centre.y() - size * 0.7);
    path.lineTo(centre.x() - direction * size * 0.5, centre.y() + size * 0.7);
    path.closeSubpath();
    p.fillPath(path, colour);
}

QImage StepFace(int w, int h, int zone) {
    QImage image = skin::Canvas(w, h, skin::Base);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor edge = zone == 0 ? skin::Edge : skin::Accent;
    skin::Panel(p, QRectF(0.5, 0.5, w - 1, h - 1), zone == 0 ? QColor(36, 40, 49) : skin::Raised,
                QColor(24, 26, 32), edge, 3);
    const qreal d = w / 5.5;
    const qreal size = h * 0.22;
    const QColor plain = zone == 0 ? QColor(70, 76, 90) : skin::Muted;
    if (zone == 1) p.fillRect(QRectF(1, 1, d - 1, h - 2), QColor(0, 170, 246, 70));
    if (zone == 3) p.fillRect(QRectF(w - d, 1, d - 1, h - 2), QColor(0, 170, 246, 70));
    Arrow(p, QPointF(d / 2 + 1, h / 2.0 - 2), size, -1, zone == 1 ? skin::Accent : plain);
    Arrow(p, QPointF(w - d / 2 - 1, h / 2.0 - 2), size, +1, zone == 3 ? skin::Accent : plain);
    // The caption sits 5 px above the bottom edge; a thin rule under it marks the step button.
    p.setPen(QPen(zone == 0 ? QColor(52, 58, 70) : QColor(0, 120, 180), 1));
    p.drawLine(QPointF(d + 2, h - 3.5), QPointF(w - d - 2, h - 3.5));
    return image;
}
}  // namespace

void InstallSpinSkin() {
    for (int zone = 0; zone < 4; ++zone) {
        RegisterBitmapPainter(SkinId::StepButtonFirst + zone, [=] { return StepFace(64, 20, zone); });
        RegisterBitmapPainter(SkinId::SmallStepButtonFirst + zone, [=] { return StepFace(56, 18, zone); });
    }
}
