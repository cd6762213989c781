/*
 * Colours list cells through a delegate that asks the list for each cell's colours at paint time.
 * SetItemColor appends a record rather than replacing one, and ColoursFor scans every record, so a
 * later record overrides an earlier one for the same cell. Records are keyed by row and column
 * numbers. For example, SetRowColor(2, red, white) followed by SetItemColor(2, 1, blue, white)
 * gives cell (2, 1) blue text and the rest of row 2 red text.
 */
#include "controls/color_list_ctrl.h"

#include <QHeaderView>
#include <QStyledItemDelegate>

#include <algorithm>

#include "platform/gui/gdi.h"

namespace {
class ColourDelegate : public QStyledItemDelegate {
public:
    explicit ColourDelegate(CColorListCtrl* list) : QStyledItemDelegate(list), list_(list) {}
    // Paints the record's background first, then lets the base delegate draw the content with only
    // the palette's text colour replaced.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const auto colours = list_->ColoursFor(index.row(), index.column());
        painter->fillRect(option.rect, ToQColor(colours.background));
        QStyleOptionViewItem o = option;
        o.palette.setColor(QPalette::Text, ToQColor(colours.text));
        QStyledItemDelegate::paint(painter, o, index);
    }

private:
    CColorListCtrl* list_;
};
}  // namespace

CColorListCtrl::CColorListCtrl(QWidget* parent) : QTableWidget(parent) {
    setItemDelegate(new ColourDelegate(this));
    // Fixed sections cannot be resized by dragging the header edges.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
}

void CColorListCtrl::SetItemColor(int item, int subItem, std::uint32_t text, std::uint32_t background) {
    records_.push_back({item, subItem, text, background});
    // repaint() redraws the viewport at once rather than queueing an update.
    viewport()->repaint();
}

void CColorListCtrl::SetRowColor(int item, std::uint32_t text, std::uint32_t background) {
    // Only the columns existing now get a record; a column added later is drawn in the default
    // colours.
    for (int c = 0; c < columnCount(); ++c) SetItemColor(item, c, text, background);
}

void CColorListCtrl::ClearColors() {
    records_.clear();
    viewport()->repaint();
}

void CColorListCtrl::DeleteAllItems() {
    setRowCount(0);
    ClearColors();
}

bool CColorListCtrl::DeleteItem(int item) {
    // An out-of-range row returns false and leaves the rows and the records untouched.
    if (item < 0 || item >= rowCount()) return false;
    removeRow(item);
    records_.erase(std::remove_if(records_.begin(), records_.end(),
                                  [item](const ColourRecord& r) { return r.item == item; }),
                   records_.end());
    return true;
}

CColorListCtrl::ColourRecord CColorListCtrl::ColoursFor(int item, int subItem) const {
    // The default applies when no record matches: system window text on the system window colour.
    ColourRecord found{item, subItem, SysColor::WindowText, SysColor::Window};
    for (const ColourRecord& r : records_)
        if (r.item == item && r.subItem == subItem) found = r;
    return found;
}
