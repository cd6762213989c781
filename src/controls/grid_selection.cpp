// The focus cell and the selection: marking the focus cell, selected ranges, selection by rows,
// columns, cells or all, and the selection queries.
#include <algorithm>

#include "controls/grid_model.h"

// An editable grid frames its focus cell; a grid that is not editable shows it selected. The cell
// keeps its other bits (read-only, modified): selecting a cell is no edit.
void GridModel::MarkFocusCell(int row, int col) {
    const unsigned state = GetItemState(row, col);
    if (editable_)
        SetItemState(row, col, state | GRIDSTATE_FOCUSED);
    else
        SetItemState(row, col, (state & ~GRIDSTATE_FOCUSED) | GRIDSTATE_SELECTED);
}

// Repaints the cells of the fixed rows in column col, for a column the focus enters or leaves.
void GridModel::RedrawFixedOfColumn(int col) {
    for (int row = 0; row < fixedRows_; ++row) RedrawCell(row, col);
}

// Repaints the cells of the fixed columns in row row, for a row the focus enters or leaves.
void GridModel::RedrawFixedOfRow(int row) {
    for (int col = 0; col < fixedCols_; ++col) RedrawCell(row, col);
}

// Returns the previous focus cell. Setting the cell that already has the focus sends no
// notification; it only marks the cell again and repaints it with its fixed cells, and then
// returns cell itself.
CGridCellId GridModel::SetFocusCell(CGridCellId cell) {
    if (cell == focusCell_) {
        if (IsValid(cell)) {
            MarkFocusCell(cell.row, cell.col);
            RedrawCell(cell);
            RedrawFixedOfColumn(cell.col);
            RedrawFixedOfRow(cell.row);
        }
        return cell;
    }
    const CGridCellId old = focusCell_;
    // focusCell_ already names the new cell when the owner gets GRIDN_FOCUSLEAVE for the old one.
    focusCell_ = cell;
    if (IsValid(old)) {
        SendMessageToParent(old.row, old.col, GRIDN_FOCUSLEAVE);
        // Only the focus bit is cleared. A selected bit that MarkFocusCell set on a grid that is
        // not editable stays.
        SetItemState(old.row, old.col, GetItemState(old.row, old.col) & ~GRIDSTATE_FOCUSED);
        RedrawCell(old);
        // Fixed cells of a row or column that both cells share are repainted by neither block. For
        // example, moving from (3,2) to (3,5) repaints the fixed cells of columns 2 and 5 but not
        // those of row 3.
        if (old.col != cell.col) RedrawFixedOfColumn(old.col);
        if (old.row != cell.row) RedrawFixedOfRow(old.row);
    }
    if (IsValid(cell)) {
        MarkFocusCell(cell.row, cell.col);
        RedrawCell(cell);
        if (old.col != cell.col) RedrawFixedOfColumn(cell.col);
        if (old.row != cell.row) RedrawFixedOfRow(cell.row);
        // GRIDN_FOCUSENTER goes out only after the cell is marked and repainted.
        SendMessageToParent(cell.row, cell.col, GRIDN_FOCUSENTER);
    }
    return old;
}

void GridModel::SetSelectedRange(const CGridCellRange& range, bool forceRepaint) {
    SetSelectedRange(range.minRow, range.minCol, range.maxRow, range.maxCol, forceRepaint);
}

