#pragma once
// What the grid's two in-place editors share: the end record they send their owner, the keys
// they keep from dialogs and the focus chain, and the typing of the key that began the edit.
#include <QEvent>
#include <QKeyEvent>
#include <QString>

class QWidget;

// Sends owner WM_NOTIFY GRIDN_ENDEDIT with a GRIDDISPINFO: row, column, the text and, as data,
// the key that ended the edit (0 for a focus change).
void SendEndOfEdit(const QWidget* editor, QWidget* owner, unsigned id, int row, int col, const QString& text,
                   unsigned key);

// Tab, Return and Escape end an in-place edit.
inline bool IsEndingKey(int qtKey) {
    return qtKey == Qt::Key_Tab || qtKey == Qt::Key_Backtab || qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter ||
           qtKey == Qt::Key_Escape;
}

// An editor keeps its ending keys: a dialog's default and cancel buttons and the focus chain never
// see them; a press goes to press (the editor's key handler). True when the event was taken.
template <class Press>
bool TakeEndingKeys(QEvent* event, Press&& press) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!IsEndingKey(key->key())) return false;
    if (event->type() == QEvent::KeyPress)
        press(key);
    else
        event->accept();
    return true;
}

// Types character into editor as a key would (a Backspace code as the Backspace key).
void TypeCharacter(QWidget* editor, char32_t character);
