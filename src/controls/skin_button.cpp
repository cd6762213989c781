/*
 * Paints a button from bitmap resources chosen by its state, and can cut the window to a mask's
 * shape. The mouse, key, focus and hide handlers keep hover_, pressed_ and checked_ consistent,
 * and CurrentFace and paintEvent read them. While the left button is held on a repeat button, a
 * timer posts to the parent every RepeatMs. Radio exclusivity works by posting WM_SKIN_RADIO_CLEAR
 * to the group, and a checked receiver unchecks itself in OnMessage. Until SetSkin loads bitmaps,
 * the system button-face colour fills the button.
 */
#include "controls/skin_button.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QToolTip>

#include "controls/hand_cursor.h"
#include "platform/gui/control_messages.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/resources.h"

namespace {
constexpr std::uint32_t White = ColorValue(255, 255, 255);

// Id 0 gives a null image, which the drawing code treats as no face.
QImage Load(int id) { return id ? LoadBitmapResource(id) : QImage(); }

// The mask as alpha: opaque where the mask is not white, so the face shows there only.
QImage MaskAlpha(const QImage& mask) {
    const QImage src = mask.convertToFormat(QImage::Format_RGB32);
    QImage alpha(src.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < src.height(); ++y) {
        auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(alpha.scanLine(y));
        // Only exact white counts as outside, so near-white pixels stay opaque; only the alpha
        // matters, because DestinationIn uses it alone.
        for (int x = 0; x < src.width(); ++x) out[x] = (in[x] & 0x00FFFFFF) == 0x00FFFFFF ? 0u : 0xFF000000u;
    }
    return alpha;
}

// A 3-D edge on all four sides: raised (light outside top-left) or sunken.
void DrawEdge3D(QPainter& p, const QRect& r, bool raised) {
    const QColor light(227, 227, 227), highlight = ToQColor(SysColor::ButtonHighlight);
    const QColor shadow = ToQColor(SysColor::ButtonShadow), dark(105, 105, 105);
    auto frame = [&p](const QRect& f, const QColor& topLeft, const QColor& bottomRight) {
        p.setPen(topLeft);
        p.drawLine(f.topLeft(), f.topRight());
        p.drawLine(f.topLeft(), f.bottomLeft());
        p.setPen(bottomRight);
        p.drawLine(f.bottomLeft(), f.bottomRight());
        p.drawLine(f.topRight(), f.bottomRight());
    };
    const QRect outer = r.adjusted(0, 0, -1, -1), inner = r.adjusted(1, 1, -2, -2);
    if (raised) {
        // A raised edge is light at the top-left and dark at the bottom-right; the sunken branch
        // swaps the pairs.
        frame(outer, light, dark);
        frame(inner, highlight, shadow);
    } else {
        frame(outer, shadow, highlight);
        frame(inner, dark, light);
    }
}
}  // namespace

CSkinButton::CSkinButton(QWidget* parent)
    : QAbstractButton(parent), hand_(LoadHandCursor()), timers_([this](unsigned id) {
          // Each tick posts the control id as wParam and repeatValue_ as lParam; ticks continue
          // until StopRepeat kills the timer.
          if (id == RepeatTimerId) PostToParent(this, WM_SKIN_BUTTON_REPEAT, GetDlgCtrlID(this), repeatValue_);
      }) {
    setMouseTracking(true);
    setCursor(hand_);
    // Qt does not fill the background first, so anything the face leaves uncovered is not cleared.
    setAttribute(Qt::WA_NoSystemBackground);
    setFont(MakeFont(QStringLiteral("Arial"), 18, 500));
}

CSkinButton::~CSkinButton() = default;

void CSkinButton::SetButtonStyle(unsigned style) {
    if ((style & 3) == 3) mode_ = CheckMode;
    else if ((style & 9) == 9) mode_ = RadioMode;
    else mode_ = PushMode;
    // A push button never keeps a check state.
    if (mode_ == PushMode) checked_ = false;
    update();
}

QRegion CSkinButton::CreateRgnFromBitmap(const QImage& bitmap, std::uint32_t transparent) {
    if (bitmap.isNull()) return QRegion();
    return OpaqueRegion(bitmap, ToQColor(transparent).rgb());
}

