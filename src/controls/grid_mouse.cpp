// The mouse: left press, release and double-click, the right press with the context menu, the
// wheel, the cursor, clicks on heading cells, divider tests, and the start and end of editing.
#include <algorithm>
#include <cstdlib>

#include "controls/grid_model.h"

// Moves focus and selection to the pressed cell, then picks the mouse mode. A press on an already
// selected cell of a focused grid prepares a drag. A heading row goes to OnFixedRowClick. Any
// other cell starts row or cell selection.
void GridModel::OnLButtonDown(GridKeys keys, GridPoint point) {
    // Read before TakeKeyboardFocus below, so a press that only brings focus to the grid never
    // prepares a drag.
    const bool hadFocus = window_ && window_->HasKeyboardFocus();
    mouseMode_ = GRIDMOUSE_SELECTROWS;
    pressPoint_ = point;
    pressedCell_ = GetCellFromPt(point);
    // The heading row does not react; the number column acts for the first data column.
    if (pressedCell_.row == 0) return;
    if (pressedCell_.col == 0) pressedCell_.col = 1;
    if (!IsValid(pressedCell_)) return;

    // With Shift, the anchor is the cell focused before this press, so OnSelecting stretches the
    // selection from there.
    selectionStart_ = keys.shift ? focusCell_ : pressedCell_;
    if (window_) window_->TakeKeyboardFocus();
    // Focus passes through the empty cell {-1, -1} before reaching the pressed cell.
    SetFocusCell({-1, -1});
    SetFocusCell(pressedCell_);
    // Selected, no longer framed; read-only and modified marks stay with the cell.
    SetItemState(pressedCell_.row, pressedCell_.col,
                 (GetItemState(pressedCell_.row, pressedCell_.col) & ~GRIDSTATE_FOCUSED) | GRIDSTATE_SELECTED);
    InvalidateGrid();

    // No capture is taken on this path; if the mode is still GRIDMOUSE_PREPAREDRAG at release,
    // OnLButtonUp resets the selected range.
    if (allowDragAndDrop_ && hadFocus && IsCellSelected(pressedCell_.row, pressedCell_.col)) {
        mouseMode_ = GRIDMOUSE_PREPAREDRAG;
        return;
    }
    // Capture keeps pointer messages coming to the grid outside its window until OnLButtonUp
    // releases it.
    if (window_) window_->SetCapture(true);
    previousSelection_.clear();
    // With Ctrl, the existing selection is copied into previousSelection_; otherwise that copy
    // stays empty.
    if (keys.control) previousSelection_ = selectedCells_;

    if (pressedCell_.row < fixedRows_) {
        OnFixedRowClick(pressedCell_);
        return;
    }
    // Column 0 was already moved to 1, so this return needs more than one fixed column; the mode
    // stays GRIDMOUSE_SELECTROWS and nothing is selected.
    if (pressedCell_.col < fixedCols_) return;
    mouseMode_ = listMode_ ? GRIDMOUSE_SELECTROWS : GRIDMOUSE_SELECTCELLS;
    OnSelecting(pressedCell_);
}

// Finishes what the press started, chosen by mouseMode_, then resets the mode and cursor. It posts
// a click notice when the pressed cell is valid.
void GridModel::OnLButtonUp(GridKeys /*keys*/, GridPoint point) {
    if (window_ && window_->HasCapture()) window_->SetCapture(false);
    autoScrollTimer_ = 0;

    // This mode is set by a double-click in an editable grid, or a right press on the focused
    // cell; editing starts here, on focusCell_.
    if (mouseMode_ == GRIDMOUSE_PREPAREEDIT) {
        OnEditCell(focusCell_.row, focusCell_.col, GridKey::Mouse);
    } else if (mouseMode_ == GRIDMOUSE_PREPAREDRAG) {
        ResetSelectedRange();
    } else if ((mouseMode_ == GRIDMOUSE_SIZINGCOLUMN || mouseMode_ == GRIDMOUSE_SIZINGROW) && !(point == pressPoint_)) {
        GridPoint origin;
        if (GetCellOrigin(pressedCell_, origin)) {
            if (mouseMode_ == GRIDMOUSE_SIZINGCOLUMN)
                SetColumnWidth(pressedCell_.col, std::max(point.x - origin.x, 0));
            else
                SetRowHeight(pressedCell_.row, std::max(point.y - origin.y, 0));
            // Scroll ranges depend on the total width and height, so they are recomputed after a
            // resize.
            ResetScrollBars();
            InvalidateGrid();
        }
    }
    mouseMode_ = GRIDMOUSE_NONE;
    if (window_) window_->SetCursorShape(GridCursor::Arrow);
    if (IsValid(pressedCell_) && window_) window_->PostClicked();
}

