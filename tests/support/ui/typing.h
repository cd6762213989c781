#pragma once
// Typing into a line edit as the user does: focus, select all, type, then move the focus to
// another widget, which commits the text.
#include <QLineEdit>
#include <QString>
#include <QTest>

#include "support/ui/controls_support.h"

inline void TypeAndLeave(QLineEdit* edit, const QString& text, QWidget* away) {
    edit->setFocus();
    ProcessEvents();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    away->setFocus();
    ProcessEvents();
}
