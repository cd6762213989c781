/*
 * Implements the skinned slider. Skins are loaded from bitmap resources through a shared
 * derived-image cache. The raw position pos_ is kept within min_..max_, and
 * PositionToPixel/PixelToPosition convert between it and the thumb centre along the track. A press
 * either starts a drag or moves one step toward the click; drags write pos_ directly, and the 50
 * ms move timer turns that movement into WM_SLIDER_MOVING posts. Release, keys and the wheel post
 * WM_SLIDER_RELEASED. Value kinds only change how SetValue/GetValue and the frequency calls map
 * onto pos_, and painting uses the same geometry as hit tests so the thumb is drawn where clicks
 * expect it.
 */
#include "controls/bitmap_slider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

#include "controls/hand_cursor.h"
#include "controls/mem_dc.h"
#include "controls/mouse_keys.h"
#include "controls/num_edit.h"
#include "model/value_tables.h"
#include "platform/gui/control_messages.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/gdi.h"
#include "platform/gui/resources.h"

namespace {
// Truncation toward zero of a real that may be out of int's range (never undefined).
int TruncToInt(double v) {
    // NaN has no integer truncation, so it maps to 0; values past int's limits saturate (3e9 gives
    // INT_MAX) because casting them would be undefined.
    if (std::isnan(v)) return 0;
    v = std::trunc(v);
    if (v >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(v);
}
}  // namespace

CBitmapSlider::CBitmapSlider(QWidget* parent)
    : QWidget(parent), hand_(LoadHandCursor()), timers_([this](unsigned id) { OnTimer(id); }) {
    // Strong focus lets both clicks and Tab give the slider the keyboard, and mouse tracking
    // delivers moves with no button held so the mouse-move notice can be sent.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setCursor(hand_);
}

CBitmapSlider::~CBitmapSlider() = default;

std::optional<QImage> CBitmapSlider::LoadSkin(int id, bool transparent, std::uint32_t colour, int x, int y) {
    const QImage image = LoadBitmapResource(id);
    // A missing resource yields nullopt, which makes SetBitmapChannel and SetBitmapThumb report
    // failure.
    if (image.isNull()) return std::nullopt;
    // Every slider with the same skin shares one prepared copy of it (the source's key tells a
    // skin registered anew under the same id).
    const QString source = QStringLiteral("slider/%1/%2/").arg(id).arg(image.cacheKey());
    if (!transparent) {
        return LoadDerivedArt(source + QStringLiteral("opaque"),
                              [&] { return image.convertToFormat(QImage::Format_ARGB32_Premultiplied); });
    }
    QRgb key;
    // PixelKey takes the key colour from the image itself at (x, y), clamped into the image, so an
    // out-of-range point picks the nearest edge pixel.
    if (colour == PixelKey) {
        key = image.pixel(std::clamp(x, 0, image.width() - 1), std::clamp(y, 0, image.height() - 1));
    } else {
        key = ToQColor(colour).rgb();
    }
    // The key is part of the cache name, so one bitmap keyed with two colours gives two separate
    // cached copies.
    return LoadDerivedArt(source + QString::number(key, 16), [&] { return ApplyColorKey(image, key); });
}

bool CBitmapSlider::SetBitmapChannel(int channelId, int activeId, bool transparent,
                                     std::uint32_t transparentColor, int x, int y) {
    // Id 0 removes both channel skins and succeeds; width_, height_ and the widget size stay as
    // they were.
    if (channelId == 0) {
        channel_ = {};
        activeChannel_ = {};
        return true;
    }
    // Both skins are cleared before loading, so any failure below leaves the slider with no
    // channel at all.
    channel_ = {};
    activeChannel_ = {};
    auto channel = LoadSkin(channelId, transparent, transparentColor, x, y);
    if (!channel) return false;
    if (activeId != 0) {
        auto active = LoadSkin(activeId, transparent, transparentColor, x, y);
        if (!active) return false;  // the channel just loaded goes too
        activeChannel_ = {*active, true};
    }
    // The widget takes the channel's size, and from now on resizeEvent no longer overwrites
    // width_/height_.
    channel_ = {*channel, true};
    width_ = channel->width();
    height_ = channel->height();
    resize(width_, height_);
    transparentChannel_ = transparent;
    update();
    return true;
}

bool CBitmapSlider::SetBitmapThumb(int thumbId, int activeId, bool transparent,
                                   std::uint32_t transparentColor, int x, int y) {
    // The same id returns at once without reloading, even when the transparency arguments differ.
    if (thumbId == thumbId_) return true;
    thumb_ = {};
    activeThumb_ = {};
    if (thumbId == 0) {
        thumbId_ = -1;
        return true;
    }
    // thumbId_ is reset before loading so a failed load does not keep the old id, which would make
    // a retry with that id return early with no thumb.
    thumbId_ = -1;
    auto thumb = LoadSkin(thumbId, transparent, transparentColor, x, y);
    if (!thumb) return false;
    if (activeId != 0) {
        auto active = LoadSkin(activeId, transparent, transparentColor, x, y);
        if (!active) return false;
        activeThumb_ = {*active, true};
    }
    thumb_ = {*thumb, true};
    thumbW_ = thumb->width();
    thumbH_ = thumb->height();
    // Without a channel the track length comes from the widget's current size.
    if (!channel_.present) {
        width_ = width();
        height_ = height();
    }
    transparentThumb_ = transparent;
    thumbId_ = thumbId;
    update();
    return true;
}

void CBitmapSlider::SetDisabledThumbBitmap(int id) {
    // Keyed by its own top-left pixel; the enabled thumb keeps its own mask.
    QImage image = LoadBitmapResource(id);
    // present is false for a missing resource; paintEvent then draws no thumb in the fallback
    // case.
    disabledThumb_ = {image, !image.isNull()};
    // Keyed once here rather than on every paint of a disabled slider.
    disabledThumbKeyed_ = ApplyColorKey(image);
    update();
}

// The minimum argument is ignored, so the range always starts at 0; pos_ is not re-clamped to the
// new maximum.
void CBitmapSlider::SetRange(int, int maximum, bool redraw) {
    min_ = 0;
    max_ = maximum;
    if (redraw) update();
}

// Clamps into [min_, max_]: with maximum 100, 130 becomes 100 and -5 becomes 0.
void CBitmapSlider::SetPos(int position) {
    pos_ = position < min_ ? min_ : (position > max_ ? max_ : position);
    update();
}

// Values map onto pos_ without clamping. Kind 10 is offset by 80 and inverted: with maximum 40,
// value 100 gives pos 20, and GetValue gives 40 - 20 + 80 = 100 back. Kinds 33 and 34 are not
// inverted; every other kind stores max_ - value, putting the largest value at position 0.
void CBitmapSlider::SetValue(int value) {
    switch (kind_) {
    case 10: pos_ = max_ - (value - 80); break;
    case 33: pos_ = value; break;
    case 34: pos_ = value - 20; break;
    default: pos_ = max_ - value; break;
    }
    update();
}

int CBitmapSlider::GetValue() const {
    switch (kind_) {
    case 10: return max_ - pos_ + 80;
    case 33: return pos_;
    case 34: return pos_ + 20;
    default: return max_ - pos_;
    }
}

// Only kinds 1 and 2 translate the frequency into a plot index, kind 2 with a 192 shift. For other
// kinds pos_ is unchanged, and SetPos then only re-clamps it.
void CBitmapSlider::SetFrequency(int hz) {
    if (kind_ == 1) pos_ = max_ - FreqToPlotIndex(hz);
    else if (kind_ == 2) pos_ = max_ + 192 - FreqToPlotIndex(hz);
    SetPos(pos_);
}

int CBitmapSlider::GetFrequency() const {
    // Kind 2 undoes SetFrequency's 192 shift; every other kind is read the kind 1 way.
    int p = pos_;
    int index;
    if (kind_ == 2) {
        index = max_ + 192 - p;
    } else {
        if (p == 136) p = 135;
        index = max_ - p;
    }
    // The table has one entry per plot point; an index outside it is clamped, not read.
    index = std::clamp(index, 0, int(PlotFrequencyTable.size()) - 1);
    return int(PlotFrequencyTable[std::size_t(index)]);
}

void CBitmapSlider::SetMargin(int left, int top, int right, int bottom) {
    marginLeft_ = left;
    marginTop_ = top;
    marginRight_ = right;
    marginBottom_ = bottom;
}

// Disabling mid-drag ends the drag and lets go of a mouse grab held by this widget.
void CBitmapSlider::Enable(bool enabled) {
    enabled_ = enabled;
    if (!enabled && dragging_) {
        dragging_ = false;
        if (mouseGrabber() == this) releaseMouse();
    }
    update();
}

void CBitmapSlider::SetActive(bool active) {
    if (active == active_) return;
    active_ = active;
    update();
}

int CBitmapSlider::SetPageSize(int step) {
    const int old = pageStep_;
    pageStep_ = step;
    return old;
}

void CBitmapSlider::SetHandCursor(bool on) {
    handOn_ = on;
    setCursor(on ? hand_ : QCursor(Qt::ArrowCursor));
}

// The near margin plus half the thumb, plus the track length scaled by the position's share of the
// range. Example: height 100, no margins, thumb 20 tall, range 0..100, position 50 gives track 80
// and centre 10 + 40 = 50.
int CBitmapSlider::PositionToPixel(int position) const {
    const int range = max_ - min_;
    const int nearMargin = vertical_ ? marginTop_ : marginLeft_;
    const int thumb = vertical_ ? thumbH_ : thumbW_;
    if (range == 0) return nearMargin + thumb / 2;  // no travel: the near end
    const int track = vertical_ ? height_ - marginTop_ - marginBottom_ - thumbH_
                                : width_ - marginLeft_ - marginRight_ - thumbW_;
    return nearMargin + thumb / 2 + TruncToInt(double(track) * (position - min_) / double(range));
}

// Inverse of PositionToPixel, truncated toward zero: in the example above, pixel 50 gives (50 -
// 10) / 80 * 100 = 50, and pixel 11 gives 1.25, truncated to 1.
int CBitmapSlider::PixelToPosition(int pixel) const {
    const int nearMargin = vertical_ ? marginTop_ : marginLeft_;
    const int thumb = vertical_ ? thumbH_ : thumbW_;
    const int track = vertical_ ? height_ - marginBottom_ - marginTop_ - thumbH_
                                : width_ - marginLeft_ - marginRight_ - thumbW_;
    if (track == 0) return min_;  // a thumb as long as the track: the near end
    return min_ + TruncToInt(double(pixel - nearMargin - thumb / 2) / double(track) * double(max_ - min_));
}

int CBitmapSlider::MinCentre() const {
    return vertical_ ? marginTop_ + thumbH_ / 2 : marginLeft_ + thumbW_ / 2;
}

int CBitmapSlider::MaxCentre() const {
    return vertical_ ? height_ - marginBottom_ - thumbH_ / 2 : width_ - marginRight_ - thumbW_ / 2;
}

// When the thumb does not fit between the margins the range is empty, and every centre collapses
// to the near end.
int CBitmapSlider::ClampCentre(int c) const {
    const int lo = MinCentre(), hi = MaxCentre();
    if (hi < lo) return lo;
    return std::clamp(c, lo, hi);
}

// A click on the thumb leaves the target equal to the current centre and returns here, so the drag
// goes on. A click elsewhere moves just one step toward the point and ends the drag.
void CBitmapSlider::StepTowardPoint(int along) {
    const int target = ClampCentre(along - grabOffset_);
    if (target == PositionToPixel(pos_)) return;
    const int wanted = PixelToPosition(target);
    if (wanted > pos_) SetPos(pos_ + 1);
    else if (wanted < pos_) SetPos(pos_ - 1);
    // With dragging_ cleared, later moves do nothing until the next press; moved_ lets the next
    // timer tick post WM_SLIDER_MOVING.
    dragging_ = false;
    moved_ = true;
}

void CBitmapSlider::Post(unsigned msg) { PostToParent(this, msg, GetDlgCtrlID(this), pos_); }

// Posts at most one WM_SLIDER_MOVING per tick, and only when the position changed since the last
// tick.
void CBitmapSlider::OnTimer(unsigned id) {
    if (id != MoveTimerId || !moved_) return;
    Post(WM_SLIDER_MOVING);
    moved_ = false;
}

// Only WM_SLIDER_TAKE_FOCUS is handled, and every message returns 0. Setting active_ here lights
// the thumb even when focus was already held and focusInEvent does not run.
std::intptr_t CBitmapSlider::OnMessage(unsigned msg, std::intptr_t, std::intptr_t) {
    if (msg == WM_SLIDER_TAKE_FOCUS) {
        setFocus(Qt::OtherFocusReason);
        active_ = true;
        update();
    }
    return 0;
}

void CBitmapSlider::resizeEvent(QResizeEvent* e) {
    if (!channel_.present) {
        width_ = width();
        height_ = height();
    }
    QWidget::resizeEvent(e);
}

void CBitmapSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    CMemDC mem(painter, rect(), transparentChannel_ || !channel_.present, palette().window().color());
    QPainter& p = mem.Painter();
    const int centre = PositionToPixel(pos_);
    if (channel_.present) {
        if (activeChannel_.present && enabled_) {
            const int w = channel_.image.width(), h = channel_.image.height();
            // Vertical example: centre 30 on a 100-high channel draws rows 0..29 from the active
            // bitmap and rows 30..99 from the plain one; isValid skips an empty part when the
            // centre is at an end.
            const QRect plain = vertical_ ? QRect(0, centre, w, h - centre) : QRect(centre, 0, w - centre, h);
            const QRect lit = vertical_ ? QRect(0, 0, w, centre) : QRect(0, 0, centre, h);
            if (plain.isValid()) p.drawImage(plain, channel_.image, plain);
            if (lit.isValid()) p.drawImage(lit, activeChannel_.image, lit);
        } else {
            p.drawImage(0, 0, channel_.image);
        }
    }
    const QPoint thumbAt = vertical_ ? QPoint(marginLeft_, centre - thumbH_ / 2)
                                     : QPoint(centre - thumbW_ / 2, marginTop_);
    // A disabled slider, or one without a thumb, falls back to the disabled thumb. That thumb is
    // the keyed copy when the last thumb set was transparent; with no disabled thumb, nothing is
    // drawn.
    if (thumb_.present && enabled_) {
        const bool lit = activeThumb_.present && (dragging_ || active_);
        p.drawImage(thumbAt, lit ? activeThumb_.image : thumb_.image);
    } else if (disabledThumb_.present) {
        p.drawImage(thumbAt, transparentThumb_ ? disabledThumbKeyed_ : disabledThumb_.image);
    }
    if (focusRect_ && hasFocus()) {
        p.setPen(QPen(Qt::white, 1, Qt::DotLine));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void CBitmapSlider::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !enabled_) return;
    setFocus(Qt::MouseFocusReason);
    dragging_ = true;
    const int along = AlongTrack(e->position().toPoint());
    const int centre = PositionToPixel(pos_);
    const int half = (vertical_ ? thumbH_ : thumbW_) / 2;
    // A press within half a thumb of the centre keeps its offset so the thumb does not jump under
    // the pointer; anywhere else the offset is 0 and the centre heads for the pointer.
    grabOffset_ = std::abs(along - centre) <= half ? along - centre : 0;
    StepTowardPoint(along);
    // The move timer runs while the button is held and is stopped on release.
    timers_.SetTimer(MoveTimerId, MoveTimerMs);
    update();
}

