/*
 * Draws one centred line of link-state text and blinks it: the WindowTimers callback flips lit_
 * and repaints, and paintEvent draws nothing while lit_ is false.
 */
#include "shell/link_status_text.h"

#include <QPainter>

#include "platform/gui/gdi.h"

LinkStatusText::LinkStatusText(QWidget* parent)
    : QWidget(parent), timers_([this](unsigned) {
          lit_ = !lit_;
          update();
      }) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LinkStatusText::SetText(const QString& text) {
    text_ = text;
    update();
}

void LinkStatusText::SetBlink(bool on) {
    blink_ = on;
    // Starting or stopping the blink always leaves the text shown, so stopping in a hidden phase
    // cannot leave it hidden.
    lit_ = true;
    if (on) timers_.SetTimer(BlinkTimer, BlinkMs);
    else timers_.KillTimer(BlinkTimer);
    update();
}

void LinkStatusText::paintEvent(QPaintEvent*) {
    if (!lit_) return;
    QPainter p(this);
    p.setFont(MakeFont(QStringLiteral("Arial"), 16, 700));
    p.setPen(blink_ ? QColor(255, 120, 90) : QColor(90, 220, 140));
    p.drawText(rect(), Qt::AlignCenter, text_);
}
