/*
 * A bitmap button that draws one of several bitmaps and text colours, picked from its enabled,
 * checked, hover and pressed state, and that can resize itself to the bitmap it shows. The mouse
 * handlers change hover_ and pressed_, then call SyncSize and update, so the next paint and size
 * follow the new look. For the button whose id is GestureButtonId, a left press starts a timer. A
 * double click that comes before the timer fires posts a double-click message and stops it;
 * otherwise OnTimer posts a left click to the parent recorded at the press. Right presses post a
 * message only for that button, or for ids 2819 to 2824 when the query set through
 * SetPresetDialogOpenQuery answers true.
 */
#include "controls/bit_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include "controls/hand_cursor.h"
#include "controls/mouse_keys.h"
#include "platform/gui/control_messages.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/gdi.h"
#include "platform/gui/messages.h"
#include "platform/gui/resources.h"

namespace {
// The static is shared by every button and stays empty until a query is installed; mousePressEvent
// checks that it is set before calling it.
std::function<bool()>& PresetDialogQuery() {
    static std::function<bool()> query;
    return query;
}
}  // namespace

void CBitButton::SetPresetDialogOpenQuery(std::function<bool()> query) { PresetDialogQuery() = std::move(query); }

CBitButton::CBitButton(QWidget* parent)
    : QAbstractButton(parent), hand_(LoadHandCursor()), timers_([this](unsigned id) { OnTimer(id); }) {
    setMouseTracking(true);
    setCursor(hand_);
    setFocusPolicy(Qt::TabFocus);
}

CBitButton::~CBitButton() = default;

void CBitButton::SetButtonStyle(unsigned style) {
    // Bits 0x100 and 0x200 pick align_ 0 or 2, and any other value, including both bits set
    // (0x300), gives 1. For example, style 0x203 gives align_ 2 and kind_ 2.
    switch (style & 0xF00) {
    case 0x100: align_ = 0; break;
    case 0x200: align_ = 2; break;
    default: align_ = 1; break;
    }
    // The test for 3 runs first, so a style with bits 0, 1 and 3 all set (0xB) gives kind_ 2, not
    // 4.
    if ((style & 3) == 3) kind_ = 2;
    else if ((style & 9) == 9) kind_ = 4;
    else kind_ = 0;
    update();
}

void CBitButton::SetBitmaps(unsigned normal, unsigned hover, unsigned pressed, unsigned checkedNormal,
                            unsigned checkedHover, unsigned checkedPressed) {
    normal_ = normal;
    hoverBmp_ = hover;
    pressedBmp_ = pressed;
    // A zero id makes the checked look reuse the matching unchecked bitmap, so a checked button
    // given no checked ids looks like an unchecked one.
    checkedNormal_ = checkedNormal ? checkedNormal : normal;
    checkedHover_ = checkedHover ? checkedHover : hover;
    checkedPressed_ = checkedPressed ? checkedPressed : pressed;
    SyncSize();
    update();
}

void CBitButton::SetCheckedBitmap(unsigned id) {
    checkedNormal_ = checkedHover_ = checkedPressed_ = id;
    SyncSize();
    update();
}

void CBitButton::SetDisabledBitmaps(unsigned unchecked, unsigned checked) {
    disabledUnchecked_ = unchecked;
    disabledChecked_ = checked;
    SyncSize();
    update();
}

// There is no update here, so new colours appear only at the next paint.
void CBitButton::SetTextColors(std::uint32_t normal, std::uint32_t hover, std::uint32_t pressed,
                               std::uint32_t checkedNormal, std::uint32_t checkedHover,
                               std::uint32_t checkedPressed) {
    normalColour_ = normal;
    hoverColour_ = hover;
    pressedColour_ = pressed;
    checkedNormalColour_ = checkedNormal;
    checkedHoverColour_ = checkedHover;
    checkedPressedColour_ = checkedPressed;
}

void CBitButton::SetCheck(bool check) {
    check_ = check;
    SyncSize();
    update();
}

void CBitButton::SetHandCursor(bool on) {
    handOn_ = on;
    setCursor(on ? hand_ : QCursor(Qt::ArrowCursor));
}

void CBitButton::ShowButton(bool show) {
    // Clearing hover before hiding means the button shows its normal look when it is shown again,
    // until the pointer moves over it.
    if (!show) hover_ = false;
    update();
    setVisible(show);
}

// Disabled wins over everything else. The pressed look needs hover as well, so a press dragged
// outside the button shows the normal look. At each step, check_ picks the checked variant.
CBitButton::Look CBitButton::CurrentLook() const {
    if (!isEnabled()) return {check_ ? disabledChecked_ : disabledUnchecked_, disabledColour_};
    if (hover_ && pressed_)
        return check_ ? Look{checkedPressed_, checkedPressedColour_} : Look{pressedBmp_, pressedColour_};
    if (hover_) return check_ ? Look{checkedHover_, checkedHoverColour_} : Look{hoverBmp_, hoverColour_};
    return check_ ? Look{checkedNormal_, checkedNormalColour_} : Look{normal_, normalColour_};
}

void CBitButton::SyncSize() {
    // The button takes the size of the bitmap it shows.
    if (kind_ != 0) return;
    // Only kind_ 0 buttons resize. A zero id or a bitmap that fails to load leaves the size as it
    // is.
    const unsigned id = CurrentLook().bitmap;
    if (id == 0) return;
    const QImage image = LoadBitmapResource(int(id));
    if (!image.isNull() && image.size() != size()) resize(image.size());
}

