/*
 * Implements a clickable link label. It shows the hand cursor and grabs the mouse on the first
 * move over it to follow the hover. While hovered it draws underlined in the hover colour. On a
 * left release inside it, it passes its own text to the installed opener or, with none, to
 * QDesktopServices. The opener lives in one function-local slot shared by every link, and a
 * ResetAllStep sets it back to empty.
 */
#include "controls/link_static.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include "controls/hand_cursor.h"
#include "core/reset_all.h"
#include "controls/static_text_flags.h"

namespace {
CLinkStatic::Opener& OpenerSlot() {
    static CLinkStatic::Opener opener;
    return opener;
}

const ResetAllStep resetOpener{[] { OpenerSlot() = nullptr; }};

bool OpenOnDesktop(const QString& target) {
    // fromUserInput also accepts an address typed without a scheme.
    return QDesktopServices::openUrl(QUrl::fromUserInput(target));
}
}  // namespace

void CLinkStatic::SetOpener(Opener opener) { OpenerSlot() = std::move(opener); }

CLinkStatic::CLinkStatic(QWidget* parent) : QLabel(parent) {
    setMouseTracking(true);
    setCursor(LoadHandCursor());
    setAutoFillBackground(false);
}

CLinkStatic::~CLinkStatic() {
    // A grab still held at destruction is released.
    if (mouseGrabber() == this) releaseMouse();
}

void CLinkStatic::SetStaticStyle(unsigned style) {
    style_ = style;
    update();
}

unsigned CLinkStatic::DrawFlags() const { return StaticTextFlags(style_); }

int CLinkStatic::CancelHover() {
    hover_ = false;
    if (mouseGrabber() == this) releaseMouse();
    RedrawNow();
    // Always returns 0.
    return 0;
}

void CLinkStatic::RedrawNow() {
    // repaint paints at once instead of queueing, and redraws_ counts each forced paint.
    ++redraws_;
    repaint();
}

void CLinkStatic::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ToQColor(background_));
    QFont f = font();
    f.setUnderline(hover_);
    p.setFont(f);
    p.setPen(ToQColor(CurrentTextColor()));
    DrawStaticText(p, text(), rect(), DrawFlags());
}

void CLinkStatic::mouseMoveEvent(QMouseEvent* e) {
    QLabel::mouseMoveEvent(e);
    if (hover_) {
        // While the mouse is held, moves arrive even outside the label; the first one outside its
        // rectangle ends the hover and the grab.
        if (!rect().contains(e->position().toPoint())) {
            hover_ = false;
            if (mouseGrabber() == this) releaseMouse();
        }
        RedrawNow();
        return;
    }
    hover_ = true;
    RedrawNow();
    // Grabbing on entry keeps the moves coming after the pointer leaves, so the hover ends exactly
    // at the label's edge.
    if (isVisible() && mouseGrabber() != this) grabMouse();
}

void CLinkStatic::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    // A release outside the label, or with another button, opens nothing.
    if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint())) return;
    if (mouseGrabber() == this) releaseMouse();
    RedrawNow();
    const QString target = text();
    // An installed opener takes the place of the desktop service; neither one's result is used.
    if (OpenerSlot()) OpenerSlot()(target);
    else OpenOnDesktop(target);
}

void CLinkStatic::leaveEvent(QEvent* e) {
    // After a click the pointer is no longer held; leaving ends the hover look all the same.
    if (hover_) CancelHover();
    QLabel::leaveEvent(e);
}
