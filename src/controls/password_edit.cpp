#include "controls/password_edit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

CPassWordEdit::CPassWordEdit(QWidget* parent) : QLineEdit(parent) {
    setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhNoPredictiveText);
}

bool CPassWordEdit::Accepts(unsigned code) {
    return code == 8 || (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
}

void CPassWordEdit::keyPressEvent(QKeyEvent* e) {
    // Backspace and Delete are editing keys here, whatever character the platform attaches.
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    QString text = e->text();
    // With Ctrl a letter is the control character it types (Ctrl+V is 22), as shortcuts arrive.
    const bool control = (e->modifiers() & Qt::ControlModifier) && !(e->modifiers() & Qt::AltModifier);
    if (control && text.size() == 1 && text[0].isLetter() && text[0].unicode() < 0x80)
        text = QString(QChar(text[0].toUpper().unicode() - 64));
    if (control && text.isEmpty() && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
        text = QString(QChar(e->key() - Qt::Key_A + 1));
    for (QChar c : text) {
        if (!Accepts(c.unicode())) {
            e->ignore();  // on to the dialog as an unused key
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

void CPassWordEdit::inputMethodEvent(QInputMethodEvent* e) {
    QString kept;
    for (QChar c : e->commitString())
        if (Accepts(c.unicode())) kept += c;
    if (kept == e->commitString() && e->preeditString().isEmpty()) {
        QLineEdit::inputMethodEvent(e);
        return;
    }
    QInputMethodEvent filtered;
    filtered.setCommitString(kept);
    QLineEdit::inputMethodEvent(&filtered);
}
