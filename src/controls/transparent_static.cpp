#include "controls/transparent_static.h"

#include <QPainter>

#include "controls/hand_cursor.h"
#include "platform/gui/gdi.h"
#include "platform/gui/resources.h"

CTransparentStatic::CTransparentStatic(QWidget* parent) : QLabel(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    SetTextColor(0);
}

void CTransparentStatic::SetText(const QString& text) {
    if (text == stored_) return;
    stored_ = text;
    setText(text);
}

void CTransparentStatic::SetTextColor(std::uint32_t colour) {
    colour_ = colour;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, ToQColor(colour));
    setPalette(p);
    update();
}

void CEtchedGroupBox::SetText(const QString& text, bool redraw) {
    setTitle(text);
    if (redraw) update();
}

CStateButton::CStateButton(QWidget* parent) : QAbstractButton(parent) { setCursor(LoadHandCursor()); }

void CStateButton::SetColors(std::uint32_t normal, std::uint32_t hover, std::uint32_t pressed,
                             std::uint32_t checkedNormal, std::uint32_t checkedHover, std::uint32_t checkedPressed) {
    ids_ = {normal, hover, pressed, checkedNormal, checkedHover, checkedPressed};
    const QImage image = LoadBitmapResource(int(CurrentBitmap()));
    if (!image.isNull()) resize(image.size());
    update();
}

unsigned CStateButton::CurrentBitmap() const {
    const int state = isDown() && hover_ ? 2 : hover_ ? 1 : 0;
    const unsigned checkedId = ids_[std::size_t(3 + state)];
    return check_ && checkedId ? checkedId : ids_[std::size_t(state)];
}

void CStateButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QImage image = LoadBitmapResource(int(CurrentBitmap()));
    if (image.isNull()) p.fillRect(rect(), ToQColor(SysColor::ButtonFace));
    else p.drawImage(rect(), image);
}

void CStateButton::enterEvent(QEnterEvent* e) {
    hover_ = true;
    update();
    QAbstractButton::enterEvent(e);
}

void CStateButton::leaveEvent(QEvent* e) {
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(e);
}

CShow_Link::CShow_Link(QWidget* parent)
    : QAbstractButton(parent), timers_([this](unsigned) { lit_ = !lit_; update(); }) {}

void CShow_Link::SetText(const QString& text) {
    setText(text);
    update();
}

void CShow_Link::StartBlink() { timers_.SetTimer(BlinkTimerId, BlinkTimerMs); }

void CShow_Link::StopBlink() {
    timers_.KillTimer(BlinkTimerId);
    lit_ = true;
    update();
}

void CShow_Link::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(lit_ ? QColor(255, 255, 255) : QColor(120, 120, 130));
    p.setFont(MakeFont(QStringLiteral("Arial"), 16, 700));
    DrawText(p, text(), rect(), TextFlag::Center | TextFlag::VCenter | TextFlag::SingleLine);
}
