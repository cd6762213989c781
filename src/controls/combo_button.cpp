/*
 * Implements a combo-box-like button that owns a CDropWnd made by CreateDropList. Added entries go
 * to the drop's list box while entryCount_ counts them, and SetCurSel copies the chosen entry's
 * text into the caption. A press opens or hides the drop. Picks arrive through OnMessage, and
 * wheel notches step the selection and post WM_DROPLIST_PICKED. hover_ is set by mouse moves and
 * cleared by press, leave and focus loss; it selects the bitmap, font and caption colour.
 * drawMode_, set by PreSubclassWindow, decides whether paintEvent draws the bitmap button or a
 * style checkbox.
 */
#include "controls/combo_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWheelEvent>
#include <algorithm>

#include "controls/drop_list.h"
#include "controls/hand_cursor.h"
#include "controls/mouse_keys.h"
#include "model/shared_state.h"
#include "platform/gui/control_messages.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/gdi.h"
#include "platform/gui/resources.h"

// Captions default to white (normal and hover), red when highlighted and grey when disabled. Mouse
// tracking lets hover start without a pressed button.
CComBoxBtn::CComBoxBtn(QWidget* parent)
    : QAbstractButton(parent),
      normalText_(ColorValue(255, 255, 255)),
      hoverText_(ColorValue(255, 255, 255)),
      highlightText_(ColorValue(255, 0, 0)),
      disabledText_(ColorValue(155, 155, 155)) {
    normalFont_ = MakeFont(QStringLiteral("Arial"), 14, 400);
    hoverFont_ = MakeFont(QStringLiteral("Arial"), 14, 400);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(LoadHandCursor());
}

CComBoxBtn::~CComBoxBtn() = default;

void CComBoxBtn::PreSubclassWindow(unsigned style) {
    // Bits 0xF00 choose the alignment passed to DrawText. The (style & 3) test runs first, so
    // style 0x20B gives alignment 2 and drawMode_ 2, even though (0x20B & 9) == 9 also holds.
    switch (style & 0xF00) {
    case 0x100: alignment_ = 0; break;
    case 0x200: alignment_ = 2; break;
    default: alignment_ = 1; break;
    }
    if ((style & 3) == 3)
        drawMode_ = 2;
    else if ((style & 9) == 9)
        drawMode_ = 4;
    else
        drawMode_ = 0;
}

void CComBoxBtn::ResizeToBitmap(int id) {
    if (id == 0) return;
    const QImage image = LoadBitmapResource(id);
    // Resizes only when the bitmap loaded and differs in size; a null image keeps the current
    // size.
    if (!image.isNull() && image.size() != size()) resize(image.size());
}

void CComBoxBtn::SetBitmaps(int normalId, int hoverId) {
    normalBitmap_ = normalId;
    hoverBitmap_ = hoverId;
    ResizeToBitmap(normalId);
}

CDropListBox* CComBoxBtn::DropList() const { return drop_ ? drop_->List() : nullptr; }

bool CComBoxBtn::CreateDropList(QWidget*, unsigned notificationId) {
    // buttonRect_ is kept current by resizeEvent; dropWidth_ keeps the width from this call.
    buttonRect_ = rect();
    dropWidth_ = width();
    auto drop = CDropWnd::CreateFor(this, normalFont_);
    // On failure the earlier drop window and notification id stay in place.
    if (!drop) return false;
    drop_ = std::move(drop);
    notificationId_ = notificationId;
    return true;
}

int CComBoxBtn::AddString(const QString& text) {
    if (!DropList()) return -1;
    // entryCount_ is counted here, and SetCurSel and StepWheel use the smaller of it and the
    // list's own count.
    ++entryCount_;
    return DropList()->AddString(text);
}

int CComBoxBtn::InsertString(int index, const QString& text) {
    if (!DropList()) return -1;
    ++entryCount_;
    return DropList()->InsertString(index, text);
}

void CComBoxBtn::ResetContent() {
    if (DropList()) DropList()->ResetContent();
    entryCount_ = 0;
}

