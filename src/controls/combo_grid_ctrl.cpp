/*
 * Adds per-column option lists to the grid. AddColumnOptions registers a list for a non-fixed
 * column. Text written to non-fixed rows of such a column must match an option, and editing one of
 * its cells opens a CInPlaceList instead of the grid's text editor. Lookup is a linear scan where
 * the first registration for a column wins, so registering a column twice leaves the first list in
 * effect.
 */
#include "controls/combo_grid_ctrl.h"

#include <algorithm>

#include "controls/in_place_list.h"

CComboGridCtrl::CComboGridCtrl(QWidget* parent) : CGridCtrl(0, 0, 0, 0, parent) {}

CComboGridCtrl::~CComboGridCtrl() = default;

bool CComboGridCtrl::AddColumnOptions(int col, const std::vector<std::string>& options) {
    // Fixed columns are refused; columns that already have a list are not checked.
    if (col < GetFixedColumnCount()) return false;
    optionLists_.push_back({col, options});
    return true;
}

int CComboGridCtrl::FindColumnOptions(int col) const {
    for (std::size_t i = 0; i < optionLists_.size(); ++i)
        if (optionLists_[i].col == col) return static_cast<int>(i);
    return -1;
}

const std::vector<std::string>* CComboGridCtrl::ColumnOptions(int col) const {
    const int index = FindColumnOptions(col);
    return index < 0 ? nullptr : &optionLists_[static_cast<std::size_t>(index)].options;
}

bool CComboGridCtrl::TextAllowed(int row, int col, const std::string& text) const {
    const std::vector<std::string>* options = ColumnOptions(col);
    // Columns without a list and fixed rows accept any text. With options {"On", "Off"}, fixed row
    // 0 may read "Gain", but "Mute" in row 3 is refused.
    if (!options || row < GetFixedRowCount()) return true;
    return std::find(options->begin(), options->end(), text) != options->end();
}

bool CComboGridCtrl::SetItemText(int row, int col, const std::string& text) {
    if (!TextAllowed(row, col, text)) return false;
    return CGridCtrl::SetItemText(row, col, text);
}

bool CComboGridCtrl::SetItem(const GRIDITEM* item) {
    if (!item || !GetCell(item->row, item->col)) return false;
    // Text is checked only when the mask includes it, so other attributes can be set regardless of
    // the options.
    if ((item->mask & GRIDMASK_TEXT) && !TextAllowed(item->row, item->col, item->text)) return false;
    return CGridCtrl::SetItem(item);
}

void CComboGridCtrl::CreateInPlaceEditControl(const GridRect& rect, unsigned align, unsigned id, int row, int col,
                                              const std::string& text, unsigned firstKey) {
    const std::vector<std::string>* options = ColumnOptions(col);
    if (!options) {
        CGridCtrl::CreateInPlaceEditControl(rect, align, id, row, col, text, firstKey);
        return;
    }
    std::vector<QString> items;
    items.reserve(options->size());
    for (const std::string& option : *options) items.push_back(QString::fromStdString(option));
    auto* list = new CInPlaceList(viewport(), this, EditorRect(rect), comboStyle_, id, row, col, items,
                                  QString::fromStdString(text), firstKey);
    // The list becomes the active editor only if it has not already ended during construction.
    if (!list->IsEnded()) SetActiveEditor(list);
}

bool CComboGridCtrl::SetItemTextFromOption(int row, int col, int index) {
    const std::vector<std::string>* options = ColumnOptions(col);
    // A negative index is refused like one past the end: both lie outside the list.
    if (!options || index < 0 || static_cast<std::size_t>(index) >= options->size()) return false;
    // Writes through the base class directly: the text comes from the option list, so the
    // TextAllowed check is not needed.
    return CGridCtrl::SetItemText(row, col, (*options)[static_cast<std::size_t>(index)]);
}