// Ignored while another mouse mode is active. In an editable grid, it only focuses the cell and
// sets GRIDMOUSE_PREPAREEDIT; the editor opens at the next button release.
void GridModel::OnLButtonDblClk(GridKeys /*keys*/, GridPoint point) {
    CGridCellId cell = GetCellFromPt(point);
    if (!IsValid(cell) || mouseMode_ != GRIDMOUSE_NONE) return;
    if (editable_) {
        // Uses pressedCell_ from the preceding press to refuse heading cells and fixed columns.
        if (pressedCell_.row < fixedRows_ || !IsValid(pressedCell_) || pressedCell_.col < fixedCols_) return;
        if (window_) {
            window_->TakeKeyboardFocus();
            window_->SetCapture(true);
        }
        // Clamped out of the fixed area: with one fixed row and column, cell (0, 3) gives (1, 3).
        SetFocusCell({std::max(cell.row, fixedRows_), std::max(cell.col, fixedCols_)});
        mouseMode_ = GRIDMOUSE_PREPAREEDIT;
        return;
    }
    cell = GetCellFromPt(point);
    if (!IsValid(cell) || cell.row < fixedRows_ || cell.col > fixedCols_) return;
    OnEditCell(cell.row, cell.col, GridKey::Mouse);
    focusCell_ = pressedCell_;
    SendMessageToParent(cell.row, cell.col, NM_DBLCLK);
}

// Like the left press but without capture or heading handling. A right press on the focused cell
// prepares editing, and any other cell is selected. The context menu then opens at the pointer,
// with rightClickedCell_ naming its cell.
void GridModel::OnRButtonDown(GridKeys keys, GridPoint point) {
    mouseMode_ = GRIDMOUSE_SELECTROWS;
    pressPoint_ = point;
    pressedCell_ = GetCellFromPt(point);
    // Heading-row and invalid cells get no selection and no menu.
    if (pressedCell_.row == 0 || !IsValid(pressedCell_)) return;
    selectionStart_ = keys.shift ? focusCell_ : pressedCell_;
    if (window_) window_->TakeKeyboardFocus();
    if (pressedCell_ == focusCell_) {
        mouseMode_ = GRIDMOUSE_PREPAREEDIT;
    } else {
        SetFocusCell({-1, -1});
        OnSelecting(pressedCell_);
    }
    rightClickedCell_ = pressedCell_;
    if (window_) window_->TrackContextMenu(point);
}

// Posts one scroll request per step at 120 delta units per notch. A wheelScrollLines_ of -1 means
// a page per notch. Example: 3 lines and delta -240 give -6, so six LineDown requests; a delta
// under 120 in size gives none.
void GridModel::OnMouseWheel(int delta) {
    if (!window_) return;
    // More steps than rows never move the view further.
    const long long most = std::max(rowCount_, 1);
    auto post = [&](long long count, int up, int down) {
        const int code = count > 0 ? up : down;
        // The step count is capped by the row count, with one step still allowed when there are no
        // rows.
        for (long long i = 0, n = std::min(std::llabs(count), most); i < n; ++i) window_->PostScroll(GridBar::Vertical, code);
    };
    if (wheelScrollLines_ == -1)
        post(delta / 120, GridScroll::PageUp, GridScroll::PageDown);
    else
        post(static_cast<long long>(wheelScrollLines_) * delta / 120, GridScroll::LineUp, GridScroll::LineDown);
}

// Chosen only by mouseMode_, so it follows the divider tests that set these modes.
GridCursor GridModel::CursorShape() const {
    if (mouseMode_ == GRIDMOUSE_OVERCOLUMNDIVIDER) return GridCursor::SizeWE;
    if (mouseMode_ == GRIDMOUSE_OVERROWDIVIDER) return GridCursor::SizeNS;
    return GridCursor::Arrow;
}

void GridModel::OnCaptureChanged() {
    autoScrollTimer_ = 0;
    // Losing capture ends a drag; other modes are left for OnLButtonUp to finish.
    if (mouseMode_ == GRIDMOUSE_DRAGGING) mouseMode_ = GRIDMOUSE_NONE;
}

