#pragma once
// Small drawing helpers shared by the skin files.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

namespace skin {
// The theme.
inline const QColor Base(30, 33, 40);
inline const QColor Raised(48, 53, 64);
inline const QColor Edge(78, 86, 102);
inline const QColor Text(222, 226, 234);
inline const QColor Muted(140, 148, 162);
inline const QColor Accent(0, 170, 246);
inline const QColor Key(255, 0, 255);

// An opaque image filled with the key colour (or with fill when given).
QImage Canvas(int w, int h, const QColor& fill = Key);
// A rounded panel with a soft vertical gradient and a one-pixel edge.
void Panel(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom, const QColor& edge,
           qreal radius);
void Label(QPainter& p, const QRect& r, const QString& text, const QColor& colour, int cellHeight,
           int weight = 700);

// The states a skinned button is drawn in.
enum class Look { Normal, Hover, Pressed, Checked, Disabled };
QColor FaceOf(Look look);
// A rounded button with a caption.
QImage TextButton(int w, int h, const QString& text, Look look, int cellHeight = 14);
}  // namespace skin
