#pragma once
// Qt keys and modifiers in the numbers the grid and its editors use.
#include <Qt>

#include "controls/grid_types.h"

// The key number of a Qt key (0 for a key the grid does not know).
inline unsigned GridKeyCode(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return GridKey::Tab;
    case Qt::Key_Backspace: return GridKey::Back;
    case Qt::Key_Return:
    case Qt::Key_Enter: return GridKey::Return;
    case Qt::Key_Escape: return GridKey::Escape;
    case Qt::Key_Space: return GridKey::Space;
    case Qt::Key_PageUp: return GridKey::Prior;
    case Qt::Key_PageDown: return GridKey::Next;
    case Qt::Key_End: return GridKey::End;
    case Qt::Key_Home: return GridKey::Home;
    case Qt::Key_Left: return GridKey::Left;
    case Qt::Key_Up: return GridKey::Up;
    case Qt::Key_Right: return GridKey::Right;
    case Qt::Key_Down: return GridKey::Down;
    case Qt::Key_Delete: return GridKey::Delete;
    default: break;
    }
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return static_cast<unsigned>(qtKey);
    return 0;
}

inline GridKeys GridKeysOf(Qt::KeyboardModifiers modifiers, int qtKey = 0) {
    return {(modifiers & Qt::ControlModifier) != 0, (modifiers & Qt::ShiftModifier) != 0 || qtKey == Qt::Key_Backtab};
}

// Whether a typed character reaches a cell as one: printable characters and the four control
// characters the editors react to (Backspace, Tab, Return, Escape).
inline bool IsGridCharacter(char32_t c) {
    return c == GridKey::Back || c == GridKey::Tab || c == GridKey::Return || c == GridKey::Escape ||
           (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0));
}
