/*
 * Draws label text with no background of its own. Turning off auto-fill and setting the
 * translucent attribute leave the parent's painting visible. paintEvent draws the text in the
 * stored colour, using the flags that the static style chooses. SetText ignores repeats and counts
 * each text it passes on.
 */
#include "controls/transparent_static.h"

#include <QPainter>

#include "controls/static_text_flags.h"
#include "platform/gui/gdi.h"

CTransparentStatic::CTransparentStatic(QWidget* parent) : QLabel(parent) {
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    SetTextColor(0);
}

void CTransparentStatic::SetText(const QString& text) {
    if (text == stored_) return;
    stored_ = text;
    ++textSets_;
    setText(text);
}

void CTransparentStatic::SetTextColor(std::uint32_t colour) {
    colour_ = colour;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, ToQColor(colour));
    setPalette(p);
    update();
}

void CTransparentStatic::SetStaticStyle(unsigned style) {
    style_ = style;
    update();
}

unsigned CTransparentStatic::DrawFlags() const { return StaticTextFlags(style_); }

void CTransparentStatic::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    p.setPen(ToQColor(colour_));
    DrawStaticText(p, text(), rect(), DrawFlags());
}
