#pragma once
// The combo list the combo grid opens over a cell of a column with options: the options in their
// order, the cell's text as the start (a choice it begins selects that choice, without regard to
// case, else the text stays in the edit field), four lines in the dropped list. Down and Up step
// through the choices; Tab, Return and Escape end the edit (Escape with the text it started from),
// Page Up, Page Down and the arrows end it only with Control held; losing the focus ends it too.
// The end is reported once to the owner as WM_NOTIFY GRIDN_ENDEDIT with a GRIDDISPINFO (row,
// column, the edit field's text, and the ending key as data); then the list closes and deletes
// itself.
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QRect>
#include <QString>
#include <vector>

class CInPlaceList;

// The edit field of the list: it hands the ending keys to the list.
class CInPlaceListEdit : public QLineEdit {
public:
    static constexpr int ControlId = 1001;
    explicit CInPlaceListEdit(CInPlaceList* list);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    CInPlaceList* list_;
};

class CInPlaceList : public QComboBox {
public:
    static constexpr int ListLines = 4;
    // Combo styles: an edit field with a list, or a list only.
    static constexpr unsigned StyleDropDown = 2;
    static constexpr unsigned StyleDropDownList = 3;

    CInPlaceList(QWidget* parent, QWidget* owner, const QRect& rect, unsigned comboStyle, unsigned id, int row, int col,
                 const std::vector<QString>& items, const QString& initialText, unsigned firstKey);
    ~CInPlaceList() override;

    void EndEdit();
    // Ends by a key: the key is kept and the focus goes back to the grid.
    void EndByKey(unsigned key);
    // Escape: the text the edit started from, then the end.
    void Cancel();
    bool IsEnded() const { return ended_; }
    unsigned LastKey() const { return lastKey_; }
    CInPlaceListEdit* EditField() const { return edit_; }
    // The width the widest option needs (with room for a scroll bar and two spaces).
    int NeededWidth() const { return neededWidth_; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class CInPlaceListEdit;
    // Whether the focus went somewhere outside the list (its popup and edit field are inside).
    bool FocusLeft() const;

    QPointer<QWidget> owner_;
    CInPlaceListEdit* edit_ = nullptr;
    QString initialText_;
    unsigned id_;
    int row_, col_;
    unsigned lastKey_ = 0;
    int neededWidth_ = 0;
    bool ended_ = false;
};
