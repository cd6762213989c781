// The keyboard: moving the focus cell, the edit-command keys, Delete, typing into a cell and the
// end of an in-place edit.
#include <algorithm>

#include "controls/grid_model.h"

void GridModel::OnKeyDown(unsigned key, GridKeys keys) {
    // Without a valid focus cell no key does anything, the shortcuts included.
    if (!IsValid(focusCell_)) return;
    if (keys.control) {
        switch (key) {
        case GridKey::A: OnEditSelectAll(); break;
        case GridKey::X: OnEditCut(); break;
        case GridKey::C: OnEditCopy(); break;
        case GridKey::V: OnEditPaste(); break;
        default: break;
        }
        // The owner may have answered a notification by changing the grid.
        if (!IsValid(focusCell_)) return;
    }

    CGridCellId next = focusCell_;
    bool lineChange = false;
    switch (key) {
    case GridKey::Delete: {
        // A read-only cell ignores Delete entirely: nothing is emptied, no owner is told and
        // nothing is redrawn.
        if (GetItemState(next.row, next.col) & GRIDSTATE_READONLY) break;
        // Only an editable grid empties the cell; every grid tells its owner, which may act on the
        // key itself (the machine-preset list deletes the preset).
        if (IsCellEditable(next) && SetItemText(next.row, next.col, std::string())) SetModified(true, next.row, next.col);
        SendMessageToParent(next.row, next.col, GRIDN_CELLCLEARED);
        RedrawCell(next);
        break;
    }
    // Tab past the last column goes to the first non-fixed column of the next row, and from the
    // last row to the first non-fixed row. Shift+Tab at the first non-fixed column goes to the
    // last column of the row above, but does nothing on the first non-fixed row.
    case GridKey::Tab:
        if (!keys.shift) {
            if (next.col < colCount_ - 1) {
                ++next.col;
            } else {
                next.row = next.row < rowCount_ - 1 ? next.row + 1 : fixedRows_;
                next.col = fixedCols_;
                lineChange = true;
            }
        } else if (next.col > fixedCols_) {
            --next.col;
        } else if (next.col == fixedCols_ && next.row > fixedRows_) {
            --next.row;
            next.col = colCount_ - 1;
            lineChange = true;
        }
        break;
    // Down and Up wrap between the first non-fixed row and the last row; Right and Left stop at
    // the edges.
    case GridKey::Down: next.row = next.row < rowCount_ - 1 ? next.row + 1 : fixedRows_; break;
    case GridKey::Up: next.row = next.row > fixedRows_ ? next.row - 1 : rowCount_ - 1; break;
    case GridKey::Right:
        if (next.col < colCount_ - 1) ++next.col;
        break;
    case GridKey::Left:
        if (next.col > fixedCols_) --next.col;
        break;
    case GridKey::Next: {
        const int before = GetTopleftNonFixedCell().row;
        OnVScroll(GridScroll::PageDown);
        // The focus moves by as many rows as the view moved. Example: top row 5 becomes 15, so
        // focus 8 becomes 18, clamped to the last row. A view that cannot move sends the focus to
        // the last row.
        const int moved = GetTopleftNonFixedCell().row - before;
        next.row = moved != 0 ? std::min(next.row + moved, rowCount_ - 1) : rowCount_ - 1;
        break;
    }
    case GridKey::Prior: {
        const int before = GetTopleftNonFixedCell().row;
        OnVScroll(GridScroll::PageUp);
        const int moved = GetTopleftNonFixedCell().row - before;
        // When the view cannot move, the focus goes to the first non-fixed row.
        next.row = moved != 0 ? std::max(next.row + moved, fixedRows_) : fixedRows_;
        break;
    }
    case GridKey::Home:
        OnVScroll(GridScroll::Top);
        next.row = fixedRows_;
        break;
    case GridKey::End:
        OnVScroll(GridScroll::Bottom);
        next.row = rowCount_ - 1;
        break;
    default:
        break;
    }

    // An unchanged or invalid target ends the key here, with no selection change and no scrolling.
    if (next == focusCell_ || !IsValid(next)) return;
    // Outside a mouse gesture, the move runs as a short selection gesture (rows in list mode,
    // cells otherwise) that starts from an empty earlier selection. OnSelecting then selects from
    // the new cell, and the mode goes back to none.
    if (mouseMode_ == GRIDMOUSE_NONE) {
        previousSelection_.clear();
        mouseMode_ = listMode_ ? GRIDMOUSE_SELECTROWS : GRIDMOUSE_SELECTCELLS;
        selectionStart_ = next;
        SetFocusCell({-1, -1});
        focusCell_ = next;
        OnSelecting(next);
        mouseMode_ = GRIDMOUSE_NONE;
    }
    // A target already in view needs no scrolling and no full repaint.
    if (IsCellVisible(next)) return;

    EnsureVisible(next);
    // One step further in the key's direction shows what comes next, unless that step would hide
    // the new focus cell again (a wrap from the last row to the first).
    const int hPos = GetScrollPos32(GridBar::Horizontal), vPos = GetScrollPos32(GridBar::Vertical);
    switch (key) {
    case GridKey::Tab:
        if (lineChange) {
            OnVScroll(keys.shift ? GridScroll::LineUp : GridScroll::LineDown);
            // A line change also puts the horizontal bar at one end: its maximum for Shift+Tab to
            // the last column, 0 for Tab to the first.
            SetScrollPos32(GridBar::Horizontal, keys.shift ? GetScrollMax(GridBar::Horizontal) : 0);
        } else {
            OnHScroll(keys.shift ? GridScroll::LineLeft : GridScroll::LineRight);
        }
        break;
    case GridKey::Left: OnHScroll(GridScroll::LineLeft); break;
    case GridKey::Right: OnHScroll(GridScroll::LineRight); break;
    case GridKey::Up: OnVScroll(GridScroll::LineUp); break;
    case GridKey::Down: OnVScroll(GridScroll::LineDown); break;
    default: break;
    }
    if (!IsCellVisible(next)) {
        SetScrollPos32(GridBar::Horizontal, hPos);
        SetScrollPos32(GridBar::Vertical, vPos);
    }
    InvalidateGrid();
}

void GridModel::OnChar(unsigned character, GridKeys keys) {
    // Characters typed with Control held or during a mouse gesture are dropped. A Tab is dropped
    // while the grid handles Tab itself; any other character may start an edit of the focus cell,
    // with that character as the first key.
    if (keys.control || mouseMode_ != GRIDMOUSE_NONE) return;
    if (character == GridKey::Tab && handleTabKey_) return;
    OnEditCell(focusCell_.row, focusCell_.col, character);
}

std::intptr_t GridModel::OnEndInPlaceEdit(const GRIDDISPINFO& info) {
    if (!window_) return 0;
    const int row = info.item.row, col = info.item.col;
    OnEndEditCell(row, col, info.item.text);
    InvalidateCellRect(CGridCellId{row, col});
    SendMessageToParent(row, col, GRIDN_ENDEDIT);
    // The editor reports in the item's data the key that ended it. A Tab, or a key from Prior to
    // Down in code order, moves the focus as if it had been pressed, with Control cleared. That
    // key then opens an edit on the new focus cell.
    const auto key = static_cast<unsigned>(info.item.data);
    if (key == GridKey::Tab || (key >= GridKey::Prior && key <= GridKey::Down)) {
        GridKeys keys = window_->KeyState();
        keys.control = false;
        OnKeyDown(key, keys);
        OnEditCell(focusCell_.row, focusCell_.col, key);
    }
    return 0;
}
