/*
 * Splits a small widget into left, centre and right zones and shows one of four bitmap ids for the
 * zone under the pointer. While the button is held, it steps the linked CNumSpin down from the
 * left zone and up from the right. A press never steps by itself: it deactivates the button and
 * queues OnSpinButtonPress on a parent CNumEdit. Each move while active arms a hover timer, and
 * when that timer fires it starts the repeat timer only if the button is still pressed. Each
 * repeat tick calls Step.
 */
#include "controls/spin_btn.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "controls/num_edit.h"
#include "controls/num_spin.h"
#include "platform/gui/resources.h"

CSpinBtn::Zones CSpinBtn::ZonesFor(int width, int height) {
    // Example: width 55 gives d = 10, so left is 0..10, centre 10..45 and right 45..55.
    const double d = width / 5.5;
    const int leftEdge = static_cast<int>(d);
    const int rightEdge = static_cast<int>(width - d);
    return {{0, 0, leftEdge, height}, {leftEdge, 0, rightEdge, height}, {rightEdge, 0, width, height}};
}

CSpinBtn::CSpinBtn(QWidget* parent) : QWidget(parent), timers_([this](unsigned id) { OnTimer(id); }) {
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    zones_ = ZonesFor(width(), height());
}

void CSpinBtn::SetButtonStyle(unsigned style) {
    // 0x100 gives 0, 0x200 gives 2, and 0 or 0x300 gives 1.
    switch (style & 0x300) {
    case 0x100: alignment_ = 0; break;
    case 0x200: alignment_ = 2; break;
    default: alignment_ = 1; break;
    }
    // A non-zero checkMode_ makes paintEvent draw nothing.
    if ((style & 3) == 3) checkMode_ = 2;
    else if ((style & 9) == 9) checkMode_ = 4;
    else checkMode_ = 0;
    update();
}

void CSpinBtn::SetBitmaps(int zone0, int zone1, int zone2, int zone3) {
    // The index is the zone: 0 plain, 1 left, 2 centre, 3 right.
    bitmaps_ = {zone0, zone1, zone2, zone3};
    const QImage plain = LoadBitmapResource(zone0);
    if (!plain.isNull()) resize(plain.size());
    // Zones follow the size just taken from the plain bitmap; the constructor's zones used the
    // size at construction.
    zones_ = ZonesFor(width(), height());
    update();
}

void CSpinBtn::LinkSpin(int id, CNumSpin* spin) {
    linkedId_ = id;
    spin_ = spin;
    linked_ = true;
}

void CSpinBtn::SetActive(bool on) {
    active_ = on;
    // Active shows the centre bitmap, and inactive shows the plain one.
    zone_ = on ? 2 : 0;
    update();
}

void CSpinBtn::SetText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    update();
}

int CSpinBtn::ZoneAt(QPoint p) const {
    if (zones_.centre.Contains(p.x(), p.y())) return 2;
    if (zones_.left.Contains(p.x(), p.y())) return 1;
    if (zones_.right.Contains(p.x(), p.y())) return 3;
    return 0;  // off the button (the press keeps the mouse): no step
}

int CSpinBtn::CurrentBitmap() const {
    if (!isEnabled()) return disabledBitmap_;
    // Masking with 3 keeps the index within the four ids.
    return bitmaps_[std::size_t(zone_ & 3)];
}

void CSpinBtn::paintEvent(QPaintEvent*) {
    if (checkMode_ != 0) return;
    QPainter p(this);
    const int id = CurrentBitmap();
    // The resource is loaded on every paint.
    const QImage image = id ? LoadBitmapResource(id) : QImage();
    if (image.isNull()) p.fillRect(rect(), ToQColor(SysColor::ButtonFace));
    else p.drawImage(rect(), image);
    p.setFont(font());
    if (!isEnabled()) {
        p.setPen(ToQColor(disabledTextColour_));
        DrawText(p, text_, rect(), TextFlag::Center | TextFlag::VCenter | TextFlag::SingleLine);
        return;
    }
    if (text_.isEmpty()) return;
    p.setPen(ToQColor(textColour_));
    // Shrinking the bottom by 5 pixels draws the enabled text 5 pixels higher than the disabled
    // text.
    DrawText(p, text_, rect().adjusted(0, 0, 0, -5), TextFlag::Center | TextFlag::VCenter | TextFlag::SingleLine);
}

void CSpinBtn::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    pressed_ = true;
    // The press is a click on the edit: the edit leaves the button inactive until it has the
    // focus again (a press alone never steps), then reports the click and takes the focus.
    SetActive(false);
    // QPointer lets the queued call see a null edit if the edit is destroyed before the call runs.
    QPointer<CNumEdit> edit = dynamic_cast<CNumEdit*>(parentWidget());
    if (edit) {
        QMetaObject::invokeMethod(
            edit,
            [edit] {
                if (edit) edit->OnSpinButtonPress();
            },
            Qt::QueuedConnection);
    }
    e->accept();
}

void CSpinBtn::mouseMoveEvent(QMouseEvent* e) {
    if (active_) {
        const int z = ZoneAt(e->position().toPoint());
        if (z != zone_) {
            zone_ = z;
            update();
        }
        // Each move arms the hover timer, so a repeat can start only after the pointer has moved
        // over an active button.
        timers_.SetTimer(HoverTimerId, HoverMs);
    } else if (zone_ != 0) {
        zone_ = 0;
        update();
    }
    e->accept();
}

void CSpinBtn::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    pressed_ = false;
    StopRepeat();
    e->accept();
}

void CSpinBtn::mouseDoubleClickEvent(QMouseEvent* e) {
    // A double click steps once at once in the current zone.
    if (e->button() == Qt::LeftButton) Step();
    e->accept();
}

void CSpinBtn::leaveEvent(QEvent* e) {
    pressed_ = false;
    StopRepeat();
    // Leaving drops back to the centre look if active, or the plain look if not.
    zone_ = active_ ? 2 : 0;
    update();
    QWidget::leaveEvent(e);
}

void CSpinBtn::wheelEvent(QWheelEvent* e) {
    e->accept();  // the wheel never steps a delay
}

void CSpinBtn::hideEvent(QHideEvent* e) {
    pressed_ = false;
    StopRepeat();
    QWidget::hideEvent(e);
}

void CSpinBtn::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange && !isEnabled()) {
        pressed_ = false;
        StopRepeat();
    }
    if (e->type() == QEvent::FontChange || e->type() == QEvent::EnabledChange) update();
    QWidget::changeEvent(e);
}

void CSpinBtn::StopRepeat() {
    timers_.KillTimer(RepeatTimerId);
    timers_.KillTimer(HoverTimerId);
}

void CSpinBtn::OnTimer(unsigned id) {
    if (id == HoverTimerId) {
        timers_.KillTimer(HoverTimerId);
        if (pressed_ && !timers_.IsActive(RepeatTimerId)) timers_.SetTimer(RepeatTimerId, RepeatMs);
        return;
    }
    if (id != RepeatTimerId) return;
    // A tick that arrives after release kills both timers instead of stepping.
    if (!pressed_) {
        StopRepeat();
        return;
    }
    Step();
}

void CSpinBtn::Step() {
    // Zones 0 and 2 never step.
    if (!active_ || !linked_ || !spin_) return;
    if (zone_ == 1) spin_->StepBy(-1);
    else if (zone_ == 3) spin_->StepBy(+1);
}
