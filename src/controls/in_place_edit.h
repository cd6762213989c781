#pragma once
// The text editor the grid opens over a cell. It starts from the key that began the edit (a typed
// character replaces the text, Backspace deletes its last character, the mouse or Return puts the
// caret at the end), takes at most eight characters and whole characters only, grows to the right
// while the text needs it (never past the grid's edge), and ends when it loses the focus. Tab,
// Return and Escape end it (Escape with the text it started from), and so do Page Up, Page Down
// and the arrows when the edit was begun by a key or with Control held. The end is reported once
// to the owner as WM_NOTIFY GRIDN_ENDEDIT with a GRIDDISPINFO (row, column, text, and the ending
// key as data, 0 for a focus change); then the editor closes and deletes itself.
#include <QLineEdit>
#include <QPointer>
#include <QRect>
#include <QString>

class CInPlaceEdit : public QLineEdit {
public:
    static constexpr int TextLimit = 8;  // characters

    // parent: the widget it lies on (the grid's client area); owner: the grid that gets the end.
    CInPlaceEdit(QWidget* parent, QWidget* owner, const QRect& rect, unsigned align, unsigned id, int row, int col,
                 const QString& initialText, unsigned firstKey);
    ~CInPlaceEdit() override;

    // Reports the end to the owner (once) and closes.
    void EndEdit();
    bool IsEnded() const { return ended_; }
    unsigned LastKey() const { return lastKey_; }
    const QRect& EditRect() const { return rect_; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Ends by a key: the key is kept and the focus goes back to the grid.
    void EndByKey(unsigned key);
    // Grows to the right when the text needs more room.
    void Widen();

    QPointer<QWidget> owner_;
    unsigned id_;
    int row_, col_;
    QString initialText_;
    unsigned lastKey_ = 0;
    bool exitOnArrows_;
    QRect rect_;
    bool ended_ = false;
};

// Whether text has at most limit characters counted as Unicode code points, with no half of a
// surrogate pair.
bool FitsCharacterLimit(const QString& text, int limit);
