/*
 * Implements the PNG-skinned button and a radio button with a settable caption colour. CBtnPng
 * holds image slots for plain, checked and second-language pictures. It picks a slot from enabled,
 * checked, hover and pressed state plus the shared LanguageFlag, and falls back to an earlier
 * loaded slot when one is missing. Hover is reported through a 1 ms timer after mouse moves, and
 * is mirrored to up to two partner buttons while this one is unchecked. Clicks go through
 * QAbstractButton as usual.
 */
#include "controls/btn_png.h"

#include <QMouseEvent>
#include <QPainter>

#include "controls/hand_cursor.h"
#include "controls/mouse_keys.h"
#include "model/shared_state.h"
#include "platform/gui/control_messages.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/gdi.h"
#include "platform/gui/messages.h"
#include "platform/gui/resources.h"

bool PngResourceImage::Load(int id) {
    // A failed load leaves the image null, so IsLoaded is false and PictureFor skips the slot.
    image_ = LoadPngResource(id);
    return !image_.isNull();
}

CBtnPng::CBtnPng(QWidget* parent)
    : QAbstractButton(parent), hand_(LoadHandCursor()), timers_([this](unsigned) { OnHoverReport(); }) {
    setMouseTracking(true);
    setCursor(hand_);
    setFocusPolicy(Qt::TabFocus);
}

CBtnPng::~CBtnPng() = default;

void CBtnPng::SetButtonStyle(unsigned style) {
    // The masks are tested in order, so a style with both patterns (such as 0xB) becomes kind 2;
    // kind 4 paints nothing.
    if ((style & 3) == 3) kind_ = 2;
    else if ((style & 9) == 9) kind_ = 4;
    else kind_ = 0;
}

void CBtnPng::SetPngImages(int normal, int hover, int pressed) {
    images_[Normal].Load(normal);
    images_[Hover].Load(hover);
    images_[Pressed].Load(pressed);
    // The normal image sets the size; without it, the first image that loaded.
    const QImage* sizer = nullptr;
    for (Slot s : {Normal, Hover, Pressed})
        if (!sizer && images_[s].IsLoaded()) sizer = &images_[s].Image();
    imageWidth_ = sizer ? sizer->width() : 0;
    imageHeight_ = sizer ? sizer->height() : 0;
    // With no image loaded the button becomes 0x0; raise stacks it above its sibling widgets.
    resize(imageWidth_, imageHeight_);
    raise();
    update();
}

void CBtnPng::SetCheckedPngImages(int normal, int hover, int pressed) {
    images_[CheckedNormal].Load(normal);
    images_[CheckedHover].Load(hover);
    images_[CheckedPressed].Load(pressed);
    update();
}

void CBtnPng::SetChinesePngImages(int normal, int hover, int pressed, int checkedNormal, int checkedHover,
                                  int checkedPressed) {
    images_[CnNormal].Load(normal);
    images_[CnHover].Load(hover);
    images_[CnPressed].Load(pressed);
    images_[CnCheckedNormal].Load(checkedNormal);
    images_[CnCheckedHover].Load(checkedHover);
    images_[CnCheckedPressed].Load(checkedPressed);
    // From here on CurrentSlot switches to these slots whenever LanguageFlag is non-zero.
    chineseSet_ = true;
    update();
}

void CBtnPng::SetCheck(bool check) {
    if (check == check_) return;
    check_ = check;
    // Unchecking clears the partners' hover, which they may have taken from this button's
    // mirroring.
    if (!check) {
        for (auto& partner : partners_)
            if (partner) partner->SetHoverFlag(false);
    }
    update();
}

void CBtnPng::SetPartnerButtons(CBtnPng* first, CBtnPng* second) {
    partners_[0] = first;
    partners_[1] = second;
}

void CBtnPng::ShowButton(bool show) {
    // Hiding forgets the partners and clears hover and pressed. A button shown again starts in its
    // normal look and mirrors to no one until SetPartnerButtons is called again.
    if (!show) {
        partners_[0] = nullptr;
        partners_[1] = nullptr;
        hover_ = false;
        pressed_ = false;
    }
    update();
    setVisible(show);
}

void CBtnPng::SetHandCursor(bool on) { setCursor(on ? hand_ : QCursor(Qt::ArrowCursor)); }

void CBtnPng::SetHoverFlag(bool hover) {
    if (hover == hover_) return;
    hover_ = hover;
    update();
}

