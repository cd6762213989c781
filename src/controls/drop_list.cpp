/*
 * Implements the owner-drawn popup list and its window. CDropListBox keeps one EntryRecord per row
 * in records_, and every insert and delete keeps them index-aligned. A delegate routes painting to
 * DrawItem, which picks colours and uses a bold font with a trailing rule for group headings.
 * CDropWnd creates the list as its child, sizes it with ComputeDropRect when dropped down, and
 * turns the list's SelChange into either a pick sent to the owner button or a return to the
 * current entry. Programmatic selection goes through SetCurSel with signals blocked, so only user
 * clicks and keys raise SelChange.
 */
#include "controls/drop_list.h"

#include <QAbstractButton>
#include <QCursor>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>

#include "platform/gui/control_messages.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/gdi.h"
#include "platform/gui/messages.h"

namespace {

constexpr std::uint32_t FieldColour = ColorValue(27, 34, 50);
constexpr std::uint32_t TealColour = ColorValue(13, 133, 138);
constexpr std::uint32_t White = ColorValue(255, 255, 255);

class DropListDelegate : public QStyledItemDelegate {
public:
    explicit DropListDelegate(CDropListBox* list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // A row counts as highlighted when it is either selected or focused.
        const bool highlighted = (option.state & (QStyle::State_Selected | QStyle::State_HasFocus)) != 0;
        list_->DrawItem(*painter, option.rect, index.row(), highlighted);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        // Every row takes the list's item height, so rows follow the font given to SetFont and not
        // the style's default.
        return QSize(option.rect.width(), list_->GetItemHeight());
    }

private:
    CDropListBox* list_;
};

}  // namespace

