/*
 * Limits the edit's text by bytes rather than characters: every printable key and every committed
 * input-method string goes one character at a time through TypeCharacter, which inserts only what
 * fits limitBytes_. ByteLength counts one byte below code 0x80 and two otherwise. A double-byte
 * character is dropped when allowDoubleByte_ is off, and gets a padding space first when the kept
 * text has an odd byte count.
 */
#include "controls/ch_en_edit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

namespace {
bool IsDoubleByte(QChar c) { return c.unicode() >= 0x80; }
}

CChEnEdit::CChEnEdit(QWidget* parent) : QLineEdit(parent) {}

int CChEnEdit::ByteLength(const QString& text) {
    int n = 0;
    for (QChar c : text) n += IsDoubleByte(c) ? 2 : 1;
    return n;
}

bool CChEnEdit::InsertIfFits(const QString& s) {
    // The selection is subtracted because insert() replaces it; with "abcd" and "cd" selected,
    // kept is 2, so under a limit of 4 inserting "xyz" (2 + 3 = 5) is refused.
    const int kept = ByteLength(text()) - ByteLength(selectedText());
    if (limitBytes_ > 0 && kept + ByteLength(s) > limitBytes_) return false;
    insert(s);
    return true;
}

void CChEnEdit::TypeCharacter(QChar c) {
    if (c.isNull() || c.unicode() < 0x20) return;
    if (!IsDoubleByte(c)) {
        InsertIfFits(QString(c));
        return;
    }
    if (!allowDoubleByte_) return;
    // The length in front of the character, without the bytes that the typing replaces.
    const int kept = ByteLength(text()) - ByteLength(selectedText());
    // The space and the character are checked against the limit separately. With "ABC" (3 bytes)
    // and a limit of 5, the space fits (4) but the character (6) does not.
    if (kept % 2 != 0) InsertIfFits(QStringLiteral(" "));
    InsertIfFits(QString(c));
}

void CChEnEdit::keyPressEvent(QKeyEvent* e) {
    const QString typed = e->text();
    // Non-printable keys, DEL and Ctrl/Alt chords go to QLineEdit unchanged, so editing keys and
    // shortcuts keep their normal behaviour.
    const bool printable = !typed.isEmpty() && typed[0].unicode() >= 0x20 && typed[0] != QChar(0x7F) &&
                           !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!printable) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    for (QChar c : typed) TypeCharacter(c);
    e->accept();
}

void CChEnEdit::inputMethodEvent(QInputMethodEvent* e) {
    const QString commit = e->commitString();
    // An event with no committed text is a preedit update and goes to the base class.
    if (commit.isEmpty()) {
        QLineEdit::inputMethodEvent(e);
        return;
    }
    for (QChar c : commit) TypeCharacter(c);
    e->accept();
}

void CChEnEdit::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // Setting the same text again clears QLineEdit's undo history and selection and puts the caret
    // at the end.
    if (allowDoubleByte_) setText(text());
}