void CComBoxBtn::SetCurSel(int index) {
    CDropListBox* list = DropList();
    // An empty list has no entry to show: the caption stays as it is.
    if (!list || entryCount_ <= 0 || list->GetCount() <= 0) return;
    // Example: with 5 entries, index 9 clamps to 4 and index -3 clamps to 0.
    const int last = std::min(entryCount_, list->GetCount()) - 1;
    index = std::clamp(index, 0, last);
    list->SetCurSel(index);
    setText(list->GetText(index));
    update();
}

int CComBoxBtn::GetCurSel() const {
    const CDropListBox* list = DropList();
    return list ? list->GetCurSel() : -1;
}

void CComBoxBtn::SetHighlight(bool on) {
    if (highlight_ == on) return;
    highlight_ = on;
    update();
}

void CComBoxBtn::SetFonts(const QFont& normal, const QFont& hover) {
    normalFont_ = normal;
    hoverFont_ = hover;
}

std::intptr_t CComBoxBtn::OnDropListPicked(int index) {
    // Returns 1 only when a drop exists and ApplyPick reports success. The callback marks the
    // button hovered.
    return drop_ && drop_->ApplyPick(index, notificationId_, [this] { hover_ = true; }) ? 1 : 0;
}

std::intptr_t CComBoxBtn::OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t) {
    if (msg == WM_DROPLIST_PICKED) return OnDropListPicked(int(wParam));
    return 0;
}

std::uint32_t CComBoxBtn::CaptionColour() const {
    // Priority is disabled, then hover, then highlight or source mark, then normal. The source
    // mark applies only to control id 4706 while the shared flag is nonzero.
    if (!isEnabled()) return disabledText_;
    if (hover_) return hoverText_;
    const bool sourceMark = GetDlgCtrlID(this) == SourceMarkButtonId && StateFlags[StateSourceMark].load() != 0;
    if (highlight_ || sourceMark) return highlightText_;
    return normalText_;
}

int CComBoxBtn::BitmapIdForState() const {
    // With no disabled bitmap set (id 0), DrawButton falls back to the plain button-face fill.
    if (!isEnabled()) return disabledBitmap_;
    if (hover_) return hoverBitmap_;
    return normalBitmap_;
}

void CComBoxBtn::DrawButton(QPainter& p) {
    const int id = BitmapIdForState();
    // When disabled, no font is set, so the painter keeps the widget's font.
    const QFont* font = !isEnabled() ? nullptr : (hover_ ? &hoverFont_ : &normalFont_);
    QImage image;
    if (id != 0) image = LoadBitmapResource(id);
    if (!image.isNull()) {
        // The widget takes the bitmap's size, then the image is drawn into the whole client area.
        if (image.size() != size()) resize(image.size());
        p.drawImage(QRect(0, 0, width(), height()), image);
    } else {
        // No bitmap (or one the skin does not have): a plain button-face rectangle.
        p.fillRect(rect(), ToQColor(SysColor::ButtonFace));
    }
    const QString caption = text();
    if (caption.isEmpty()) return;
    p.save();
    if (font) p.setFont(*font);
    p.setPen(ToQColor(CaptionColour()));
    // Offset mode moves the caption down by captionTopOffset_ and uses the style alignment.
    // Otherwise the caption is one centred line in a rectangle inset 5 pixels on the left and 20
    // on the right.
    if (captionOffsetMode_) {
        QRect r = rect();
        r.setTop(r.top() + captionTopOffset_);
        DrawText(p, caption, r, unsigned(alignment_) | TextFlag::Center | TextFlag::VCenter);
    } else {
        const QRect r = rect().adjusted(5, 0, -20, 0);
        DrawText(p, caption, r, TextFlag::SingleLine | TextFlag::Center | TextFlag::VCenter);
    }
    p.restore();
}

void CComBoxBtn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (drawMode_ == 0) {
        DrawButton(p);
    } else if (drawMode_ == 2) {
        QStyleOptionButton opt;
        opt.initFrom(this);
        opt.text = text();
        opt.state |= isChecked() ? QStyle::State_On : QStyle::State_Off;
        style()->drawControl(QStyle::CE_CheckBox, &opt, &p, this);
    }
}

