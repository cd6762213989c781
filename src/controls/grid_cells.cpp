// Cells and items of the grid: lookup, the item record, single attributes, the selected-cell
// list, modified marks and the search by state.
#include "controls/grid_model.h"

// Row 1, column 2 gives 0x0000000100000002; a negative index is taken as its unsigned 32-bit
// value.
std::uint64_t GridModel::CellKey(int row, int col) {
    // Row first, so the list runs row by row; every address has a key of its own.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(row)) << 32) | static_cast<std::uint32_t>(col);
}

// The minima need no upper check of their own, since min <= max < count covers them.
bool GridModel::IsValid(const CGridCellRange& r) const {
    return r.minRow >= 0 && r.minCol >= 0 && r.maxRow >= 0 && r.maxCol >= 0 && r.maxRow < rowCount_ &&
           r.maxCol < colCount_ && r.minRow <= r.maxRow && r.minCol <= r.maxCol;
}

// Null for a row outside rows_ or a slot that holds no row.
GridModel::GridRow* GridModel::RowAt(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return nullptr;
    return rows_[static_cast<std::size_t>(row)].get();
}

// Null when the address is out of range, or when the row is missing or shorter than col, so
// callers treat null as no cell.
CGridCell* GridModel::GetCell(int row, int col) const {
    if (!IsValid(row, col)) return nullptr;
    GridRow* r = RowAt(row);
    if (!r || static_cast<std::size_t>(col) >= r->size()) return nullptr;
    return (*r)[static_cast<std::size_t>(col)].get();
}

// Keeps selectedCells_ in step with the selected bits: the old cell's key goes, the new cell's key
// comes, and then assigning the slot destroys the old cell. A null cell empties the slot. On
// failure the passed cell is destroyed along with the argument.
bool GridModel::SetCell(int row, int col, std::unique_ptr<CGridCell> cell) {
    if (!IsValid(row, col)) return false;
    GridRow* r = RowAt(row);
    if (!r || static_cast<std::size_t>(col) >= r->size()) return false;
    CGridCell* old = (*r)[static_cast<std::size_t>(col)].get();
    if (old && (old->state & GRIDSTATE_SELECTED)) selectedCells_.erase(CellKey(row, col));
    if (cell && (cell->state & GRIDSTATE_SELECTED)) selectedCells_[CellKey(row, col)] = {row, col};
    (*r)[static_cast<std::size_t>(col)] = std::move(cell);
    return true;
}

// A missing cell has state 0, so it counts as editable whenever the grid is.
bool GridModel::IsCellEditable(int row, int col) const {
    return editable_ && !(GetItemState(row, col) & GRIDSTATE_READONLY);
}

std::unique_ptr<CGridCell> GridModel::CreateCell(int row, int col) {
    auto cell = std::make_unique<CGridCell>();
    // A new cell takes the text format of the cell above it, so a column keeps its alignment; in
    // row 0 it keeps format 0.
    if (row > 0 && col < colCount_) {
        if (const CGridCell* above = GetCell(row - 1, col)) cell->format = above->format;
    }
    cell->font = font_;
    return cell;
}

void GridModel::EmptyCell(CGridCell* cell, int row, int col) {
    if (!cell) return;
    // Going through SetItemState means a selected cell also leaves the selection list; image,
    // data, colours and font are kept.
    SetItemState(row, col, 0);
    cell->text.clear();
}

// Only the fields whose mask bit is set are written, and the text is written without the shadow
// copy or a repaint.
bool GridModel::SetItem(const GRIDITEM* item) {
    if (!item) return false;
    CGridCell* cell = GetCell(item->row, item->col);
    if (!cell) return false;
    if (item->mask & GRIDMASK_TEXT) cell->text = item->text;
    if (item->mask & GRIDMASK_DATA) cell->data = item->data;
    if (item->mask & GRIDMASK_IMAGE) cell->image = item->image;
    if (item->mask & GRIDMASK_STATE) cell->state = item->state;
    if (item->mask & GRIDMASK_FORMAT) cell->format = item->format;
    if (item->mask & GRIDMASK_BKCOLOUR) cell->bkColour = item->bkColour;
    if (item->mask & GRIDMASK_FGCOLOUR) cell->fgColour = item->fgColour;
    if (item->mask & GRIDMASK_FONT) cell->font = item->font;
    return true;
}