void CBitmapSlider::mouseMoveEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    if (dragging_ && enabled_) {
        // Drags set pos_ straight to the pointer's position, clamped, with no one-step limit; the
        // parent hears of it only at the next timer tick.
        const int target = ClampCentre(AlongTrack(at) - grabOffset_);
        if (PositionToPixel(pos_) != target) {
            const int wanted = PixelToPosition(target);
            pos_ = wanted < min_ ? min_ : (wanted > max_ ? max_ : wanted);
            moved_ = true;
            update();
        }
        return;
    }
    // Notices go only while no drag runs and when the point differs from the last one sent, so
    // repeated events at one point send once.
    if (!dragging_ && mouseNotify_ && lastNotified_ != at) {
        lastNotified_ = at;
        SendToParent(this, WM_CONTROL_MOUSE_MOVE, MouseKeyFlags(e), GetDlgCtrlID(this));
    }
}

void CBitmapSlider::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !enabled_) return;
    dragging_ = false;
    update();
    // The release is posted even if nothing moved; clearing moved_ and stopping the timer
    // afterwards keeps a pending move from being posted later.
    Post(WM_SLIDER_RELEASED);
    moved_ = false;
    timers_.KillTimer(MoveTimerId);
}

void CBitmapSlider::keyPressEvent(QKeyEvent* e) {
    // A disabled slider accepts and drops keys so they do not reach the parent.
    if (!enabled_) {
        e->accept();
        return;
    }
    switch (e->key()) {
    // Lowering the raw position moves the thumb up or left and, in the inverted default kind,
    // raises the value.
    case Qt::Key_Left: case Qt::Key_Up: SetPos(pos_ - 1); break;
    case Qt::Key_Right: case Qt::Key_Down: SetPos(pos_ + 1); break;
    case Qt::Key_PageUp: SetPos(pos_ - pageStep_); break;
    case Qt::Key_PageDown: SetPos(pos_ + pageStep_); break;
    case Qt::Key_Home: SetPos(min_); break;
    case Qt::Key_End: SetPos(max_); break;
    default: QWidget::keyPressEvent(e); return;
    }
    Post(WM_SLIDER_RELEASED);
    e->accept();
}