// On each auto-scroll tick, while the pointer is below, above, right or left of the scrolled area,
// the grid steps one row or column that way, as an arrow key with the current modifiers would. It
// then stretches the selection to the cell at the inner edge.
void GridModel::OnTimer(unsigned id) {
    if (id != AutoScrollTimerId || !window_) return;
    const GridSize client = ClientArea();
    const int fixedHeight = GetFixedRowHeight(), fixedWidth = GetFixedColumnWidth();
    const GridKeys keys = window_->KeyState();
    // Keeps a coordinate in 0..size-1: for a width of 500, -20 gives 0 and 700 gives 499.
    auto clamp = [](int v, int size) { return std::clamp(v, 0, std::max(size - 1, 0)); };
    // One step towards the pointer, then the selection stretched to the cell at the edge.
    auto step = [&](unsigned key, GridPoint edge) {
        OnKeyDown(key, keys);
        OnSelecting(GetCellFromPt(edge, true));
    };
    GridPoint p = window_->CursorPosition();
    if (p.y >= client.cy)
        step(GridKey::Down, {clamp(p.x, client.cx), client.cy - 1});
    else if (p.y < fixedHeight)
        step(GridKey::Up, {clamp(p.x, client.cx), fixedHeight + 1});
    p = window_->CursorPosition();
    if (p.x >= client.cx)
        step(GridKey::Right, {client.cx - 1, clamp(p.y, client.cy)});
    else if (p.x < fixedWidth)
        step(GridKey::Left, {fixedWidth + 1, clamp(p.y, client.cy)});
}

// True within the fixed columns when the point lies within resizeCaptureRange_ pixels of the row's
// top or bottom edge; row 0's top edge is excluded. Example: range 3, row at y 40 with height 20:
// y 42 and y 57 match, y 50 does not.
bool GridModel::MouseOverRowResizeArea(GridPoint point) const {
    if (point.x >= GetFixedColumnWidth()) return false;
    const CGridCellId cell = GetCellFromPt(point);
    GridPoint start;
    if (!GetCellOrigin(cell, start)) return false;
    const int end = start.y + GetRowHeight(cell.row);
    return (point.y - start.y <= resizeCaptureRange_ && cell.row != 0) || end - point.y <= resizeCaptureRange_;
}

// The same test across the heading rows for column edges; column 0's left edge never counts.
bool GridModel::MouseOverColumnResizeArea(GridPoint point) const {
    if (point.y >= GetFixedRowHeight()) return false;
    const CGridCellId cell = GetCellFromPt(point);
    GridPoint start;
    if (!GetCellOrigin(cell, start)) return false;
    const int end = start.x + GetColumnWidth(cell.col);
    return (point.x - start.x <= resizeCaptureRange_ && cell.col != 0) || end - point.x <= resizeCaptureRange_;
}

// In list mode, a heading click sorts only when sortOnClick_ is set. The sorted column flips its
// order, and another column sorts ascending. Otherwise the click selects whole columns, or
// everything in the fixed corner.
void GridModel::OnFixedRowClick(CGridCellId& cell) {
    if (!IsValid(cell)) return;
    if (listMode_) {
        if (!sortOnClick_) return;
        if (cell.col == sortColumn_) {
            sortAscending_ = !sortAscending_;
        } else {
            sortColumn_ = cell.col;
            sortAscending_ = true;
        }
        SortTextItems(sortColumn_, sortAscending_);
        InvalidateGrid();
        return;
    }
    mouseMode_ = cell.col < fixedCols_ ? GRIDMOUSE_SELECTALL : GRIDMOUSE_SELECTCOLUMNS;
    OnSelecting(cell);
}

void GridModel::OnFixedColumnClick(CGridCellId& cell) {
    if (!IsValid(cell)) return;
    // A click in the fixed corner selects everything, any other fixed-column cell selects whole
    // rows.
    mouseMode_ = cell.row < fixedRows_ ? GRIDMOUSE_SELECTALL : GRIDMOUSE_SELECTROWS;
    OnSelecting(cell);
}

void GridModel::OnEditCell(int row, int col, unsigned firstKey) {
    // Scrolls first, because the visibility test and cell rectangle below need the cell on screen.
    EnsureVisible(row, col);
    if (!IsValid(row, col) || !IsCellEditable(row, col) || !IsCellVisible(row, col)) return;
    GridRect rect;
    if (!GetCellRect(row, col, rect)) return;
    // The parent hears GRIDN_BEGINEDIT before the editor is placed over the cell with its text and
    // the key that began editing.
    SendMessageToParent(row, col, GRIDN_BEGINEDIT);
    const std::string text = GetItemText(row, col);
    const unsigned format = GetItemFormat(row, col);
    // Bit 0x2 gives right, else 0x1 centre, else left; right wins when both are set.
    const unsigned align = (format & 0x2) ? GridEditAlign::Right : (format & 0x1) ? GridEditAlign::Center : GridEditAlign::Left;
    CreateInPlaceEditControl(rect, align, GRID_INPLACE_ID, row, col, text, firstKey);
}

void GridModel::CreateInPlaceEditControl(const GridRect&, unsigned, unsigned, int, int, const std::string&, unsigned) {}

void GridModel::OnEndEditCell(int row, int col, const std::string& text) {
    // Unchanged text is ignored, so a cell is marked modified only on a real change.
    if (text == GetItemText(row, col)) return;
    // Marked only when the text was taken (a combo grid may refuse it).
    if (SetItemText(row, col, text)) SetModified(true, row, col);
}
