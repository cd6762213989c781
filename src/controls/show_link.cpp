/*
 * Draws a button's text in a colour that a window timer can alternate, unless the button style
 * hands painting to the platform style or to nothing. The timer callback flips phase_ and
 * repaints. CurrentTextColor derives the colour from blinking_ and phase_, and paintEvent uses it.
 * StartBlink and StopBlink arm and kill the timer and reset the phase.
 */
#include "controls/show_link.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

CShow_Link::CShow_Link(QWidget* parent)
    : QAbstractButton(parent), timers_([this](unsigned id) {
          // Ticks from any other timer id are ignored.
          if (id != BlinkTimerId) return;
          phase_ = phase_ ? 0 : 1;
          repaint();
      }) {}

void CShow_Link::SetButtonStyle(unsigned style) {
    if ((style & 3) == 3) mode_ = 2;
    else if ((style & 9) == 9) mode_ = 4;
    else mode_ = 0;
    update();
}

void CShow_Link::SetText(const QString& text) {
    setText(text);
    update();
}

void CShow_Link::StartBlink() {
    blinking_ = true;
    // The first tick after a start moves phase to 1, so the red colour appears one period after
    // StartBlink.
    phase_ = 0;
    timers_.SetTimer(BlinkTimerId, BlinkTimerMs);
}

void CShow_Link::StopBlink() {
    blinking_ = false;
    phase_ = 0;
    timers_.KillTimer(BlinkTimerId);
    repaint();
}

void CShow_Link::SetTextFont(const QFont* font) {
    font_ = font ? std::optional<QFont>(*font) : std::nullopt;
    update();
}

std::uint32_t CShow_Link::CurrentTextColor() const {
    if (!blinking_) return steadyColour_;
    return phase_ ? blinkB_ : blinkA_;
}

void CShow_Link::paintEvent(QPaintEvent*) {
    // Counted before the mode check, so paints in radio mode, which draw nothing, are counted too.
    ++paints_;
    QPainter p(this);
    if (mode_ == 4) return;
    if (mode_ == 2) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.text = text();
        option.state |= isChecked() ? QStyle::State_On : QStyle::State_Off;
        style()->drawControl(QStyle::CE_CheckBox, &option, &p, this);
        return;
    }
    p.fillRect(rect(), ToQColor(background_));
    p.setFont(font_ ? *font_ : font());
    p.setPen(ToQColor(CurrentTextColor()));
    // The text is centred in the area left after cutting 19 pixels off the right edge.
    DrawText(p, text(), rect().adjusted(0, 0, -19, 0), TextFlag::Center | TextFlag::VCenter | TextFlag::SingleLine);
}
