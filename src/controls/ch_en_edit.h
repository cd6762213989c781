#pragma once
// The preset-name edit: its limit counts bytes of the device's 8-bit name field, where a Chinese
// character takes two bytes, and every Chinese character starts on an even byte offset (a space
// is put in front of it when the text before it has an odd length), so that the name splits into
// whole characters on the device.
#include <QLineEdit>

class CChEnEdit : public QLineEdit {
public:
    explicit CChEnEdit(QWidget* parent = nullptr);
    void SetAllowDoubleByte(bool on) { allowDoubleByte_ = on; }
    bool AllowsDoubleByte() const { return allowDoubleByte_; }
    // The byte limit of the text (0: none).
    void SetLimitText(int bytes) { limitBytes_ = bytes; }
    int LimitText() const { return limitBytes_; }

    // Bytes a text takes in the name field: one per ASCII character, two per other character.
    static int ByteLength(const QString& text);
    // Types one character at the caret as the keyboard would.
    void TypeCharacter(QChar c);

protected:
    void keyPressEvent(QKeyEvent*) override;
    void inputMethodEvent(QInputMethodEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    bool InsertIfFits(const QString& s);
    bool allowDoubleByte_ = true;
    int limitBytes_ = 0;
};