CDropListBox::CDropListBox(QWidget* parent)
    : QListWidget(parent), frameColour_(FieldColour), bkColour_(FieldColour), highlightColour_(TealColour) {
    setObjectName(QStringLiteral("dropList"));
    SetDlgCtrlID(this, ControlId);
    setItemDelegate(new DropListDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    // Tracking on the viewport delivers mouse moves with no button held, which mouseMoveEvent uses
    // to make the highlight follow the pointer.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    SetBkColour(bkColour_);
}

CDropListBox::~CDropListBox() = default;

int CDropListBox::InsertEntry(int index, const QString& text, const EntryRecord& record) {
    // Clamping sends a negative index to the front and a large one to the end. The record goes in
    // at the same position as the row, so records_[i] always describes row i.
    index = std::clamp(index, 0, count());
    const bool wasEmpty = records_.empty();
    // True whenever the list grows from one entry to two, so the selection below is made then and
    // not on every insert.
    const bool hadOne = records_.size() == 1;
    records_.insert(records_.begin() + index, record);
    recordAtHand_ = index;
    insertItem(index, text);
    // The first entry opens group 1 only when no group exists yet; AddItem raises the count before
    // inserting a heading, so this is skipped for it.
    if (wasEmpty && groupCount_ == 0) groupCount_ = 1;
    // A filled list starts with its current entry (the first one) selected.
    if (hadOne) SetCurSel(currentEntry_);
    return index;
}

// Appends a plain entry with the default white text and highlight colours.
int CDropListBox::AddString(const QString& text) { return InsertEntry(count(), text, EntryRecord{}); }

int CDropListBox::InsertString(int index, const QString& text) {
    // An index outside the list appends here, whereas InsertEntry alone would put a negative index
    // at the front.
    if (index < 0 || index > count()) index = count();
    return InsertEntry(index, text, EntryRecord{});
}

int CDropListBox::AddItem(const QString& text, int group, std::uint32_t textColour, std::uint32_t highlightTextColour) {
    // Groups are numbered from 1. Group 0, a negative group, or any group past the next new one is
    // refused.
    if (group > groupCount_ + 1 || group < 1) return -1;
    EntryRecord record{false, textColour, highlightTextColour};
    if (group == groupCount_ + 1) {
        ++groupCount_;
        record.heading = true;
        const std::size_t before = records_.size();
        const int index = InsertEntry(count(), text, record);
        // InsertEntry counts the first entry as opening group 1 only for plain entries.
        if (before == 0 && groupCount_ > group) groupCount_ = group;
        return index;
    }
    // Into the given group: just before the next group's heading, or at the end.
    int headings = 0;
    int at = count();
    // The group ends at the (group + 1)-th heading counted from the top. For example, with
    // headings at rows 0 and 3, an entry for group 1 goes in at row 3.
    for (int i = 0; i < int(records_.size()); ++i) {
        if (records_[std::size_t(i)].heading && ++headings == group + 1) {
            at = i;
            break;
        }
    }
    return InsertEntry(at, text, record);
}

int CDropListBox::DeleteItem(int index) {
    if (index < 0 || index >= int(records_.size())) return -1;
    int last = index + 1;
    // A heading's range runs up to the next heading or the end. For example, with headings at rows
    // 0 and 3, deleting row 0 removes rows 0 to 2 and lowers the group count by one.
    if (records_[std::size_t(index)].heading) {
        while (last < int(records_.size()) && !records_[std::size_t(last)].heading) ++last;
        groupCount_ = std::max(0, groupCount_ - 1);
    }
    // Rows are removed from the last one back, so the lower indices stay valid while items are
    // taken. takeItem hands over ownership, which is why each item is deleted here.
    for (int i = last - 1; i >= index; --i) {
        delete takeItem(i);
        records_.erase(records_.begin() + i);
    }
    // The record it pointed at may be gone or shifted, so no record is reported until the next
    // insert or paint.
    recordAtHand_ = -1;
    // The current entry is kept within the list: it moves to the last entry when it passed the
    // end, and to 0 when the list is empty.
    if (currentEntry_ >= count()) currentEntry_ = std::max(0, count() - 1);
    return count();
}

void CDropListBox::ResetContent() {
    records_.clear();
    recordAtHand_ = -1;
    groupCount_ = 0;
    currentEntry_ = 0;
    // The list's own signals stay silent while the rows go, since records_ is already empty by
    // then.
    const QSignalBlocker quiet(this);
    clear();
}

void CDropListBox::SetFont(const QFont& font, bool redraw) {
    // Later calls return at once, so the font given by CDropWnd::CreateFor stays in force.
    if (fontSet_) return;
    fontSet_ = true;
    font_ = font;
    boldFont_ = font;
    boldFont_.setWeight(QFont::Bold);
    QListWidget::setFont(font);
    // The item height is the font's line height, at least 1, and doItemsLayout lays the rows out
    // again at that height.
    itemHeight_ = std::max(1, QFontMetrics(font).height());
    doItemsLayout();
    if (redraw) viewport()->update();
}

const CDropListBox::EntryRecord* CDropListBox::GetCurrentItemData() const { return RecordAt(recordAtHand_); }

const CDropListBox::EntryRecord* CDropListBox::RecordAt(int index) const {
    if (index < 0 || index >= int(records_.size())) return nullptr;
    return &records_[std::size_t(index)];
}

void CDropListBox::SetBkColour(std::uint32_t colour) {
    bkColour_ = colour;
    // The frame follows the background. The palette's Base and Window colours fill the viewport
    // behind and below the rows.
    frameColour_ = colour;
    QPalette pal = palette();
    pal.setColor(QPalette::Base, ToQColor(colour));
    pal.setColor(QPalette::Window, ToQColor(colour));
    setPalette(pal);
    viewport()->setAutoFillBackground(true);
    viewport()->update();
}

void CDropListBox::SetHighlightColour(std::uint32_t colour) {
    highlightColour_ = colour;
    viewport()->update();
}

QString CDropListBox::GetText(int index) const {
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

int CDropListBox::SetCurSel(int index) {
    const QSignalBlocker quiet(this);
    // An index outside the list clears both the current row and the selection and returns -1.
    // Because signals are blocked, neither SelChange nor QListWidget's selection signals fire.
    if (index < 0 || index >= count()) {
        setCurrentRow(-1);
        clearSelection();
        return -1;
    }
    setCurrentRow(index);
    return index;
}

void CDropListBox::DrawItem(QPainter& painter, const QRect& itemRect, int index, bool highlighted) {
    if (index < 0 || index >= count()) return;
    const QString text = GetText(index);
    // Painting moves recordAtHand_, so GetCurrentItemData reports the entry last drawn and not
    // necessarily the one selected.
    recordAtHand_ = index;
    const EntryRecord& record = records_[std::size_t(index)];

    // The item rectangle enlarged by one pixel on every side, framed and filled.
    QRect r = itemRect.adjusted(-1, -1, 1, 1);
    std::uint32_t textColour = record.textColour;
    std::uint32_t fill = bkColour_;
    // Headings never take the highlight colours, so a heading under the pointer looks the same as
    // at rest.
    if (highlighted && !record.heading) {
        fill = highlightColour_;
        textColour = record.highlightTextColour;
    }
    painter.save();
    painter.fillRect(r, ToQColor(fill));
    painter.setPen(ToQColor(frameColour_));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r.adjusted(0, 0, -1, -1));

    // The text area begins at x 4 of the viewport and ends 5 pixels inside the enlarged right
    // edge.
    r.setLeft(4);
    r.setRight(r.right() - 5);
    painter.setPen(ToQColor(textColour));
    // Headings use the bold copy. Plain entries use the stored font once SetFont has run, and the
    // widget's font before that.
    const QFont& f = record.heading ? boldFont_ : (fontSet_ ? font_ : font());
    painter.setFont(f);
    const QFontMetrics fm(f);
    if (!record.heading) {
        // Plain entries are elided at the right to fit the text area.
        painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine,
                         fm.elidedText(text, Qt::ElideRight, std::max(0, r.width())));
    } else {
        painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, text);
        // A heading is drawn whole and followed by a rule from 2 pixels past its text to just
        // inside the viewport's right edge. For example, text ending at x 60 in a 120-pixel
        // viewport gets a rule from 62 to 117.
        const int textRight = r.center().x() + fm.horizontalAdvance(text) / 2;
        const int y = r.top() + r.height() / 2;
        const int x2 = viewport()->width() - 2;
        if (textRight + 2 < x2) painter.drawLine(textRight + 2, y, x2 - 1, y);
    }
    painter.restore();
}

