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

CComBoxBtn::CComBoxBtn(QWidget* parent)
    : QAbstractButton(parent),
      m_normalText(ColorValue(255, 255, 255)),
      m_hoverText(ColorValue(255, 255, 255)),
      m_highlightText(ColorValue(255, 0, 0)),
      m_disabledText(ColorValue(155, 155, 155)) {
    m_normalFont = MakeFont(QStringLiteral("Arial"), 14, 400);
    m_hoverFont = MakeFont(QStringLiteral("Arial"), 14, 400);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(LoadHandCursor());
}

CComBoxBtn::~CComBoxBtn() = default;

void CComBoxBtn::PreSubclassWindow(unsigned style) {
    switch (style & 0xF00) {
    case 0x100: m_alignment = 0; break;
    case 0x200: m_alignment = 2; break;
    default: m_alignment = 1; break;
    }
    if ((style & 3) == 3)
        m_drawMode = 2;
    else if ((style & 9) == 9)
        m_drawMode = 4;
    else
        m_drawMode = 0;
}

void CComBoxBtn::ResizeToBitmap(int id) {
    if (id == 0) return;
    const QImage image = LoadBitmapResource(id);
    if (!image.isNull() && image.size() != size()) resize(image.size());
}

void CComBoxBtn::SetBitmaps(int normalId, int hoverId) {
    m_normalBitmap = normalId;
    m_hoverBitmap = hoverId;
    ResizeToBitmap(normalId);
}

CDropListBox* CComBoxBtn::DropList() const { return m_drop ? m_drop->List() : nullptr; }

bool CComBoxBtn::CreateDropList(QWidget*, unsigned notificationId) {
    m_buttonRect = rect();
    m_dropWidth = width();
    auto drop = CDropWnd::CreateFor(this, m_normalFont);
    if (!drop) return false;
    m_drop = std::move(drop);
    m_notificationId = notificationId;
    return true;
}

int CComBoxBtn::AddString(const QString& text) {
    if (!DropList()) return -1;
    ++m_entryCount;
    return DropList()->AddString(text);
}

int CComBoxBtn::InsertString(int index, const QString& text) {
    if (!DropList()) return -1;
    ++m_entryCount;
    return DropList()->InsertString(index, text);
}

void CComBoxBtn::ResetContent() {
    if (DropList()) DropList()->ResetContent();
    m_entryCount = 0;
}

void CComBoxBtn::SetCurSel(int index) {
    CDropListBox* list = DropList();
    // An empty list has no entry to show: the caption stays as it is.
    if (!list || m_entryCount <= 0 || list->GetCount() <= 0) return;
    const int last = std::min(m_entryCount, list->GetCount()) - 1;
    index = std::clamp(index, 0, last);
    list->SetCurSel(index);
    setText(list->GetText(index));
    repaint();
}

int CComBoxBtn::GetCurSel() const {
    const CDropListBox* list = DropList();
    return list ? list->GetCurSel() : -1;
}

void CComBoxBtn::SetHighlight(bool on) {
    if (m_highlight == on) return;
    m_highlight = on;
    update();
}

void CComBoxBtn::SetFonts(const QFont& normal, const QFont& hover) {
    m_normalFont = normal;
    m_hoverFont = hover;
}

std::intptr_t CComBoxBtn::OnDropListPicked(int index) {
    return m_drop && m_drop->ApplyPick(index, m_notificationId, [this] { m_hover = true; }) ? 1 : 0;
}

std::intptr_t CComBoxBtn::OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t) {
    if (msg == WM_DROPLIST_PICKED) return OnDropListPicked(int(wParam));
    return 0;
}

std::uint32_t CComBoxBtn::CaptionColour() const {
    if (!isEnabled()) return m_disabledText;
    if (m_hover) return m_hoverText;
    const bool sourceMark = GetDlgCtrlID(this) == SourceMarkButtonId && StateFlags[StateSourceMark].load() != 0;
    if (m_highlight || sourceMark) return m_highlightText;
    return m_normalText;
}

int CComBoxBtn::BitmapIdForState() const {
    if (!isEnabled()) return m_disabledBitmap;
    if (m_hover) return m_hoverBitmap;
    return m_normalBitmap;
}