void CComBoxBtn::ShowDropDown() {
    // dropRect_ records where the drop appeared; the next press uses it for its hit test.
    if (drop_) dropRect_ = drop_->DropDown(buttonRect_, dropWidth_, maxDropHeight_);
}

void CComBoxBtn::mousePressEvent(QMouseEvent* event) {
    hover_ = false;
    if (drop_ && event->button() == Qt::LeftButton) {
        if (drop_->IsShown()) {
            // The test uses global coordinates. A press on the button itself lies outside
            // dropRect_, so it hides a shown drop, which makes a second click close the list.
            if (!dropRect_.contains(event->globalPosition().toPoint())) drop_->hide();
        } else {
            ShowDropDown();
        }
    }
    update();
    QAbstractButton::mousePressEvent(event);
}

void CComBoxBtn::mouseMoveEvent(QMouseEvent* event) {
    if (!hover_) {
        hover_ = true;
        update();
    }
    const QPoint point = event->position().toPoint();
    // A notification is sent only when the point changed. lastNotified_ starts at (-1, -1), so the
    // first move always notifies.
    if (mouseMoveNotify_ && point != lastNotified_) {
        lastNotified_ = point;
        const int id = GetDlgCtrlID(this);
        // While the drop is shown, one notification with wParam -1 is sent and focus moves to the
        // list, so later moves send nothing while the list keeps focus. Otherwise key flags are
        // sent only when the button itself lacks focus.
        if (drop_ && drop_->IsShown()) {
            if (!drop_->List()->hasFocus()) {
                SendToParent(this, WM_CONTROL_MOUSE_MOVE, -1, id);
                drop_->List()->setFocus();
            }
        } else if (!hasFocus()) {
            SendToParent(this, WM_CONTROL_MOUSE_MOVE, std::intptr_t(MouseKeyFlags(event)), id);
        }
    }
    QAbstractButton::mouseMoveEvent(event);
}

void CComBoxBtn::leaveEvent(QEvent* event) {
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CComBoxBtn::focusInEvent(QFocusEvent* event) {
    // The base handler is skipped while the drop list holds focus.
    if (drop_ && drop_->List()->hasFocus()) return;
    QAbstractButton::focusInEvent(event);
}

void CComBoxBtn::focusOutEvent(QFocusEvent* event) {
    hover_ = false;
    update();
    QAbstractButton::focusOutEvent(event);
}

void CComBoxBtn::resizeEvent(QResizeEvent* event) {
    buttonRect_ = rect();
    QAbstractButton::resizeEvent(event);
}

void CComBoxBtn::StepWheel(int step) {
    CDropListBox* list = DropList();
    // The accumulated wheel delta is reset even when there is no entry to step to.
    wheelSum_ = 0;
    // With no entries there is nothing to step to and nothing to report.
    if (!list || list->GetCount() <= 0 || entryCount_ <= 0) return;
    const int last = std::min(entryCount_, list->GetCount()) - 1;
    // With no current selection, GetCurSel gives -1, so a step of +1 lands on entry 0.
    const int index = std::clamp(GetCurSel() + step, 0, last);
    SetCurSel(index);
    // The notification is posted even when clamping leaves the index unchanged, for example when
    // turning the wheel down on the last entry.
    PostToParent(this, WM_DROPLIST_PICKED, std::intptr_t(notificationId_), index);
}

void CComBoxBtn::OnMouseWheel(int delta) {
    // Deltas add up and are clamped to ±120, so two 60-unit deltas make one notch. Down (-120)
    // steps to the next entry, up (+120) to the previous one. StepWheel then resets the sum.
    wheelSum_ = std::clamp(wheelSum_ + delta, -120, 120);
    if (wheelSum_ == -120)
        StepWheel(+1);
    else if (wheelSum_ == 120)
        StepWheel(-1);
}

void CComBoxBtn::wheelEvent(QWheelEvent* event) {
    OnMouseWheel(event->angleDelta().y());
    event->accept();
}
