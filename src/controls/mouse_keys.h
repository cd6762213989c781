#pragma once
// The mouse key flags that WM_CONTROL_MOUSE_MOVE carries, from a Qt mouse event.
#include <QMouseEvent>

#include "platform/gui/control_messages.h"

inline unsigned MouseKeyFlags(const QMouseEvent* e) {
    unsigned flags = 0;
    if (e->buttons() & Qt::LeftButton) flags |= MouseKeyLeft;
    if (e->buttons() & Qt::RightButton) flags |= MouseKeyRight;
    if (e->buttons() & Qt::MiddleButton) flags |= MouseKeyMiddle;
    if (e->modifiers() & Qt::ShiftModifier) flags |= MouseKeyShift;
    if (e->modifiers() & Qt::ControlModifier) flags |= MouseKeyControl;
    return flags;
}
