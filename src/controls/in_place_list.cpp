/*
 * Implements the combo grid's in-place list and, for the editable style, the edit field inside it.
 * The field routes its keys: Control with a paging key goes to the list's keyPressEvent, and so do
 * Up, Down, Page Up and Page Down. Escape goes to Cancel, and Tab and Return go to EndByKey. On a
 * focus loss the list and the field each check FocusLeft before ending, since moving between the
 * field, the list and its popup view is not an end. EndEdit reports currentText once through
 * SendEndOfEdit and closes, which deletes the widget.
 */
#include "controls/in_place_list.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyle>

#include "controls/grid_types.h"
#include "controls/gridctrl_keys.h"
#include "controls/in_place_keys.h"

namespace {
// Takes the keys numbered from Prior to Down in GridKey, without End and Home.
bool IsPagingKey(unsigned key) { return key >= GridKey::Prior && key <= GridKey::Down && key != GridKey::End && key != GridKey::Home; }
}  // namespace

// The field is a child of the list and keeps a plain pointer to it.
CInPlaceListEdit::CInPlaceListEdit(CInPlaceList* list) : QLineEdit(list), list_(list) {
    setContextMenuPolicy(Qt::NoContextMenu);
}

bool CInPlaceListEdit::event(QEvent* event) {
    // The ending keys are taken before shortcuts and focus navigation see them.
    if (TakeEndingKeys(event, [this](QKeyEvent* key) { keyPressEvent(key); })) return true;
    return QLineEdit::event(event);
}

void CInPlaceListEdit::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() & Qt::AltModifier) {
        event->accept();
        return;
    }
    const unsigned key = GridKeyCode(event->key());
    if (IsPagingKey(key) && (event->modifiers() & Qt::ControlModifier)) {
        // The list ends the edit with that key.
        list_->keyPressEvent(event);
        return;
    }
    if (key == GridKey::Escape) {
        event->accept();
        list_->Cancel();
        return;
    }
    if (key == GridKey::Tab || key == GridKey::Return) {
        event->accept();
        list_->EndByKey(key);
        return;
    }
    // Up and Down without Control step through the choices (the list takes them).
    if (key == GridKey::Up || key == GridKey::Down || key == GridKey::Prior || key == GridKey::Next) {
        // Left and Right are not among these, so they stay in the field to move the caret.
        list_->keyPressEvent(event);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CInPlaceListEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Focus that moves to the list itself or to its popup does not end the edit.
    if (event->reason() == Qt::PopupFocusReason || !list_->FocusLeft()) return;
    list_->EndEdit();
}

