/*
 * Shows a cell's whole text in a frameless tool popup over the cell, and only when the text is
 * wider than the cell. Create must run first: it records the parent, and Show does nothing without
 * it. Show maps the cell to screen coordinates, measures the text padded with a space on each
 * side, and shows the popup with the mouse grabbed. While the tip is up, a move out of the hover
 * area or any press hides it and hands the event on. A key press hides it and is posted to the
 * parent.
 */
#include "controls/title_tip.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/gui/gdi.h"

CTitleTip::CTitleTip() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMouseTracking(true);
}

CTitleTip::~CTitleTip() {
    if (grabbing_) releaseMouse();
}

bool CTitleTip::Create(QWidget* parent) {
    if (!parent) return false;
    parent_ = parent;
    created_ = true;
    hide();
    return true;
}

void CTitleTip::Show(const QRect& titleRect, const QString& text, int xOffset, const QRect* hoverRect, const QFont* font) {
    if (!created_ || !parent_ || titleRect.isEmpty()) return;
    const QRect hover = hoverRect ? *hoverRect : titleRect;
    hoverScreen_ = QRect(parent_->mapToGlobal(hover.topLeft()), hover.size());
    // The hover area is refreshed even when nothing new is shown, because a tip that is already
    // visible, or an application with no focused widget, stops here.
    if (isVisible() || !QApplication::focusWidget()) return;

    const QRect screenTitle(parent_->mapToGlobal(titleRect.topLeft()), titleRect.size());
    font_ = font ? *font : parent_->font();
    text_ = QLatin1Char(' ') + text + QLatin1Char(' ');
    const int textWidth = QFontMetrics(font_).horizontalAdvance(text_);
    // For example, a cell with left 10 and width 50 (right 59), xOffset 4 and a text 60 wide gives
    // left 14 and width 64, so right is 77. That is beyond 59 - 4 = 55, so the tip is shown.
    QRect shown = screenTitle;
    shown.setLeft(screenTitle.left() + xOffset);
    shown.setWidth(textWidth + xOffset);
    // Only a text that does not fit its cell is shown.
    if (shown.right() <= screenTitle.right() - xOffset) return;
    setGeometry(shown);
    show();
    raise();
    update();
    // The grab sends moves outside the tip here as well, so mouseMoveEvent can tell when the
    // pointer leaves the hover area.
    grabMouse();
    grabbing_ = true;
}

void CTitleTip::Hide() {
    if (!created_) return;
    if (grabbing_) {
        releaseMouse();
        grabbing_ = false;
    }
    hide();
}

void CTitleTip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(SysColor::InfoBackground));
    painter.setPen(ToQColor(SysColor::WindowText));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setFont(font_);
    painter.drawText(rect().adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text_);
}

void CTitleTip::PassOn(QMouseEvent* event) {
    const QPoint global = event->globalPosition().toPoint();
    // Hiding first also releases the grab. A pointer still over the tip, or over no widget at all,
    // sends the event to the parent.
    Hide();
    QWidget* under = QApplication::widgetAt(global);
    if (!under || under == this) under = parent_;
    if (!under) return;
    QMouseEvent passed(event->type(), QPointF(under->mapFromGlobal(global)), QPointF(global), event->button(),
                       event->buttons(), event->modifiers());
    QApplication::sendEvent(under, &passed);
}

void CTitleTip::mouseMoveEvent(QMouseEvent* event) {
    if (hoverScreen_.contains(event->globalPosition().toPoint())) return;
    PassOn(event);
}

void CTitleTip::mousePressEvent(QMouseEvent* event) { PassOn(event); }

void CTitleTip::keyPressEvent(QKeyEvent* event) {
    Hide();
    // A copy is posted to the parent rather than sent, and the event queue owns the heap copy.
    if (parent_)
        QCoreApplication::postEvent(parent_, new QKeyEvent(event->type(), event->key(), event->modifiers(), event->text(),
                                                           event->isAutoRepeat(), static_cast<ushort>(event->count())));
}
