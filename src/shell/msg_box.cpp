/*
 * Creates a hidden zero-size child of the view. Show arms a one-shot timer and opens a plain box;
 * when the timer fires, a Return press and release go to the active modal widget, which the box
 * turns into OK.
 */
#include "shell/msg_box.h"

#include <QApplication>
#include <QKeyEvent>

#include "platform/gui/dialog_template.h"
#include "shell/message_box_dlg.h"

CMsgBox::CMsgBox(QWidget* view) : timers_([this](unsigned id) { OnTimer(id); })
{
    if (view) Create(view);
}

void CMsgBox::Create(QWidget* view)
{
    if (created_) return;
    setParent(view);
    setObjectName(QStringLiteral("{C58EEEB6-94F2-4340-BF72-29C96B42D89A}"));
    setGeometry(0, 0, 0, 0);
    SetDlgCtrlID(this, ControlId);
    hide();
    created_ = true;
}

int CMsgBox::Show(const QString& text)
{
    text_ = text;
    // The timer must be armed before DoMessageBox, which blocks in exec until the box closes.
    timers_.SetTimer(EnterTimerId, EnterDelayMs);
    return DoMessageBox(text_, 0, 0);
}

void CMsgBox::PressEnter()
{
    QWidget* target = QApplication::activeModalWidget();
    if (!target) target = QApplication::focusWidget();
    if (!target) return;
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(target, &down);
    QApplication::sendEvent(target, &up);
}

void CMsgBox::OnTimer(unsigned id)
{
    if (id != EnterTimerId) return;
    // Killed first, so the Enter is sent only once.
    timers_.KillTimer(EnterTimerId);
    PressEnter();
}
