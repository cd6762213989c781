/*
 * Shows single-line text that it paints itself, in a colour of its own on an optional filled
 * background. The font is made at a stored height, and stored bits choose left, right or centred
 * text. A left-button release inside the label emits clicked. Each setter stores its value and
 * asks for a repaint.
 */
#include "controls/font_static.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/gui/gdi.h"

CFontStatic::CFontStatic(QWidget* parent) : QLabel(parent) {}
CFontStatic::CFontStatic(const QString& text, QWidget* parent) : QLabel(text, parent) {}

// Text and height are always stored. Colour, style bits and alignment change only when the colour
// differs from the current one.
void CFontStatic::SetTextStyle(const QString& text, int fontHeight, std::uint32_t colour, unsigned bits) {
    stored_ = text;
    height_ = fontHeight;
    if (colour == colour_) return;  // the new height shows at the next paint
    colour_ = colour;
    if (bits & 0x01) styleFlags_[0] = 0;
    if (bits & 0x02) styleFlags_[1] = 1;
    if (bits & 0x04) styleFlags_[2] = 1;
    if (bits & 0x08) styleFlags_[3] = 1;
    if (bits & 0x10) styleFlags_[4] = 1;
    centre_ = left_ = right_ = 0;
    // Centre wins over right, and right over left. With none of these bits, all three flags are
    // cleared and TextFlags centres the text.
    if (bits & 0x20) centre_ = 1;
    else if (bits & 0x80) right_ = 1;
    else if (bits & 0x40) left_ = 1;
    update();
}

void CFontStatic::SetText(const QString& text) {
    // Sets the label's own text as well, which is what paintEvent draws.
    stored_ = text;
    setText(text);
    update();
}

void CFontStatic::SetTextColor(std::uint32_t colour) {
    colour_ = colour;
    update();
}

void CFontStatic::SetBkColor(std::uint32_t colour) {
    background_ = colour;
    // Once a background colour is set, the fill stays on.
    filled_ = true;
    update();
}

void CFontStatic::SetFontSize(int height) {
    height_ = height;
    update();
}

unsigned CFontStatic::TextFlags() const {
    const unsigned base = TextFlag::NoClip | TextFlag::SingleLine | TextFlag::VCenter;
    // Left is checked before right; with neither flag the text is centred.
    if (left_) return base | TextFlag::Left;
    if (right_) return base | TextFlag::Right;
    return base | TextFlag::Center;
}

void CFontStatic::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (filled_) p.fillRect(rect(), ToQColor(background_));
    p.setPen(ToQColor(colour_));
    // A font of this height always exists here (the face falls back), so there is nothing to report.
    p.setFont(MakeFont(QStringLiteral("Arial"), height_, 400));
    DrawText(p, text(), rect(), TextFlags());
}

void CFontStatic::mouseReleaseEvent(QMouseEvent* e) {
    // The click fires only on a release inside the label, and the base handler runs either way.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
    QLabel::mouseReleaseEvent(e);
}