void CDropListBox::mousePressEvent(QMouseEvent* event) {
    // The base handler runs first. A left press on a row then selects it quietly and emits
    // SelChange with the press's screen position, which CDropWnd tests against its own rectangle.
    QListWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const QModelIndex hit = indexAt(event->position().toPoint());
    if (hit.isValid()) {
        SetCurSel(hit.row());
        emit SelChange(event->globalPosition().toPoint());
    }
}

void CDropListBox::mouseMoveEvent(QMouseEvent* event) {
    const QModelIndex hit = indexAt(event->position().toPoint());
    // Hovering moves the selection to the row under the pointer without a signal; a pick happens
    // only on a press or a key.
    if (hit.isValid() && hit.row() != currentRow()) SetCurSel(hit.row());
    if (event->buttons() == Qt::NoButton) return;  // keeps the view from starting a drag selection
    QListWidget::mouseMoveEvent(event);
}

void CDropListBox::keyPressEvent(QKeyEvent* event) {
    // The base handler runs with signals blocked, and SelChange follows only when the key moved
    // the current row. It carries the parent window's CursorPos when one is set, else the real
    // pointer position, so a key-driven change is picked only while the pointer lies over the
    // popup.
    const int before = currentRow();
    {
        const QSignalBlocker quiet(this);
        QListWidget::keyPressEvent(event);
    }
    if (currentRow() != before) {
        auto* wnd = qobject_cast<CDropWnd*>(parentWidget());
        const QPoint cursor = (wnd && wnd->CursorPos) ? wnd->CursorPos() : QCursor::pos();
        emit SelChange(cursor);
    }
}

void CDropListBox::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    // Hides the drop window, which closes the list whenever focus moves elsewhere.
    if (QWidget* wnd = parentWidget()) wnd->hide();
}

// ---------------------------------------------------------------------------------------------

CDropWnd::CDropWnd() : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint) {
    // The popup may activate when shown, which lets showEvent hand the keyboard focus to its list.
    setAttribute(Qt::WA_ShowWithoutActivating, false);
}

CDropWnd::~CDropWnd() = default;

bool CDropWnd::Create(QWidget* ownerButton, int) {
    // A null owner is refused and leaves the window without a list.
    if (!ownerButton) return false;
    owner_ = ownerButton;
    // A popup window whose parent is the button, so it goes when the button goes.
    setParent(ownerButton, Qt::Popup | Qt::FramelessWindowHint);
    // Starts with zero size. DropDown sets the real geometry, and resizeEvent keeps the list
    // filling the window.
    setGeometry(0, 0, 0, 0);
    list_ = new CDropListBox(this);
    list_->setGeometry(rect());
    connect(list_, &CDropListBox::SelChange, this, &CDropWnd::OnListSelChange);
    return true;
}

std::unique_ptr<CDropWnd> CDropWnd::CreateFor(QWidget* ownerButton, const QFont& font) {
    auto drop = std::make_unique<CDropWnd>();
    // A refused Create yields null. Otherwise the list's first SetFont call fixes the font and the
    // item height that DropDown later uses.
    if (!drop->Create(ownerButton, 0)) return nullptr;
    drop->List()->SetFont(font);
    return drop;
}