void CComBoxBtn::DrawButton(QPainter& p) {
    const int id = BitmapIdForState();
    const QFont* font = !isEnabled() ? nullptr : (m_hover ? &m_hoverFont : &m_normalFont);
    QImage image;
    if (id != 0) image = LoadBitmapResource(id);
    if (!image.isNull()) {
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
    if (m_captionOffsetMode) {
        QRect r = rect();
        r.setTop(r.top() + m_captionTopOffset);
        DrawText(p, caption, r, unsigned(m_alignment) | TextFlag::Center | TextFlag::VCenter);
    } else {
        const QRect r = rect().adjusted(5, 0, -20, 0);
        DrawText(p, caption, r, TextFlag::SingleLine | TextFlag::Center | TextFlag::VCenter);
    }
    p.restore();
}

void CComBoxBtn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (m_drawMode == 0) {
        DrawButton(p);
    } else if (m_drawMode == 2) {
        QStyleOptionButton opt;
        opt.initFrom(this);
        opt.text = text();
        opt.state |= isChecked() ? QStyle::State_On : QStyle::State_Off;
        style()->drawControl(QStyle::CE_CheckBox, &opt, &p, this);
    }
}

void CComBoxBtn::ShowDropDown() {
    if (m_drop) m_dropRect = m_drop->DropDown(m_buttonRect, m_dropWidth, m_maxDropHeight);
}

void CComBoxBtn::mousePressEvent(QMouseEvent* event) {
    m_hover = false;
    if (m_drop && event->button() == Qt::LeftButton) {
        if (m_drop->IsShown()) {
            if (!m_dropRect.contains(event->globalPosition().toPoint())) m_drop->hide();
        } else {
            ShowDropDown();
        }
    }
    update();
    QAbstractButton::mousePressEvent(event);
}

void CComBoxBtn::mouseMoveEvent(QMouseEvent* event) {
    if (!m_hover) {
        m_hover = true;
        update();
    }
    const QPoint point = event->position().toPoint();
    if (m_mouseMoveNotify && point != m_lastNotified) {
        m_lastNotified = point;
        const int id = GetDlgCtrlID(this);
        if (m_drop && m_drop->IsShown()) {
            if (!m_drop->List()->hasFocus()) {
                SendToParent(this, WM_CONTROL_MOUSE_MOVE, -1, id);
                m_drop->List()->setFocus();
            }
        } else if (!hasFocus()) {
            SendToParent(this, WM_CONTROL_MOUSE_MOVE, std::intptr_t(MouseKeyFlags(event)), id);
        }
    }
    QAbstractButton::mouseMoveEvent(event);
}

void CComBoxBtn::leaveEvent(QEvent* event) {
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CComBoxBtn::focusInEvent(QFocusEvent* event) {
    if (m_drop && m_drop->List()->hasFocus()) return;
    QAbstractButton::focusInEvent(event);
}

void CComBoxBtn::focusOutEvent(QFocusEvent* event) {
    m_hover = false;
    update();
    QAbstractButton::focusOutEvent(event);
}

void CComBoxBtn::resizeEvent(QResizeEvent* event) {
    m_buttonRect = rect();
    QAbstractButton::resizeEvent(event);
}

void CComBoxBtn::StepWheel(int step) {
    CDropListBox* list = DropList();
    m_wheelSum = 0;
    // With no entries there is nothing to step to and nothing to report.
    if (!list || list->GetCount() <= 0 || m_entryCount <= 0) return;
    const int last = std::min(m_entryCount, list->GetCount()) - 1;
    const int index = std::clamp(GetCurSel() + step, 0, last);
    SetCurSel(index);
    PostToParent(this, WM_DROPLIST_PICKED, std::intptr_t(m_notificationId), index);
}

void CComBoxBtn::OnMouseWheel(int delta) {
    m_wheelSum = std::clamp(m_wheelSum + delta, -120, 120);
    if (m_wheelSum == -120)
        StepWheel(+1);
    else if (m_wheelSum == 120)
        StepWheel(-1);
}

void CComBoxBtn::wheelEvent(QWheelEvent* event) {
    OnMouseWheel(event->angleDelta().y());
    event->accept();
}
