/*
 * Sends an editor's end report to its owner, and replays a starting key into an editor as a
 * synthetic key press.
 */
#include "controls/in_place_keys.h"

#include <QApplication>
#include <QWidget>

#include "controls/grid_types.h"
#include "platform/gui/control_messages.h"
#include "platform/gui/messages.h"

void SendEndOfEdit(const QWidget* editor, QWidget* owner, unsigned id, int row, int col, const QString& text,
                   unsigned key) {
    // Without an owner nothing is sent.
    if (!owner) return;
    GRIDDISPINFO info;
    info.hdr.from = editor;
    info.hdr.id = id;
    info.hdr.code = GRIDN_ENDEDIT;
    info.item.row = row;
    info.item.col = col;
    info.item.mask = GRIDMASK_TEXT | GRIDMASK_DATA;
    info.item.text = text.toStdString();
    // The ending key travels in data; toStdString gives the text as UTF-8.
    info.item.data = static_cast<std::intptr_t>(key);
    SendMessage(TargetOf(owner), WM_NOTIFY, id, reinterpret_cast<std::intptr_t>(&info));
}

void TypeCharacter(QWidget* editor, char32_t character) {
    // Backspace and Escape are sent as their own keys, so Backspace deletes instead of inserting a
    // control character; any other code point goes as text with an unknown key.
    QKeyEvent key = character == GridKey::Back
                        ? QKeyEvent(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"))
                    : character == GridKey::Escape
                        ? QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"))
                        : QKeyEvent(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUcs4(&character, 1));
    QApplication::sendEvent(editor, &key);
}