void CSkinButton::SetSkin(int normal, int down, int over, int disabled, int focus, int mask, int drawMode,
                          int border, int margin) {
    normal_ = Load(normal);
    down_ = Load(down);
    hoverFace_ = Load(over);
    focus_ = Load(focus);
    disabled_ = Load(disabled ? disabled : normal);
    mask_ = QImage();
    // Example: a drawMode of 5 becomes 2, and -1 becomes 0.
    drawMode_ = drawMode >= 2 ? 2 : drawMode < 0 ? 0 : drawMode;
    border_ = border;
    margin_ = margin < 0 ? 0 : margin;
    if (mask) {
        mask_ = Load(mask);
        region_ = CreateRgnFromBitmap(mask_, White);
        if (!mask_.isNull()) {
            // An all-white mask leaves nothing of the button on the screen.
            setMask(region_.isEmpty() ? QRegion(-2, -2, 1, 1) : region_);
            // In plain mode, faces and mask are drawn from the origin unscaled, so matching the
            // mask's size keeps them aligned with the shape.
            if (drawMode_ == 0) resize(mask_.size());
        }
    }
    // The parent is repainted too, so the area the old window covered is redrawn.
    if (parentWidget()) parentWidget()->update();
    update();
}

void CSkinButton::SetRepeat(int value) {
    repeat_ = 1;
    repeatValue_ = value;
}

void CSkinButton::SetToolTipText(const QString& text) { setToolTip(text); }

void CSkinButton::SetToolTipColor(std::uint32_t text, std::uint32_t background) {
    // Colours set before SetToolTipText are dropped, so the text has to be set first.
    if (toolTip().isEmpty()) return;  // no tooltip yet
    tipColours_ = true;
    tipText_ = text;
    tipBack_ = background;
}

std::uint32_t CSkinButton::SetTextColor(std::uint32_t colour) {
    const std::uint32_t old = textColour_;
    textColour_ = colour;
    update();
    return old;
}

void CSkinButton::SetCheck(bool check) {
    checked_ = check && mode_ != PushMode;
    // Only a change to checked clears the group; unchecking a radio button posts nothing.
    if (checked_ && mode_ == RadioMode) ClearGroup();
    update();
}

void CSkinButton::ClearGroup() {
    // The messages are posted, so the other buttons uncheck only after this call returns.
    for (QWidget* w : DlgGroupOf(this)) PostMessage(TargetOf(w), WM_SKIN_RADIO_CLEAR, 0, 0);
}

std::intptr_t CSkinButton::OnMessage(unsigned msg, std::intptr_t, std::intptr_t) {
    if (msg == WM_SKIN_RADIO_CLEAR && checked_) {
        checked_ = false;
        update();
    }
    // Other messages are ignored.
    return 0;
}

char CSkinButton::CurrentFace() const {
    // The order sets the priority: disabled, then pressed or checked, then hover before focus. A
    // pressed button without a down bitmap gives 0 even if a normal bitmap exists.
    if (!isEnabled()) return disabled_.isNull() ? 0 : 'x';
    if (isDown() || checked_) return down_.isNull() ? 0 : 'd';
    if (normal_.isNull()) return 0;
    if (hover_ && !hoverFace_.isNull()) return 'h';
    if (hasFocus() && !focus_.isNull()) return 'f';
    return 'n';
}

void CSkinButton::DrawFace(QPainter& p, const QImage& face, const QRect& r) const {
    if (face.isNull()) return;
    // Tiled mode ignores the mask. Example: r 50 wide and a face 20 wide put tiles at 0, 20 and
    // 40, and the clip cuts the last one.
    if (drawMode_ == 2) {
        p.save();
        p.setClipRect(r);
        for (int y = r.top(); y < r.top() + r.height(); y += face.height())
            for (int x = r.left(); x < r.left() + r.width(); x += face.width()) p.drawImage(x, y, face);
        p.restore();
        return;
    }
    const bool stretch = drawMode_ == 1;
    if (mask_.isNull()) {
        if (stretch) p.drawImage(r, face);
        else p.drawImage(r.topLeft(), face);
        return;
    }
    // Face where the mask is black, what lies under the button where it is white.
    QImage composed(r.size(), QImage::Format_ARGB32_Premultiplied);
    composed.fill(Qt::transparent);
    QPainter c(&composed);
    const QRect local(QPoint(0, 0), r.size());
    if (stretch) c.drawImage(local, face);
    else c.drawImage(0, 0, face);
    c.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    // Rebuilt from the mask on every paint.
    const QImage alpha = MaskAlpha(mask_);
    if (stretch) c.drawImage(local, alpha);
    else c.drawImage(0, 0, alpha);
    c.end();
    p.drawImage(r.topLeft(), composed);
}

void CSkinButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect item = rect();
    // The caption is inset margin + 2 pixels on the left and right only.
    QRect caption = item.adjusted(margin_ + 2, 0, -(margin_ + 2), 0);
    const QColor face = ToQColor(SysColor::ButtonFace);
    if (!isEnabled()) {
        if (disabled_.isNull()) p.fillRect(item, face);
        else DrawFace(p, disabled_, item);
        if (border_) DrawEdge3D(p, item, true);
        // A checked disabled button keeps the shifted caption of the pressed look.
        if (checked_) caption.translate(1, 1);
        p.setFont(font());
        p.setPen(ToQColor(SysColor::ButtonHighlight));
        // The highlight copy, offset by one pixel, gives the grey text an engraved look.
        DrawText(p, text(), caption.translated(1, 1), TextFlag::Center | TextFlag::VCenter | TextFlag::SingleLine);
        p.setPen(ToQColor(SysColor::GrayText));
        DrawText(p, text(), caption, TextFlag::Center | TextFlag::VCenter | TextFlag::SingleLine);
        return;
    }
    if (isDown() || checked_) {
        if (down_.isNull()) p.fillRect(item, face);
        else DrawFace(p, down_, item);
        caption.translate(1, 1);
        // Pressed or checked gets the sunken edge; every other enabled state gets the raised one.
        if (border_) DrawEdge3D(p, item, false);
    } else {
        const char f = CurrentFace();
        if (f == 0) p.fillRect(item, face);
        else DrawFace(p, f == 'h' ? hoverFace_ : f == 'f' ? focus_ : normal_, item);
        if (border_) DrawEdge3D(p, item, true);
    }
    // A margin of 0 turns off the focus rectangle.
    if (hasFocus() && margin_ > 0) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = item.adjusted(margin_, margin_, -margin_, -margin_);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
    }
    p.setFont(font());
    p.setPen(ToQColor(hover_ || pressed_ ? hoverTextColour_ : textColour_));
    DrawText(p, text(), caption, TextFlag::Center | TextFlag::VCenter | TextFlag::SingleLine);
}

bool CSkinButton::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip && tipColours_) {
        // QToolTip's palette is application-wide, so it is set just before this button's tip
        // shows.
        QPalette palette = QToolTip::palette();
        palette.setColor(QPalette::ToolTipText, ToQColor(tipText_));
        palette.setColor(QPalette::ToolTipBase, ToQColor(tipBack_));
        QToolTip::setPalette(palette);
    }
    return QAbstractButton::event(e);
}

void CSkinButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        // Clearing hover while held lets the hover text colour come from pressed_ alone.
        hover_ = false;
        pressed_ = true;
        // The first repeat post comes one full period after the press.
        if (repeat_) timers_.SetTimer(RepeatTimerId, RepeatMs);
        update();
    }
    QAbstractButton::mousePressEvent(e);
}

// Each click of a double click counts as a press, so fast clicks still arm the repeat timer.
void CSkinButton::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }

void CSkinButton::mouseMoveEvent(QMouseEvent* e) {
    // While held the pushed look follows the pointer (the base class); otherwise the hover look.
    if (!pressed_ && !hover_ && rect().contains(e->position().toPoint())) {
        hover_ = true;
        update();
    }
    QAbstractButton::mouseMoveEvent(e);
}

void CSkinButton::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        const bool inside = hitButton(e->position().toPoint());
        if (inside && mode_ == RadioMode) SetCheck(true);
        // A check box toggles only if the press also began on it (pressed_); a radio button needs
        // only the release inside.
        if (inside && mode_ == CheckMode && pressed_) SetCheck(!checked_);
        pressed_ = false;
        StopRepeat();
        update();
    }
    QAbstractButton::mouseReleaseEvent(e);
}

void CSkinButton::leaveEvent(QEvent* e) {
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(e);
}

void CSkinButton::focusOutEvent(QFocusEvent* e) {
    // Losing the focus while held stops the repeat posts.
    if (pressed_) {
        pressed_ = false;
        StopRepeat();
    }
    QAbstractButton::focusOutEvent(e);
}

void CSkinButton::keyPressEvent(QKeyEvent* e) {
    // Auto-repeat is skipped, so holding space toggles once.
    if (e->key() == Qt::Key_Space && !e->isAutoRepeat()) {
        if (mode_ == CheckMode) SetCheck(!checked_);
        else if (mode_ == RadioMode) SetCheck(true);
    }
    QAbstractButton::keyPressEvent(e);
}

void CSkinButton::hideEvent(QHideEvent* e) {
    // Hiding resets every transient state so the button shows its plain look when it is shown
    // again.
    pressed_ = false;
    hover_ = false;
    StopRepeat();
    QAbstractButton::hideEvent(e);
}

void CSkinButton::StopRepeat() { timers_.KillTimer(RepeatTimerId); }