QSize CBitButton::sizeHint() const {
    const QImage image = LoadBitmapResource(int(CurrentLook().bitmap));
    // With no loadable bitmap, the hint falls back to 75x23.
    return image.isNull() ? QSize(75, 23) : image.size();
}

void CBitButton::paintEvent(QPaintEvent*) {
    // A kind_ 4 button paints nothing. A kind_ 2 button is drawn by the style as a check box with
    // its state taken from check_, and its bitmaps are ignored.
    if (kind_ == 4) return;
    QPainter p(this);
    if (kind_ == 2) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.text = text();
        option.state |= check_ ? QStyle::State_On : QStyle::State_Off;
        style()->drawControl(QStyle::CE_CheckBox, &option, &p, this);
        return;
    }
    const Look look = CurrentLook();
    const QImage image = look.bitmap ? LoadBitmapResource(int(look.bitmap)) : QImage();
    if (!image.isNull()) {
        // Loaded anew at every paint and stretched to the window, which normally has its size.
        p.drawImage(rect(), image);
    } else {
        // With no bitmap the face colour fills the button, and the caption is still drawn over it.
        p.fillRect(rect(), ToQColor(SysColor::ButtonFace));
    }
    const QString caption = text();
    QRect client = rect();
    if (!isEnabled()) {
        p.setFont(disabledFont_ ? *disabledFont_ : font());
        p.setPen(ToQColor(disabledColour_));
        // Only the left margin moves it: a greyed caption stands where the enabled one does, so a
        // button the size of its text keeps the text whole.
        client.adjust(disabledMargin_, 0, 0, 0);
        DrawText(p, caption, client, disabledFormat_ | TextFlag::VCenter | TextFlag::SingleLine);
        return;
    }
    if (caption.isEmpty()) return;
    p.setFont(font());
    p.setPen(ToQColor(look.textColour));
    if (multiLine_) {
        // A multi-line caption is always white, whatever the look's colour. Its height is measured
        // first, then the top moves down by half the spare room: a 40-pixel button with 20 pixels
        // of text starts the text at 10.
        p.setPen(Qt::white);
        const unsigned flags = unsigned(align_) | TextFlag::Center | TextFlag::VCenter;
        const QRect measured = DrawText(p, caption, rect(), flags | TextFlag::CalcRect);
        client.setTop(client.top() + (client.height() - measured.height()) / 2);
        DrawText(p, caption, client, flags);
    } else {
        DrawText(p, caption, client, TextFlag::Center | TextFlag::VCenter | TextFlag::SingleLine);
    }
}

void CBitButton::SetHover(bool hover) {
    // The early return stops moves inside the button from resizing and repainting it again and
    // again.
    if (hover == hover_) return;
    hover_ = hover;
    SyncSize();
    update();
}

void CBitButton::mouseMoveEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    // Hover is "the pointer is inside", also while the button holds the mouse.
    SetHover(rect().contains(at));
    // The parent is told only when the position has changed since the last notice.
    if (mouseNotify_ && lastNotified_ != at) {
        lastNotified_ = at;
        SendToParent(this, WM_CONTROL_MOUSE_MOVE, MouseKeyFlags(e), GetDlgCtrlID(this));
    }
    QAbstractButton::mouseMoveEvent(e);
}

void CBitButton::leaveEvent(QEvent* e) {
    SetHover(false);
    QAbstractButton::leaveEvent(e);
}

void CBitButton::mousePressEvent(QMouseEvent* e) {
    const int id = GetDlgCtrlID(this);
    if (e->button() == Qt::RightButton) {
        if (id == GestureButtonId) {
            PostToParent(this, WM_BITBUTTON_CLICK, GestureRightPress, 0);
        } else if (id >= 2819 && id <= 2824 && PresetDialogQuery() && PresetDialogQuery()()) {
            PostToParent(this, WM_BITBUTTON_RCLICK, GestureRightPress, id);
        }
        // Right presses never reach QAbstractButton, so they never push the button.
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    if (id == GestureButtonId) {
        // The parent is recorded now so that OnTimer posts the delayed click to it.
        timers_.SetTimer(ClickTimerId, ClickTimerMs);
        clickParent_ = parentWidget();
    }
    pressed_ = true;
    SyncSize();
    update();
    QAbstractButton::mousePressEvent(e);
}

void CBitButton::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && GetDlgCtrlID(this) == GestureButtonId) {
        PostToParent(this, WM_BITBUTTON_CLICK, GestureDoubleClick, 0);
        // Stopping the timer here means a double click never also posts a single left click.
        timers_.KillTimer(ClickTimerId);
    }
    // A double click pushes the button like a press but leaves the pressed look alone.
    if (e->button() == Qt::LeftButton) QAbstractButton::mousePressEvent(e);
}

void CBitButton::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        pressed_ = false;
        SyncSize();
        update();
    }
    QAbstractButton::mouseReleaseEvent(e);
}

void CBitButton::OnTimer(unsigned) {
    // Stopping the timer first makes it fire once for each press.
    timers_.KillTimer(ClickTimerId);
    if (clickParent_) PostMessage(TargetOf(clickParent_), WM_BITBUTTON_CLICK, GestureLeftClick, 0);
}
