/*
 * Shows one bitmap resource picked by PickBitmap from the stored ids and state. Each setter and
 * mouse handler changes state_ and calls Redraw, which loads the picked bitmap, records it in
 * shown_ and resizes the button to it. paintEvent loads shown_ again and stretches it over the
 * button. Holding the left button with auto-repeat on posts a numbered repeat message to the
 * parent every 80 ms until release or hide.
 */
#include "controls/state_button.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "controls/hand_cursor.h"
#include "controls/mouse_keys.h"
#include "platform/gui/control_messages.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/messages.h"
#include "platform/gui/resources.h"

// E.g. checked, hovered and pressed with checkedHover 0 yields 0 even when checkedPressed is set;
// pressed without hover falls through to the normal id, and a mark outranks hover.
std::uint32_t CStateButton::PickBitmap(const Ids& ids, const State& s) {
    if (s.disabled) return s.checked ? ids.disabledChecked : ids.disabledUnchecked;
    if (s.mark) return s.checked ? ids.markChecked : ids.markUnchecked;
    const std::uint32_t hover = s.checked ? ids.checkedHover : ids.hover;
    if (s.hover && s.pressed) return hover ? (s.checked ? ids.checkedPressed : ids.pressed) : 0;
    if (s.hover) return hover;
    return s.checked ? ids.checkedNormal : ids.normal;
}

CStateButton::CStateButton(QWidget* parent)
    : QAbstractButton(parent), hand_(LoadHandCursor()), timers_([this](unsigned id) { OnTimer(id); }) {
    setMouseTracking(true);
    setCursor(hand_);
    setAttribute(Qt::WA_NoSystemBackground);
}

void CStateButton::SetBitmaps(std::uint32_t checkedNormal, std::uint32_t checkedHover, std::uint32_t checkedPressed,
                              std::uint32_t normal, std::uint32_t hover, std::uint32_t pressed) {
    ids_.checkedNormal = checkedNormal;
    ids_.checkedHover = checkedHover;
    ids_.checkedPressed = checkedPressed;
    ids_.normal = normal;
    ids_.hover = hover;
    ids_.pressed = pressed;
    Redraw();
}

void CStateButton::SetCheck(bool check) {
    state_.checked = check;
    Redraw();
}

void CStateButton::SetDisabled(bool disabled) {
    state_.disabled = disabled;
    Redraw();
    // Redraw runs before setEnabled, so the disabled bitmap is already picked when the widget
    // stops taking input.
    setEnabled(!disabled);
}

// Takes effect at the next Redraw; nothing is redrawn here.
void CStateButton::SetDisabledBitmaps(std::uint32_t checked, std::uint32_t unchecked) {
    ids_.disabledChecked = checked;
    ids_.disabledUnchecked = unchecked;
}

void CStateButton::SetMarkBitmaps(std::uint32_t checked, std::uint32_t unchecked) {
    ids_.markChecked = checked;
    ids_.markUnchecked = unchecked;
    Redraw();
}

void CStateButton::SetMark(bool mark) {
    if (mark == state_.mark) return;
    state_.mark = mark;
    Redraw();
}

void CStateButton::SetClickSoundName(bool on, const QString& name) {
    soundOn_ = on;
    soundName_ = name;
}

void CStateButton::SetHandCursor(bool on) {
    handOn_ = on;
    setCursor(on ? hand_ : QCursor(Qt::ArrowCursor));
}

void CStateButton::SetTextColors(std::uint32_t text, std::uint32_t second, std::uint32_t hover) {
    textColour_ = text;
    secondTextColour_ = second;
    hoverTextColour_ = hover;
    Redraw();
}

void CStateButton::PlayClickSound() {
    if (!soundOn_) return;
    // With a sound name the sound would come from the program's resources, which hold none.
    if (soundName_.isEmpty()) QApplication::beep();
}

void CStateButton::Redraw() {
    const std::uint32_t id = PickBitmap(ids_, state_);
    // Zero leaves shown_ and the size as they were; update() still repaints with the old bitmap.
    if (id != 0) {
        const QImage image = LoadBitmapResource(int(id));
        // An id without a bitmap keeps the size and the picture.
        if (!image.isNull()) {
            shown_ = id;
            ++redraws_;
            if (image.size() != size()) resize(image.size());
        }
    }
    update();
    // The companion is repainted only when the button has a caption.
    if (!text().isEmpty() && companion_) companion_->update();
}

void CStateButton::paintEvent(QPaintEvent*) {
    if (shown_ == 0) return;
    const QImage image = LoadBitmapResource(int(shown_));
    if (image.isNull()) return;
    QPainter p(this);
    p.drawImage(rect(), image);
}

void CStateButton::mouseMoveEvent(QMouseEvent* e) {
    // Only the first move of a hover redraws, plays the sound and may notify; leaveEvent clears
    // hover so the next entry counts again.
    if (!state_.hover) {
        state_.hover = true;
        Redraw();
        if (hoverSound_) PlayClickSound();
        const QPoint at = e->position().toPoint();
        // lastNotified_ starts empty, so the first hover always notifies; entering again at the
        // very same point sends nothing.
        if (mouseNotify_ && lastNotified_ != at) {
            lastNotified_ = at;
            SendToParent(this, WM_CONTROL_MOUSE_MOVE, MouseKeyFlags(e), GetDlgCtrlID(this));
        }
    }
    QAbstractButton::mouseMoveEvent(e);
}

void CStateButton::leaveEvent(QEvent* e) {
    state_.hover = false;
    Redraw();
    QAbstractButton::leaveEvent(e);
}

void CStateButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        state_.pressed = true;
        if (repeat_) {
            repeatCount_ = 0;
            // The count restarts at 0 and each 80 ms tick raises it before posting, so the parent
            // sees 1, 2, 3 and so on.
            timers_.SetTimer(RepeatTimerId, RepeatMs);
        }
        Redraw();
    }
    QAbstractButton::mousePressEvent(e);
}

void CStateButton::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        state_.pressed = false;
        StopRepeat();
        Redraw();
    }
    QAbstractButton::mouseReleaseEvent(e);
}

void CStateButton::hideEvent(QHideEvent* e) {
    // A hide clears hover and press without a redraw, so shown_ keeps the last bitmap until the
    // next Redraw.
    state_.pressed = false;
    state_.hover = false;
    StopRepeat();
    QAbstractButton::hideEvent(e);
}

void CStateButton::StopRepeat() {
    // The count goes back to 0 only when a repeat timer was running to be killed.
    if (timers_.KillTimer(RepeatTimerId)) repeatCount_ = 0;
}

void CStateButton::OnTimer(unsigned id) {
    if (id != RepeatTimerId) return;
    ++repeatCount_;
    PostToParent(this, WM_STATE_BUTTON_REPEAT, GetDlgCtrlID(this), repeatCount_);
}
