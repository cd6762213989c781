#pragma once
// A one-line edit for passwords: only ASCII letters, digits and Backspace are typed into it;
// every other character (spaces, punctuation, anything beyond ASCII, and the control characters
// of Ctrl+C, Ctrl+V and Ctrl+X) is dropped and goes on to the dialog as an unused key. Keys
// without a character (Delete, the arrows) work as in any edit.
#include <QLineEdit>

class CPassWordEdit : public QLineEdit {
public:
    explicit CPassWordEdit(QWidget* parent = nullptr);
    // Whether a typed character code reaches the edit.
    static bool Accepts(unsigned code);

protected:
    void keyPressEvent(QKeyEvent*) override;
    void inputMethodEvent(QInputMethodEvent*) override;
};