QRect CDropWnd::DropDown(const QRect& buttonRect, int width, int maxHeight) {
    if (!owner_ || !list_) return {};
    // The button rectangle is mapped to screen coordinates first, because ComputeDropRect and
    // setGeometry for a top-level popup work in screen space.
    const QRect screenButton(owner_->mapToGlobal(buttonRect.topLeft()), buttonRect.size());
    const QRect drop = ComputeDropRect(screenButton, WorkAreaFor(owner_), width, list_->GetCount(),
                                       list_->GetItemHeight(), maxHeight);
    setGeometry(drop);
    show();
    return drop;
}

bool CDropWnd::ApplyPick(int index, unsigned notificationId, const std::function<void()>& beforeRepaint) {
    auto* button = qobject_cast<QAbstractButton*>(owner_);
    // The owner must be a QAbstractButton for its caption to change.
    if (!button || !list_ || index < 0 || index >= list_->GetCount()) return false;
    button->setText(list_->GetText(index));
    // beforeRepaint runs between setting the text and the immediate repaint, so its changes show
    // in that same paint.
    if (beforeRepaint) beforeRepaint();
    button->repaint();
    PostToParent(button, WM_DROPLIST_PICKED, std::intptr_t(notificationId), index);
    list_->SetCurrentItem(index);
    return true;
}

QRect CDropWnd::ScreenRect() const { return QRect(mapToGlobal(QPoint(0, 0)), size()); }

void CDropWnd::OnListSelChange(QPoint cursor) {
    if (!list_) return;
    // The current row is the one just chosen, since both mousePressEvent and keyPressEvent set it
    // before emitting.
    const int sel = list_->GetCurSel();
    // The selected entry's own record decides whether it is a heading.
    const CDropListBox::EntryRecord* record = list_->RecordAt(sel);
    // A heading is not a pick: the list stays open and nothing is sent.
    if (record && record->heading) return;
    // Read before hiding, while the window still stands where the user saw it.
    const QRect screenRect = ScreenRect();
    hide();
    if (screenRect.contains(cursor) && sel >= 0) {
        SendMessage(TargetOf(owner_), WM_DROPLIST_PICKED, sel, 0);
    } else {
        // Restores the highlight to the entry last accepted through ApplyPick.
        list_->SetCurSel(list_->GetCurrentItem());
    }
}

void CDropWnd::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (list_) list_->setGeometry(rect());
}

void CDropWnd::showEvent(QShowEvent* event) {
    // shown_ tracks visibility through the show and hide events; CDropBtn reads it through IsShown
    // when toggling.
    shown_ = true;
    QWidget::showEvent(event);
    // Giving the list focus on show lets keys move the selection and lets focusOutEvent close the
    // window later.
    if (list_) list_->setFocus(Qt::PopupFocusReason);
}

void CDropWnd::hideEvent(QHideEvent* event) {
    shown_ = false;
    QWidget::hideEvent(event);
}

void CDropWnd::mousePressEvent(QMouseEvent* event) {
    // A press on the owner button while the list is open only closes the list; it must not reach
    // the button again and reopen it.
    if (owner_) {
        const QPoint global = event->globalPosition().toPoint();
        const QRect ownerRect(owner_->mapToGlobal(QPoint(0, 0)), owner_->size());
        // The attribute is set on each press, so a press outside the owner button is replayed
        // normally.
        setAttribute(Qt::WA_NoMouseReplay, ownerRect.contains(global));
    }
    QWidget::mousePressEvent(event);
}

QRect WorkAreaFor(const QWidget* widget) {
    QScreen* screen = widget ? widget->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    // Without any screen, a fixed 1024 by 768 area stands in.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QRect ComputeDropRect(const QRect& buttonRect, const QRect& workArea, int dropWidth, int entries, int itemHeight,
                      int maxHeight) {
    // The height shrinks to entries × itemHeight only when that fits under maxHeight. With
    // 16-pixel items and maxHeight 130, 5 entries give 80 and 8 give 128, while 9 (144) keep 130.
    int height = maxHeight;
    if (entries > 0 && itemHeight > 0 && entries < maxHeight / itemHeight + 1 &&
        entries * itemHeight < maxHeight)
        height = entries * itemHeight;
    const int left = buttonRect.left();
    const int top = buttonRect.top();
    const int bottom = buttonRect.top() + buttonRect.height();
    QRect drop(QPoint(left, bottom - 1), QPoint(left + dropWidth - 1, bottom + height - 1));
    const int workBottom = workArea.top() + workArea.height();
    // When it would pass the work area's bottom, the list goes above instead, ending just above
    // the button. For example, with a work area ending at 768, a button whose bottom is 700 and a
    // 130-pixel list, the list spans 130 rows ending one row above the button's top.
    if (bottom + height > workBottom) drop = QRect(left, top - height, dropWidth, height);
    return drop;
}