CInPlaceList::CInPlaceList(QWidget* parent, QWidget* owner, const QRect& rect, unsigned comboStyle, unsigned id, int row,
                           int col, const std::vector<QString>& items, const QString& initialText, unsigned firstKey)
    : QComboBox(parent), owner_(owner), initialText_(initialText), id_(id), row_(row), col_(col) {
    setAttribute(Qt::WA_DeleteOnClose);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(ListLines);
    // Only the low two bits choose the style; any value whose low bits are 3 gets no edit field.
    const bool dropList = (comboStyle & 3) == StyleDropDownList;
    if (!dropList) {
        edit_ = new CInPlaceListEdit(this);
        setLineEdit(edit_);
        // With no completer, typing never fills in a choice on its own.
        setCompleter(nullptr);
    }
    for (const QString& item : items) addItem(item);
    setFont(parent ? parent->font() : font());

    // As wide as the widest choice needs, with a scroll bar and two spaces of room.
    const QFontMetrics fm(font());
    int widest = 0;
    for (const QString& item : items) widest = std::max(widest, fm.horizontalAdvance(item));
    // For a widest option of 80 pixels, a 16-pixel scroll bar and 4-pixel spaces, neededWidth_ is
    // 80 + 16 + 8 = 104.
    neededWidth_ = widest + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * fm.horizontalAdvance(QLatin1Char(' '));
    QRect placed = rect;
    // The cell's rectangle only widens, never narrows, and the popup view is held at least as
    // wide.
    if (placed.width() < neededWidth_) placed.setWidth(neededWidth_);
    setGeometry(placed);
    view()->setMinimumWidth(neededWidth_);

    // With no case flag, the first option that starts with the cell's text in any case becomes
    // current; with none, no option is current and an editable list keeps the text in its field.
    const int match = findText(initialText_, Qt::MatchStartsWith);
    if (match >= 0) {
        setCurrentIndex(match);
    } else {
        setCurrentIndex(-1);
        if (edit_) edit_->setText(initialText_);
    }
    show();
    setFocus(Qt::OtherFocusReason);
    // A list with no field has nowhere to type, so the starting key is not replayed.
    if (dropList || !edit_) return;

    switch (firstKey) {
    case GridKey::Mouse:
    case GridKey::Return:
        edit_->setCursorPosition(static_cast<int>(edit_->text().size()));
        break;
    case GridKey::Back:
        edit_->setCursorPosition(static_cast<int>(edit_->text().size()));
        TypeCharacter(edit_, firstKey);
        break;
    default:
        edit_->selectAll();
        // Navigation keys only select; Tab and Escape as characters are nothing to an edit field.
        if ((firstKey >= GridKey::Prior && firstKey <= GridKey::Down) || firstKey == GridKey::Tab ||
            firstKey == GridKey::Escape)
            break;
        // A printable starting key replaces the selected text, while a Backspace start above
        // deletes the last character instead.
        TypeCharacter(edit_, firstKey);
        break;
    }
}

// With ended_ set, an end or key that reaches the list while it is destroyed does nothing.
CInPlaceList::~CInPlaceList() { ended_ = true; }

bool CInPlaceList::event(QEvent* event) {
    if (TakeEndingKeys(event, [this](QKeyEvent* key) { keyPressEvent(key); })) return true;
    return QComboBox::event(event);
}

void CInPlaceList::keyPressEvent(QKeyEvent* event) {
    event->accept();
    // Keys that arrive after the end are swallowed.
    if (ended_) return;
    const unsigned key = GridKeyCode(event->key());
    // Control with a paging key ends the edit with that key; without Control, QComboBox handles
    // the key below.
    if (IsPagingKey(key) && (event->modifiers() & Qt::ControlModifier)) {
        EndByKey(key);
        return;
    }
    if (key == GridKey::Escape) {
        Cancel();
        return;
    }
    if (key == GridKey::Tab || key == GridKey::Return) {
        EndByKey(key);
        return;
    }
    QComboBox::keyPressEvent(event);
}

void CInPlaceList::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    // An editable list ends through its edit field; a list only ends here.
    if (edit_ || event->reason() == Qt::PopupFocusReason || !FocusLeft()) return;
    EndEdit();
}

bool CInPlaceList::FocusLeft() const {
    const QWidget* focus = QApplication::focusWidget();
    // No focus widget at all counts as leaving.
    if (!focus) return true;
    // The list, its edit field and its popup view, with their children, all count as inside.
    return focus != this && !isAncestorOf(focus) && !(view() && (focus == view() || view()->isAncestorOf(focus)));
}

void CInPlaceList::Cancel() {
    // Only an editable list restores the text; a list with no field reports its current choice.
    if (edit_) edit_->setText(initialText_);
    EndByKey(GridKey::Escape);
}

void CInPlaceList::EndByKey(unsigned key) {
    // Once ended, a late key cannot overwrite lastKey_ after the report.
    if (ended_) return;
    lastKey_ = key;
    // Giving the focus to the owner can end the edit through a focus-out with lastKey_ already
    // set; the check below then skips a second end.
    if (owner_) owner_->setFocus(Qt::OtherFocusReason);
    if (!ended_) EndEdit();
}

void CInPlaceList::EndEdit() {
    if (ended_) return;
    ended_ = true;
    hide();
    // currentText is the field's text for an editable list and the selected option otherwise.
    SendEndOfEdit(this, owner_, id_, row_, col_, currentText(), lastKey_);
    close();
}
