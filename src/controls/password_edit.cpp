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
    const QString text = e->text();
    // Backspace arrives as a key with the character 8 on some platforms and without one on others.
    if (!text.isEmpty() && e->key() != Qt::Key_Backspace) {
        for (QChar c : text) {
            if (!Accepts(c.unicode())) {
                e->ignore();
                return;
            }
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