void CBitmapSlider::wheelEvent(QWheelEvent* e) {
    e->accept();
    // A disabled slider must not change a device parameter, so the wheel is ignored like keys.
    if (!enabled_) return;
    // Only whole notches of exactly ±120 step; smaller high-resolution deltas step nothing but
    // still post WM_SLIDER_RELEASED.
    const int delta = e->angleDelta().y() != 0 ? e->angleDelta().y() : e->angleDelta().x();
    // Rolling up lowers the position on a vertical slider, moving the thumb up, and raises it on a
    // horizontal one.
    if (delta == 120) SetPos(vertical_ ? pos_ - 1 : pos_ + 1);
    else if (delta == -120) SetPos(vertical_ ? pos_ + 1 : pos_ - 1);
    Post(WM_SLIDER_RELEASED);
}

void CBitmapSlider::focusInEvent(QFocusEvent* e) {
    // Gaining focus lights the buddy edit and posts WM_SLIDER_MOVING so the parent learns the
    // current position.
    if (buddy_) buddy_->SetHighlight(true);
    active_ = true;
    Post(WM_SLIDER_MOVING);
    update();
    QWidget::focusInEvent(e);
}

void CBitmapSlider::focusOutEvent(QFocusEvent* e) {
    active_ = false;
    if (buddy_) buddy_->SetHighlight(false);
    update();
    QWidget::focusOutEvent(e);
}