// Fills only the masked fields and leaves the others in item as the caller set them.
bool GridModel::GetItem(GRIDITEM* item) const {
    if (!item) return false;
    const CGridCell* cell = GetCell(item->row, item->col);
    if (!cell) return false;
    if (item->mask & GRIDMASK_TEXT) item->text = GetItemText(item->row, item->col);
    if (item->mask & GRIDMASK_DATA) item->data = cell->data;
    if (item->mask & GRIDMASK_IMAGE) item->image = cell->image;
    if (item->mask & GRIDMASK_STATE) item->state = cell->state;
    if (item->mask & GRIDMASK_FORMAT) item->format = cell->format;
    if (item->mask & GRIDMASK_BKCOLOUR) item->bkColour = cell->bkColour;
    if (item->mask & GRIDMASK_FGCOLOUR) item->fgColour = cell->fgColour;
    if (item->mask & GRIDMASK_FONT) item->font = cell->font;
    return true;
}

bool GridModel::SetItemText(int row, int col, const std::string& text) {
    CGridCell* cell = GetCell(row, col);
    if (!cell) return false;
    cell->text = text;
    cell->shadowText = text;
    // Unlike the other setters, a text change repaints the whole grid.
    InvalidateGrid();
    return true;
}

std::string GridModel::GetItemText(int row, int col) const {
    const CGridCell* cell = GetCell(row, col);
    return cell ? cell->text : std::string();
}

bool GridModel::SetItemShadowText(int row, int col, const std::string& text) {
    CGridCell* cell = GetCell(row, col);
    if (!cell) return false;
    cell->shadowText = text;
    return true;
}

std::string GridModel::GetItemShadowText(int row, int col) const {
    const CGridCell* cell = GetCell(row, col);
    return cell ? cell->shadowText : std::string();
}

bool GridModel::SetItemData(int row, int col, std::intptr_t data) {
    CGridCell* cell = GetCell(row, col);
    if (!cell) return false;
    cell->data = data;
    return true;
}

std::intptr_t GridModel::GetItemData(int row, int col) const {
    const CGridCell* cell = GetCell(row, col);
    return cell ? cell->data : 0;
}

bool GridModel::SetItemImage(int row, int col, int image) {
    CGridCell* cell = GetCell(row, col);
    if (!cell) return false;
    cell->image = image;
    return true;
}

int GridModel::GetItemImage(int row, int col) const {
    const CGridCell* cell = GetCell(row, col);
    return cell ? cell->image : -1;
}

bool GridModel::SetItemState(int row, int col, unsigned state) {
    CGridCell* cell = GetCell(row, col);
    if (!cell) return false;
    // The selection list changes only when the selected bit flips, so setting the same state twice
    // is harmless.
    const bool was = (cell->state & GRIDSTATE_SELECTED) != 0;
    const bool now = (state & GRIDSTATE_SELECTED) != 0;
    if (was && !now) selectedCells_.erase(CellKey(row, col));
    if (!was && now) selectedCells_[CellKey(row, col)] = {row, col};
    cell->state = state;
    return true;
}

unsigned GridModel::GetItemState(int row, int col) const {
    const CGridCell* cell = GetCell(row, col);
    return cell ? cell->state : 0;
}

bool GridModel::SetItemFormat(int row, int col, unsigned format) {
    CGridCell* cell = GetCell(row, col);
    if (!cell) return false;
    cell->format = format;
    return true;
}

unsigned GridModel::GetItemFormat(int row, int col) const {
    const CGridCell* cell = GetCell(row, col);
    return cell ? cell->format : 0;
}

bool GridModel::SetItemBkColour(int row, int col, GridColour colour) {
    CGridCell* cell = GetCell(row, col);
    if (!cell) return false;
    cell->bkColour = colour;
    return true;
}

GridColour GridModel::GetItemBkColour(int row, int col) const {
    const CGridCell* cell = GetCell(row, col);
    // A missing cell reports 0 here, not CLR_DEFAULT.
    return cell ? cell->bkColour : 0;
}

