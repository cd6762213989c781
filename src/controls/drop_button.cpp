/*
 * Draws a flat framed button that owns a drop window and opens or closes it on a left press. Setup
 * stores the caption, the colours and the font, then makes the drop window with that font, so
 * AddString and ResetContent do nothing until Setup has succeeded. A pick made in the list reaches
 * OnMessage as WM_DROPLIST_PICKED. OnMessage hands it to the drop window, which sets the caption
 * and posts the notification to the parent.
 */
#include "controls/drop_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include "controls/drop_list.h"
#include "platform/gui/control_messages.h"
#include "platform/gui/gdi.h"

CDropBtn::CDropBtn(QWidget* parent) : QAbstractButton(parent) {
    font_ = MakeFont(QStringLiteral("Arial"), 15);
    setAttribute(Qt::WA_Hover);
}

CDropBtn::~CDropBtn() = default;

bool CDropBtn::Setup(const QString& caption, unsigned notificationId, std::optional<std::uint32_t> face,
                     std::optional<std::uint32_t> hoverFace, std::optional<std::uint32_t> highlight,
                     std::optional<std::uint32_t> textColour, const QFont* font) {
    setText(caption);
    notificationId_ = notificationId;
    face_ = face.value_or(DefaultFace);
    hoverFace_ = hoverFace.value_or(DefaultHoverFace);
    highlight_ = highlight.value_or(DefaultHighlight);
    text_ = textColour.value_or(DefaultText);
    if (font) font_ = *font;
    // Each call makes a new drop window and releases the old one. The list takes this font once,
    // at creation, so a later change to font_ only affects the caption.
    drop_ = CDropWnd::CreateFor(this, font_);
    return drop_ != nullptr;
}

CDropListBox* CDropBtn::DropList() const { return drop_ ? drop_->List() : nullptr; }

int CDropBtn::AddString(const QString& text) { return DropList() ? DropList()->AddString(text) : -1; }

void CDropBtn::ResetContent() {
    if (DropList()) DropList()->ResetContent();
}

// Returns 1 only for a pick message that ApplyPick accepted, with wParam as the entry index. An
// index outside the list, or a missing drop window, gives 0.
std::intptr_t CDropBtn::OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t) {
    return msg == WM_DROPLIST_PICKED && drop_ && drop_->ApplyPick(int(wParam), notificationId_) ? 1 : 0;
}

void CDropBtn::ToggleList() {
    if (!drop_) return;
    // The list is as wide as the button and at most 130 pixels high. ComputeDropRect shrinks it
    // when the entries need less.
    if (drop_->IsShown()) drop_->hide();
    else drop_->DropDown(rect(), width(), 130);
}

void CDropBtn::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) ToggleList();
    QAbstractButton::mousePressEvent(event);
}

void CDropBtn::enterEvent(QEnterEvent* event) {
    hover_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CDropBtn::leaveEvent(QEvent* event) {
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CDropBtn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, ToQColor(hover_ ? hoverFace_ : face_));
    p.setPen(ToQColor(hover_ ? highlight_ : text_));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setFont(font_);
    p.setPen(ToQColor(text_));
    // The caption stops 16 pixels short of the right edge, which leaves room for the triangle
    // centred 8 pixels in from that edge.
    p.drawText(r.adjusted(4, 0, -16, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    const int cx = r.right() - 8, cy = r.center().y();
    const QPolygon arrow({QPoint(cx - 4, cy - 2), QPoint(cx + 4, cy - 2), QPoint(cx, cy + 2)});
    p.setBrush(ToQColor(text_));
    p.drawPolygon(arrow);
}
