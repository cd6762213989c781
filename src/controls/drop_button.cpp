#include "controls/drop_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include "controls/drop_list.h"
#include "platform/gui/control_messages.h"
#include "platform/gui/gdi.h"

CDropBtn::CDropBtn(QWidget* parent) : QAbstractButton(parent) {
    m_font = MakeFont(QStringLiteral("Arial"), 15);
    setAttribute(Qt::WA_Hover);
}

CDropBtn::~CDropBtn() = default;

bool CDropBtn::Setup(const QString& caption, unsigned notificationId, std::optional<std::uint32_t> face,
                     std::optional<std::uint32_t> hoverFace, std::optional<std::uint32_t> highlight,
                     std::optional<std::uint32_t> textColour, const QFont* font) {
    setText(caption);
    m_notificationId = notificationId;
    m_face = face.value_or(DefaultFace);
    m_hoverFace = hoverFace.value_or(DefaultHoverFace);
    m_highlight = highlight.value_or(DefaultHighlight);
    m_text = textColour.value_or(DefaultText);
    if (font) m_font = *font;
    m_drop = CDropWnd::CreateFor(this, m_font);
    return m_drop != nullptr;
}

CDropListBox* CDropBtn::DropList() const { return m_drop ? m_drop->List() : nullptr; }

int CDropBtn::AddString(const QString& text) { return DropList() ? DropList()->AddString(text) : -1; }

void CDropBtn::ResetContent() {
    if (DropList()) DropList()->ResetContent();
}

std::intptr_t CDropBtn::OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t) {
    return msg == WM_DROPLIST_PICKED && m_drop && m_drop->ApplyPick(int(wParam), m_notificationId) ? 1 : 0;
}

void CDropBtn::ToggleList() {
    if (!m_drop) return;
    if (m_drop->IsShown()) m_drop->hide();
    else m_drop->DropDown(rect(), width(), 130);
}

void CDropBtn::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) ToggleList();
    QAbstractButton::mousePressEvent(event);
}

void CDropBtn::enterEvent(QEnterEvent* event) {
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CDropBtn::leaveEvent(QEvent* event) {
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CDropBtn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, ToQColor(m_hover ? m_hoverFace : m_face));
    p.setPen(ToQColor(m_hover ? m_highlight : m_text));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setFont(m_font);
    p.setPen(ToQColor(m_text));
    p.drawText(r.adjusted(4, 0, -16, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    const int cx = r.right() - 8, cy = r.center().y();
    const QPolygon arrow({QPoint(cx - 4, cy - 2), QPoint(cx + 4, cy - 2), QPoint(cx, cy + 2)});
    p.setBrush(ToQColor(m_text));
    p.drawPolygon(arrow);
}