bool GridModel::SetItemFgColour(int row, int col, GridColour colour) {
    CGridCell* cell = GetCell(row, col);
    if (!cell) return false;
    cell->fgColour = colour;
    return true;
}

GridColour GridModel::GetItemFgColour(int row, int col) const {
    const CGridCell* cell = GetCell(row, col);
    return cell ? cell->fgColour : 0;
}

bool GridModel::SetItemFont(int row, int col, const GridFontDesc& font) {
    CGridCell* cell = GetCell(row, col);
    if (!cell) return false;
    cell->font = font;
    return true;
}

const GridFontDesc& GridModel::GetItemFont(int row, int col) const {
    const CGridCell* cell = GetCell(row, col);
    // With no cell, the grid's default font is returned, as a reference into the model itself.
    return cell ? cell->font : font_;
}

// Only a row and column both above 0 address a cell; anything else sets the grid-wide flag.
// Marking a cell also marks the grid, but clearing one leaves the grid flag alone. Whenever the
// grid flag ends up false, every cell's mark is wiped, so SetModified(false, -1, -1) clears all of
// them.
void GridModel::SetModified(bool modified, int row, int col) {
    if (row > 0 && col > 0) {
        if (CGridCell* cell = GetCell(row, col)) {
            if (modified) {
                cell->state |= GRIDSTATE_MODIFIED;
                modified_ = true;
            } else {
                cell->state &= ~GRIDSTATE_MODIFIED;
            }
        }
    } else {
        modified_ = modified;
    }
    if (!modified_) {
        for (auto& r : rows_)
            if (r)
                for (auto& cell : *r)
                    if (cell) cell->state &= ~GRIDSTATE_MODIFIED;
    }
}

bool GridModel::GetModified(int row, int col) const {
    if (row > 0 && col > 0) return (GetItemState(row, col) & GRIDSTATE_MODIFIED) != 0;
    return modified_;
}

// Returns the first cell holding any of the wanted state bits. The direction is the first branch
// whose flags match, in the order written. Both combined scans start in start.row at the column
// after start.col; below, left and right run on in reading order from fixedCols_ on later rows,
// while below and right keep every row to columns from firstCol. The single-direction scans stay
// in start's row or column and skip start itself.
CGridCellId GridModel::GetNextItem(const CGridCellId& start, unsigned flags) const {
    const unsigned wanted =
        flags & (GRIDSTATE_DROPHILITED | GRIDSTATE_FOCUSED | GRIDSTATE_SELECTED | GRIDSTATE_READONLY | GRIDSTATE_MODIFIED);
    auto matches = [&](int row, int col) { return (GetItemState(row, col) & wanted) != 0; };
    const unsigned below = flags & GRIDNI_BELOW, left = flags & GRIDNI_TOLEFT, right = flags & GRIDNI_TORIGHT;
    // Start {-1, -1} begins at the first non-fixed row and column, so with below, left and right
    // it finds the first match in reading order.
    const int firstRow = start.row <= 0 ? fixedRows_ : start.row;
    const int firstCol = start.col + 1 <= 0 ? fixedCols_ : start.col + 1;

    if (below && left && right) {
        for (int row = firstRow; row < rowCount_; ++row)
            for (int col = row == firstRow ? firstCol : fixedCols_; col < colCount_; ++col)
                if (matches(row, col)) return {row, col};
    } else if (below && right) {
        for (int row = firstRow; row < rowCount_; ++row)
            for (int col = firstCol; col < colCount_; ++col)
                if (matches(row, col)) return {row, col};
    } else if (flags & GRIDNI_ABOVE) {
        for (int row = start.row - 1; row >= fixedRows_; --row)
            if (matches(row, start.col)) return {row, start.col};
    } else if (below) {
        for (int row = start.row + 1; row < rowCount_; ++row)
            if (matches(row, start.col)) return {row, start.col};
    } else if (left) {
        for (int col = start.col - 1; col >= fixedCols_; --col)
            if (matches(start.row, col)) return {start.row, col};
    } else if (right) {
        for (int col = start.col + 1; col < colCount_; ++col)
            if (matches(start.row, col)) return {start.row, col};
    }
    // Also returned when flags name no direction.
    return {-1, -1};
}