// Every changed cell is repainted later; the window has no way to paint outside its paint pass,
// so a forced repaint is an ordinary one.
void GridModel::SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, bool /*forceRepaint*/) {
    // With selection disabled the call changes nothing, not even the old selection.
    if (!enableSelection_) return;
    const CGridCellRange range{minRow, minCol, maxRow, maxCol};

    std::vector<CGridCellId> was;
    was.reserve(selectedCells_.size());
    for (const auto& [key, id] : selectedCells_) was.push_back(id);
    for (const CGridCellId& id : was) {
        if (!IsValid(id)) continue;
        SetItemState(id.row, id.col, GetItemState(id.row, id.col) & ~GRIDSTATE_SELECTED);
        // Cells inside the new range are not repainted here: the range loop below selects and
        // repaints them again.
        if (!range.InRange(id.row, id.col)) RedrawCell(id);
    }
    // Unless singleRowSelection_ is set, every cell of previousSelection_ is selected again, so
    // the new range is added to it.
    if (!singleRowSelection_) {
        for (const auto& [key, id] : previousSelection_) {
            if (!IsValid(id)) continue;
            SetItemState(id.row, id.col, GetItemState(id.row, id.col) | GRIDSTATE_SELECTED);
            RedrawCell(id);
        }
    }
    // If IsValid rejects the range, only the clearing above takes effect.
    if (IsValid(range)) {
        for (int row = minRow; row <= maxRow; ++row)
            for (int col = minCol; col <= maxCol; ++col) {
                const unsigned state = GetItemState(row, col);
                // Cells already selected again from previousSelection_ are skipped, so they are
                // not repainted twice.
                if (state & GRIDSTATE_SELECTED) continue;
                SetItemState(row, col, state | GRIDSTATE_SELECTED);
                RedrawCell(row, col);
            }
    }
}

// Gives the bounding box of the selected cells, holes included. For example, (2,3) and (5,1) give
// (2,1)-(5,3). With nothing selected it returns the inverted (rowCount_, colCount_, -1, -1).
CGridCellRange GridModel::GetSelectedCellRange() const {
    CGridCellRange range{rowCount_, colCount_, -1, -1};
    for (const auto& [key, id] : selectedCells_) {
        range.minRow = std::min(range.minRow, id.row);
        range.minCol = std::min(range.minCol, id.col);
        range.maxRow = std::max(range.maxRow, id.row);
        range.maxCol = std::max(range.maxCol, id.col);
    }
    return range;
}

void GridModel::ResetSelectedRange() {
    // The -1 range clears the selection, but previousSelection_ is still selected again unless
    // singleRowSelection_ is set.
    SetSelectedRange(-1, -1, -1, -1);
    SetFocusCell({-1, -1});
}

void GridModel::SelectAllCells() {
    if (!enableSelection_) return;
    // Selects every non-fixed cell.
    SetSelectedRange(fixedRows_, fixedCols_, rowCount_ - 1, colCount_ - 1);
}

void GridModel::SelectColumns(CGridCellId cell) {
    if (!enableSelection_ || cell.col < fixedCols_ || !IsValid(cell)) return;
    // Spans the columns between selectionStart_ and cell in either order, over all non-fixed rows.
    // For example, start column 5 and cell column 2 give columns 2 to 5.
    SetSelectedRange(fixedRows_, std::min(selectionStart_.col, cell.col), rowCount_ - 1,
                     std::max(selectionStart_.col, cell.col));
}

void GridModel::SelectRows(CGridCellId cell) {
    if (!enableSelection_ || cell.row < fixedRows_ || !IsValid(cell)) return;
    // In list mode with single-row selection, only the clicked row is selected and the anchor is
    // ignored.
    if (listMode_ && singleRowSelection_)
        SetSelectedRange(cell.row, fixedCols_, cell.row, colCount_ - 1);
    else
        SetSelectedRange(std::min(selectionStart_.row, cell.row), fixedCols_, std::max(selectionStart_.row, cell.row),
                         colCount_ - 1);
}

void GridModel::SelectCells(CGridCellId cell) {
    if (!enableSelection_ || cell.row < fixedRows_ || cell.col < fixedCols_ || !IsValid(cell)) return;
    // Selects the rectangle whose corners are selectionStart_ and cell.
    SetSelectedRange(std::min(selectionStart_.row, cell.row), std::min(selectionStart_.col, cell.col),
                     std::max(selectionStart_.row, cell.row), std::max(selectionStart_.col, cell.col));
}

void GridModel::OnSelecting(const CGridCellId& cell) {
    if (!enableSelection_) return;
    // Modes other than the four selection gestures, such as sizing or dragging, select nothing.
    switch (mouseMode_) {
    case GRIDMOUSE_SELECTALL: SelectAllCells(); break;
    case GRIDMOUSE_SELECTCOLUMNS: SelectColumns(cell); break;
    case GRIDMOUSE_SELECTROWS: SelectRows(cell); break;
    case GRIDMOUSE_SELECTCELLS: SelectCells(cell); break;
    default: break;
    }
}
