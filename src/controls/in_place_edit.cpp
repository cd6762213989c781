/*
 * Implements the grid's in-place text editor and the code-point count behind its length limit. The
 * constructor places and fills the line edit, installs a validator that counts code points, then
 * replays the key that began the edit through TypeCharacter. Key presses pass through
 * TakeEndingKeys in event, then keyPressEvent, which either ends the edit through EndByKey or lets
 * QLineEdit type and then calls Widen. A focus loss ends the edit directly. EndEdit is guarded by
 * ended_, so the owner gets at most one end report before the widget closes and deletes itself.
 */
#include "controls/in_place_edit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QValidator>

#include "controls/grid_types.h"
#include "controls/gridctrl_keys.h"
#include "controls/in_place_keys.h"

// A surrogate pair counts as one character: with limit 2, a letter plus one pair passes (three
// UTF-16 units), while an unpaired surrogate fails at once.
bool FitsCharacterLimit(const QString& text, int limit) {
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate()) {
            if (i + 1 >= text.size() || !text[i + 1].isLowSurrogate()) return false;
            ++i;
        } else if (c.isLowSurrogate()) {
            return false;
        }
        if (++count > limit) return false;
    }
    return true;
}

namespace {
// Takes or refuses every change whole: a change that would leave more characters than the limit
// (and more than there were) or half a character is refused, so no character is ever cut.
class WholeCharacters : public QValidator {
public:
    WholeCharacters(QLineEdit* edit, int limit) : QValidator(edit), limit_(limit) {
        // accepted_ follows each accepted text, so the allowance is the larger of the limit and
        // the current length; a 12-character text set from outside may stay at 12, and each
        // shortening lowers the allowance again, down to the limit.
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { accepted_ = Count(text); });
        accepted_ = Count(edit->text());
    }
    State validate(QString& input, int&) const override {
        // A text set from outside may be longer than the limit; the user may still shorten it.
        return FitsCharacterLimit(input, std::max(limit_, accepted_)) ? Acceptable : Invalid;
    }

private:
    // toUcs4 yields one entry per code point, so a surrogate pair counts once.
    static int Count(const QString& text) { return static_cast<int>(text.toUcs4().size()); }
    int limit_;
    int accepted_ = 0;
};

Qt::Alignment AlignmentOf(unsigned align) {
    switch (align) {
    case GridEditAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case GridEditAlign::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}
}  // namespace

// A mouse start sets exitOnArrows_ false, so plain arrows then move the caret instead of ending
// the edit.
CInPlaceEdit::CInPlaceEdit(QWidget* parent, QWidget* owner, const QRect& rect, unsigned align, unsigned id, int row,
                           int col, const QString& initialText, unsigned firstKey)
    : QLineEdit(parent),
      owner_(owner),
      id_(id),
      row_(row),
      col_(col),
      initialText_(initialText),
      exitOnArrows_(firstKey != GridKey::Mouse),
      rect_(rect) {
    // With this attribute, the close at the end of EndEdit also deletes the editor.
    setAttribute(Qt::WA_DeleteOnClose);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAlignment(AlignmentOf(align));
    setGeometry(rect_);
    setFont(parent ? parent->font() : font());
    setText(initialText_);
    // The validator is installed after setText, so the starting text is never refused even when it
    // is longer than the limit; the edit is its QObject parent.
    setValidator(new WholeCharacters(this, TextLimit));
    show();
    setFocus(Qt::OtherFocusReason);

    switch (firstKey) {
    case GridKey::Mouse:
    case GridKey::Return:
        // Mouse and Return keep the cell's text with the caret at its end.
        setCursorPosition(static_cast<int>(text().size()));
        break;
    case GridKey::Back:
        setCursorPosition(static_cast<int>(text().size()));
        // Backspace is replayed as a key, deleting the text's last character.
        TypeCharacter(this, firstKey);
        break;
    default:
        selectAll();
        // Every other start selects all the text; a printable key then replaces it, while Tab and
        // the keys from Space to Down in GridKey's numbering only select.
        if (firstKey == GridKey::Tab || (firstKey >= GridKey::Space && firstKey <= GridKey::Down)) break;
        TypeCharacter(this, firstKey);
        break;
    }
}

// With ended_ set, an EndEdit or key press that reaches the editor while it is destroyed does
// nothing.
CInPlaceEdit::~CInPlaceEdit() { ended_ = true; }

bool CInPlaceEdit::event(QEvent* event) {
    // Tab, Return and Escape are claimed here, before shortcut handling and focus navigation, and
    // handed to keyPressEvent.
    if (TakeEndingKeys(event, [this](QKeyEvent* key) { keyPressEvent(key); })) return true;
    return QLineEdit::event(event);
}

void CInPlaceEdit::keyPressEvent(QKeyEvent* event) {
    event->accept();
    // Keys that arrive after the end are swallowed.
    if (ended_) return;
    // Alt+key belongs to no menu here.
    if (event->modifiers() & Qt::AltModifier) return;
    const unsigned key = GridKeyCode(event->key());
    const bool control = (event->modifiers() & Qt::ControlModifier) != 0;
    switch (key) {
    case GridKey::Prior:
    case GridKey::Next:
    case GridKey::Left:
    case GridKey::Up:
    case GridKey::Right:
    case GridKey::Down:
        // Paging and arrow keys end the edit only when it was begun by a key or Control is held;
        // otherwise QLineEdit moves the caret.
        if (exitOnArrows_ || control) {
            EndByKey(key);
            return;
        }
        break;
    case GridKey::Tab:
    case GridKey::Return:
        EndByKey(key);
        return;
    case GridKey::Escape:
        // The starting text is put back first, so the owner gets the original text with Escape as
        // the key.
        setText(initialText_);
        EndByKey(key);
        return;
    default:
        break;
    }
    const QString before = text();
    QLineEdit::keyPressEvent(event);
    // Widen is tried only when the key made the text longer, as typing does and deleting does not.
    if (text() != before && text().size() > before.size()) Widen();
}

void CInPlaceEdit::Widen() {
    // The room needed is the text plus two spaces: in a 60-pixel cell, text needing 75 grows the
    // editor to 75, capped at the parent's right edge.
    const int needed = fontMetrics().horizontalAdvance(text() + QStringLiteral("  "));
    if (needed <= rect_.width()) return;
    int right = rect_.left() + needed;
    if (parentWidget()) right = std::min(right, parentWidget()->width());
    // The editor only grows; when the parent's edge lies left of its current right edge, nothing
    // changes.
    if (right > rect_.left() + rect_.width()) {
        rect_.setWidth(right - rect_.left());
        setGeometry(rect_);
    }
}

void CInPlaceEdit::EndByKey(unsigned key) {
    lastKey_ = key;
    // If giving the focus back moves it, focusOutEvent runs EndEdit with lastKey_ already set, and
    // the check below skips a second end.
    if (owner_) owner_->setFocus(Qt::OtherFocusReason);
    // Outside an active window the focus does not move; the edit ends all the same.
    if (!ended_) EndEdit();
}

void CInPlaceEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A popup that takes the focus leaves the edit open.
    if (event->reason() == Qt::PopupFocusReason) return;
    EndEdit();
}

void CInPlaceEdit::EndEdit() {
    if (ended_) return;
    ended_ = true;
    // ended_ is set before the report, so nothing the owner does in reply can end the edit again;
    // the close comes after it.
    hide();
    SendEndOfEdit(this, owner_, id_, row_, col_, text(), lastKey_);
    close();
}
