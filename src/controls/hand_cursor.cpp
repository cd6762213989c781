/*
 * Returns the skin's hand cursor, or Qt's pointing hand when loading yields an arrow.
 */
#include "controls/hand_cursor.h"

#include "platform/gui/resources.h"

QCursor LoadHandCursor() {
    QCursor cursor = LoadCursorResource(HandCursorResource);
    return cursor.shape() == Qt::ArrowCursor ? QCursor(Qt::PointingHandCursor) : cursor;
}
