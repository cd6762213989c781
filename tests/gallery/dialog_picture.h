#pragma once
// A dialog's picture with a plain title strip that shows its caption (the offscreen platform
// draws no window frame).
#include <QImage>
#include <QPainter>
#include <QWidget>

inline QImage DialogPicture(QWidget* dialog)
{
    const QImage body = dialog->grab().toImage();
    if (body.isNull()) return body;
    constexpr int Title = 24;
    QImage image(body.width(), body.height() + Title, QImage::Format_RGB32);
    image.fill(QColor(60, 66, 80));
    QPainter p(&image);
    p.drawImage(0, Title, body);
    p.setPen(Qt::white);
    p.drawText(QRect(8, 0, body.width() - 16, Title), Qt::AlignVCenter | Qt::AlignLeft, dialog->windowTitle());
    return image;
}

inline const char* LanguageTag(int language) { return language == 0 ? "en" : language == 1 ? "zh-CN" : "zh-TW"; }
