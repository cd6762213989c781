/*
 * Draws one mix tile at the fixed size of form 966 and picks its selected or normal picture by
 * comparing its channel with the selected output channel on each paint. Ctrl+C and Ctrl+V post
 * copy and paste requests to the tile itself, and OnMessage only counts them.
 */
#include "input/mix_route_com.h"

#include <QKeyEvent>
#include <QPainter>

#include "input/mix_layout.h"
#include "model/view_selection.h"

CRouteMixCom::CRouteMixCom() {
    // 114 x 300 dialog units of form 966.
    setFixedSize(DialogUnitsToPixels(QSize(114, 300), mix_layout::Units));
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CRouteMixCom::SetBitmaps(const QImage& normal, const QImage& selected) {
    normal_ = normal;
    selected_ = selected;
    update();
}

const QImage& CRouteMixCom::CurrentPicture() const {
    // A tile whose channel was never set (-1) draws its selected picture only while the selected
    // output channel is also -1.
    return channel_ == SelectedOutputChannel.load() ? selected_ : normal_;
}

std::intptr_t CRouteMixCom::OnMessage(unsigned msg, std::intptr_t, std::intptr_t) {
    // Nothing handles the copy and paste requests; they are counted for the tests.
    if (msg == CopyChannelMessage) ++copies_;
    if (msg == PasteChannelMessage) ++pastes_;
    return 0;
}

void CRouteMixCom::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QImage& picture = CurrentPicture();
    if (!picture.isNull()) p.drawImage(0, 0, picture);
}

void CRouteMixCom::mousePressEvent(QMouseEvent* e) {
    // Presses of every button are accepted, so none reaches the parent; only the left button runs
    // OnLButtonDown and takes the focus.
    e->accept();
    if (e->button() != Qt::LeftButton) return;
    OnLButtonDown();
    setFocus(Qt::MouseFocusReason);
}

void CRouteMixCom::keyPressEvent(QKeyEvent* e) {
    e->accept();
    if (e->modifiers() & Qt::ControlModifier) {
        // The request is posted, not handled here, so it reaches OnMessage only later.
        if (e->key() == Qt::Key_C) PostMessage(this, CopyChannelMessage, 0, 0);
        if (e->key() == Qt::Key_V) PostMessage(this, PasteChannelMessage, 0, 0);
    }
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
        // Neither closes nor moves anything: the tile just keeps the focus.
        setFocus(Qt::OtherFocusReason);
        break;
    default: break;
    }
}
