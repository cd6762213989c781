// The input-source panel's art: the strip behind the buttons (PNG 654) and the PNG buttons of each
// source, with sockets drawn for the AUX buttons, in English and Chinese; normal, hover and pressed
// (the checked look).
#include <QImage>
#include <QPainter>

#include <algorithm>

#include "platform/gui/resources.h"
#include "resources/skin_paint.h"

namespace {

constexpr int PanelWidth = 860, PanelHeight = 175;

QImage PanelStrip()
{
    QImage image(PanelWidth, PanelHeight, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    skin::Panel(p, QRectF(0.5, 0.5, PanelWidth - 1, PanelHeight - 1), QColor(34, 38, 46, 230), QColor(22, 24, 30, 230),
                skin::Edge, 10);
    p.setPen(QPen(QColor(0, 170, 246, 90), 2));
    p.drawLine(QPointF(16, PanelHeight - 14), QPointF(PanelWidth - 16, PanelHeight - 14));
    return image;
}

// A source button: a rounded face with `sockets` round sockets (0: none) and a caption; state 0
// normal, 1 hover, 2 pressed (checked).
QImage SourceButton(QSize size, const QString& text, int sockets, int state)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor face = state == 2 ? QColor(0, 110, 170) : state == 1 ? skin::Raised.lighter(125) : skin::Raised;
    const QColor edge = state == 0 ? skin::Edge : skin::Accent;
    skin::Panel(p, QRectF(1.5, 1.5, size.width() - 3, size.height() - 3), face, face.darker(135), edge, 8);
    const int h = size.height();
    if (sockets > 0) {
        const qreal d = std::min<qreal>(22, (size.width() - 16.0) / sockets - 6);
        const qreal gap = (size.width() - sockets * d) / (sockets + 1);
        for (int k = 0; k < sockets; ++k) {
            const QRectF r(gap + k * (d + gap), h * 0.22, d, d);
            p.setPen(QPen(QColor(16, 18, 22), 1.5));
            p.setBrush(k % 2 ? QColor(200, 40, 40) : QColor(226, 230, 238));
            p.drawEllipse(r);
            p.setBrush(QColor(30, 30, 34));
            p.drawEllipse(r.adjusted(d * 0.35, d * 0.35, -d * 0.35, -d * 0.35));
        }
    }
    const QRect caption = sockets > 0 ? QRect(0, h / 2 + 4, size.width(), h / 2 - 8) : QRect(0, 0, size.width(), h);
    skin::Label(p, caption, text, state == 2 ? QColor(255, 255, 255) : skin::Text, h < 40 ? 12 : 14);
    return image;
}

struct Art {
    int en;   // first of three English ids
    int cn;   // first of three Chinese ids (0: none)
    QSize size;
    const char* textEn;
    const char* textCn;
    int sockets;
};

const Art Buttons[] = {
    {673, 4448, {100, 90}, "S/PDIF", "数字", 0},
    {676, 4451, {160, 100}, "Hi.Level", "高电平", 0},
    {688, 4454, {100, 90}, "Phone", "蓝牙", 0},
    {655, 4430, {100, 90}, "AUX1", "AUX1", 2},
    {658, 4433, {100, 90}, "AUX2", "AUX2", 2},
    {661, 4436, {100, 90}, "AUX3", "AUX3", 2},
    {667, 4439, {200, 90}, "AUX 4CH", "AUX 4CH", 4},
    {700, 4442, {100, 90}, "AUX 2CH", "AUX 2CH", 2},
    {703, 0, {100, 28}, "AUX3", "", 0},
    {670, 4445, {300, 90}, "AUX 6CH", "AUX 6CH", 6},
    {710, 0, {100, 28}, "AUX2", "", 0},
};

}  // namespace

void InstallInputPanelSkin()
{
    RegisterPngPainter(654, [=] { return PanelStrip(); });
    for (const Art& a : Buttons)
        for (int state = 0; state < 3; ++state) {
            RegisterPngPainter(a.en + state, [=] { return SourceButton(a.size, QString::fromUtf8(a.textEn), a.sockets, state); });
            if (a.cn) RegisterPngPainter(a.cn + state, [=] { return SourceButton(a.size, QString::fromUtf8(a.textCn), a.sockets, state); });
        }
}