CBtnPng::Slot CBtnPng::CurrentSlot() const {
    if (!isEnabled()) return check_ ? DisabledChecked : DisabledUnchecked;
    Slot s;
    if (hover_ && pressed_) s = check_ ? CheckedPressed : Pressed;
    else if (hover_) s = check_ ? CheckedHover : Hover;
    else s = check_ ? CheckedNormal : Normal;
    // Each second-language slot sits at the same offset from its plain slot, so adding CnNormal -
    // Normal maps one onto the other; disabled slots are never shifted.
    if (chineseSet_ && LanguageFlag.load() != 0) s = Slot(s + (CnNormal - Normal));
    return s;
}

const QImage* CBtnPng::PictureFor(Slot slot) const {
    // A picture never given shows what was composed just before it: the nearest earlier slot
    // that has an image, in the order the pictures are composed.
    for (int s = slot; s >= 0; --s) {
        if (images_[std::size_t(s)].IsLoaded()) return &images_[std::size_t(s)].Image();
        // Without a second-language set the walk stops at CnNormal instead of going on to lower
        // slots.
        if (s == CnNormal && !chineseSet_) break;
    }
    return nullptr;
}

void CBtnPng::paintEvent(QPaintEvent*) {
    if (kind_ == 4) return;
    ++paints_;
    QPainter p(this);
    const Slot slot = CurrentSlot();
    const QImage* picture = PictureFor(slot);
    if (!picture) return;
    // The picture is scaled into the size taken in SetPngImages, or into the widget when that size
    // is zero.
    const QRect target(0, 0, imageWidth_ ? imageWidth_ : width(), imageHeight_ ? imageHeight_ : height());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (slot == DisabledChecked || slot == DisabledUnchecked) {
        // No panel disables these buttons; a disabled one shows its normal picture faded.
        const QImage* base = PictureFor(slot == DisabledChecked ? CheckedNormal : Normal);
        if (base) {
            p.setOpacity(0.4);
            p.drawImage(target, *base);
        }
        return;
    }
    // The parent's background is painted beneath (the button is not opaque), so the picture is
    // composed over the live background, not over a copy taken at the first paint.
    p.drawImage(target, *picture);
}

void CBtnPng::OnHoverReport() {
    // The timer is stopped at once, so each report runs once.
    timers_.KillTimer(HoverTimerId);
    // Partners light up only on the change from not hovering, and only while this button is
    // unchecked.
    if (!hover_) {
        update();
        if (!check_)
            for (auto& partner : partners_)
                if (partner) partner->SetHoverFlag(true);
    }
    hover_ = true;
}

void CBtnPng::OnLeave() {
    timers_.KillTimer(HoverTimerId);
    if (!hover_) return;
    hover_ = false;
    update();
    if (!check_)
        for (auto& partner : partners_)
            if (partner) partner->SetHoverFlag(false);
}

void CBtnPng::mouseMoveEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    if (rect().contains(at)) {
        timers_.SetTimer(HoverTimerId, 1);  // the hover report comes after 1 ms at rest
    } else {
        // A move outside the rectangle, such as a press dragged off the button, ends the hover.
        OnLeave();
    }
    if (mouseNotify_ && lastNotified_ != at) {
        lastNotified_ = at;
        SendToParent(this, WM_CONTROL_MOUSE_MOVE, MouseKeyFlags(e), GetDlgCtrlID(this));
    }
    QAbstractButton::mouseMoveEvent(e);
}

void CBtnPng::leaveEvent(QEvent* e) {
    OnLeave();
    QAbstractButton::leaveEvent(e);
}

void CBtnPng::mousePressEvent(QMouseEvent* e) {
    // Only the left button changes the pressed look; the base class still handles the click
    // itself.
    if (e->button() == Qt::LeftButton) {
        pressed_ = true;
        update();
    }
    QAbstractButton::mousePressEvent(e);
}

void CBtnPng::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        pressed_ = false;
        update();
    }
    QAbstractButton::mouseReleaseEvent(e);
}

CButtonRadio::CButtonRadio(QWidget* parent) : QRadioButton(parent) {
    setAutoFillBackground(false);
    // A translucent, unfilled background lets the parent's art show behind the radio and its text.
    setAttribute(Qt::WA_TranslucentBackground);
    SetTextColor(0);
}

void CButtonRadio::SetTextColor(std::uint32_t colour) {
    colour_ = colour;
    QPalette p = palette();
    // The colour goes into both roles so the caption takes it whichever role the style draws with.
    p.setColor(QPalette::WindowText, ToQColor(colour));
    p.setColor(QPalette::ButtonText, ToQColor(colour));
    setPalette(p);
    update();
}
