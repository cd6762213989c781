// The grid's shape: row and column counts, inserting and deleting, row heights and column widths,
// the font with the margin and default sizes it gives, text and cell extents, automatic sizing.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "controls/grid_model.h"

namespace {
// Saturates instead of wrapping. An unsigned size or a sum above INT_MAX reads as INT_MAX, never
// as a negative number.
int ClampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

long long SumOf(const std::vector<unsigned>& sizes, std::size_t from, std::size_t to) {
    long long sum = 0;
    // Stops at the end of the vector, so a to beyond it (for example fixedRows_ past the stored
    // heights) sums only what exists.
    for (std::size_t i = from; i < to && i < sizes.size(); ++i) sum += sizes[i];
    return sum;
}
}  // namespace

bool GridModel::SetRowCount(int rows) {
    if (rows < 0) return false;
    // An unchanged count returns true without repainting.
    if (rows == rowCount_) return true;
    // A count that CountsFit rejects fails before anything changes.
    if (!CountsFit(rows, colCount_)) return false;
    if (rows < fixedRows_) fixedRows_ = rows;
    // The focus is dropped while its cell still exists, because SetFocusCell reads and writes the
    // old cell's state.
    if (focusCell_.row >= rows) SetFocusCell({-1, -1});

    // The cells of removed rows are emptied, bottom up, before the resize destroys their rows.
    for (int row = rowCount_ - 1; row >= rows; --row) {
        if (GridRow* r = RowAt(row))
            for (int col = 0; col < static_cast<int>(r->size()); ++col) EmptyCell((*r)[static_cast<std::size_t>(col)].get(), row, col);
    }
    const int old = rowCount_;
    rowCount_ = rows;
    rows_.resize(static_cast<std::size_t>(rows));
    rowHeights_.resize(static_cast<std::size_t>(rows));
    for (int row = old; row < rows; ++row) {
        // New rows get defaultRowHeight_, with a negative default stored as 0.
        rowHeights_[static_cast<std::size_t>(row)] = static_cast<unsigned>(std::max(defaultRowHeight_, 0));
        auto r = std::make_unique<GridRow>();
        rows_[static_cast<std::size_t>(row)] = std::move(r);
        GridRow& cells = *rows_[static_cast<std::size_t>(row)];
        cells.reserve(static_cast<std::size_t>(colCount_));
        // Each new row receives colCount_ cells.
        for (int col = 0; col < colCount_; ++col) cells.push_back(CreateCell(row, col));
    }
    if (CanRepaint()) {
        ResetScrollBars();
        InvalidateGrid();
    }
    return true;
}

bool GridModel::SetColumnCount(int cols) {
    if (cols < 0) return false;
    if (cols == colCount_) return true;
    if (!CountsFit(rowCount_, cols)) return false;
    if (cols < fixedCols_) fixedCols_ = cols;
    // As in SetRowCount, a focus in a column about to go is dropped before its cell is emptied.
    if (focusCell_.col >= cols) SetFocusCell({-1, -1});

    for (int row = 0; row < rowCount_; ++row) {
        if (GridRow* r = RowAt(row))
            for (int col = static_cast<int>(r->size()) - 1; col >= cols; --col)
                EmptyCell((*r)[static_cast<std::size_t>(col)].get(), row, col);
    }
    const int old = colCount_;
    colCount_ = cols;
    colWidths_.resize(static_cast<std::size_t>(cols));
    for (int col = old; col < cols; ++col)
        colWidths_[static_cast<std::size_t>(col)] = static_cast<unsigned>(std::max(defaultColWidth_, 0));
    for (int row = 0; row < rowCount_; ++row) {
        GridRow* r = RowAt(row);
        if (!r) continue;
        // Longer rows are cut to cols and shorter ones are topped up. For example, a row of 3
        // cells with cols 5 gets cells 3 and 4 created.
        r->resize(std::min<std::size_t>(r->size(), static_cast<std::size_t>(cols)));
        for (int col = static_cast<int>(r->size()); col < cols; ++col) r->push_back(CreateCell(row, col));
    }
    if (CanRepaint()) {
        ResetScrollBars();
        InvalidateGrid();
    }
    return true;
}

bool GridModel::SetFixedRowCount(int fixedRows) {
    if (fixedRows < 0) return false;
    // More fixed rows than rows grows the grid first; if that fails, nothing changes.
    if (fixedRows > rowCount_ && !SetRowCount(fixedRows)) return false;
    // A focus on what becomes a fixed row is dropped.
    if (focusCell_.row < fixedRows) SetFocusCell({-1, -1});
    fixedRows_ = fixedRows;
    InvalidateGrid();
    return true;
}

bool GridModel::SetFixedColumnCount(int fixedCols) {
    if (fixedCols < 0) return false;
    if (fixedCols > colCount_ && !SetColumnCount(fixedCols)) return false;
    if (focusCell_.col < fixedCols) SetFocusCell({-1, -1});
    fixedCols_ = fixedCols;
    InvalidateGrid();
    return true;
}

// Cells shift when a row or column is inserted or deleted, so the selection and the focus go
// first (the remembered previous selection too: its addresses would point at other cells).
void GridModel::ClearSelectionAndFocus() {
    // previousSelection_ is emptied first because SetSelectedRange, called through
    // ResetSelectedRange, would otherwise select those cells again.
    previousSelection_.clear();
    ResetSelectedRange();
}

int GridModel::InsertColumn(const std::string& heading, unsigned format, int col) {
    // Any negative col appends; a col at or past colCount_ fails, so appending is possible only
    // through a negative col.
    if (col >= 0 && col >= colCount_) return -1;
    // The check counts at least one row, because a grid with no rows gets one below.
    if (!CountsFit(std::max(rowCount_, 1), static_cast<long long>(colCount_) + 1)) return -1;
    // The selection and the focus are gone even if a later step returns -1.
    ClearSelectionAndFocus();
    if (rowCount_ == 0 && !SetRowCount(1)) return -1;
    const bool append = col < 0;
    if (append) col = colCount_;
    // Every row is checked before any is changed, so a missing row cannot leave the column half
    // inserted.
    for (int row = 0; row < rowCount_; ++row)
        if (!RowAt(row)) return -1;
    colWidths_.insert(colWidths_.begin() + col, 0u);
    for (int row = 0; row < rowCount_; ++row) {
        GridRow& r = *RowAt(row);
        // The clamp keeps the insert position inside a row shorter than colCount_.
        r.insert(r.begin() + std::min<std::ptrdiff_t>(col, static_cast<std::ptrdiff_t>(r.size())), CreateCell(row, col));
    }
    ++colCount_;
    SetItemText(0, col, heading);
    for (int row = 0; row < rowCount_; ++row) SetItemFormat(row, col, format);
    // The width is the bold heading's extent with margins. Without a measure, GetTextExtent gives
    // 0, so the column has width 0.
    colWidths_[static_cast<std::size_t>(col)] = static_cast<unsigned>(std::max(GetTextExtent(heading, true).cx, 0));
    ResetScrollBars();
    return col;
}

int GridModel::InsertRow(const std::string& heading, int row) {
    if (row >= 0 && row >= rowCount_) return -1;
    if (!CountsFit(static_cast<long long>(rowCount_) + 1, std::max(colCount_, 1))) return -1;
    ClearSelectionAndFocus();
    if (colCount_ == 0 && !SetColumnCount(1)) return -1;
    if (row < 0) row = rowCount_;
    rowHeights_.insert(rowHeights_.begin() + row, 0u);
    rows_.insert(rows_.begin() + row, std::make_unique<GridRow>());
    ++rowCount_;
    GridRow& cells = *rows_[static_cast<std::size_t>(row)];
    cells.reserve(static_cast<std::size_t>(colCount_));
    for (int col = 0; col < colCount_; ++col) cells.push_back(CreateCell(row, col));
    // The heading goes in column 0, and the height is taken from the bold heading.
    SetItemText(row, 0, heading);
    rowHeights_[static_cast<std::size_t>(row)] = static_cast<unsigned>(std::max(GetTextExtent(heading, true).cy, 0));
    ResetScrollBars();
    return row;
}

bool GridModel::DeleteColumn(int col) {
    if (col < 0 || col >= colCount_) return false;
    ClearSelectionAndFocus();
    // All rows are checked before any cell is removed.
    for (int row = 0; row < rowCount_; ++row)
        if (!RowAt(row)) return false;
    for (int row = 0; row < rowCount_; ++row) {
        GridRow& r = *RowAt(row);
        if (static_cast<std::size_t>(col) >= r.size()) continue;
        EmptyCell(r[static_cast<std::size_t>(col)].get(), row, col);
        r.erase(r.begin() + col);
    }
    colWidths_.erase(colWidths_.begin() + col);
    --colCount_;
    // Removing a fixed column shrinks the fixed part. For example, fixedCols_ 2 with column 1
    // deleted gives 1.
    if (col < fixedCols_) --fixedCols_;
    ResetScrollBars();
    return true;
}

bool GridModel::DeleteRow(int row) {
    if (row < 0 || row >= rowCount_) return false;
    ClearSelectionAndFocus();
    GridRow* r = RowAt(row);
    // A missing row fails after the selection and focus are already cleared.
    if (!r) return false;
    for (int col = 0; col < static_cast<int>(r->size()); ++col) EmptyCell((*r)[static_cast<std::size_t>(col)].get(), row, col);
    rows_.erase(rows_.begin() + row);
    rowHeights_.erase(rowHeights_.begin() + row);
    --rowCount_;
    if (row < fixedRows_) --fixedRows_;
    ResetScrollBars();
    return true;
}

bool GridModel::DeleteNonFixedRows() {
    // Rows are deleted bottom up so that the indices of the rows still to be deleted stay put.
    // Failures are ignored and the result is always true.
    for (int row = rowCount_ - 1; row >= fixedRows_; --row) DeleteRow(row);
    return true;
}

bool GridModel::DeleteAllItems() {
    ClearSelectionAndFocus();
    rowHeights_.clear();
    colWidths_.clear();
    // Cells are emptied for every stored row, counted by rows_.size() rather than rowCount_.
    for (int row = 0; row < static_cast<int>(rows_.size()); ++row) {
        if (GridRow* r = RowAt(row))
            for (int col = 0; col < static_cast<int>(r->size()); ++col)
                EmptyCell((*r)[static_cast<std::size_t>(col)].get(), row, col);
    }
    rows_.clear();
    selectedCells_.clear();
    // The focus is reset directly, so no focus notification is sent here.
    focusCell_ = {-1, -1};
    rowCount_ = colCount_ = fixedRows_ = fixedCols_ = 0;
    ResetScrollBars();
    return true;
}

int GridModel::GetRowHeight(int row) const {
    // Out of range gives -1.
    if (row < 0 || row >= rowCount_) return -1;
    return ClampToInt(rowHeights_[static_cast<std::size_t>(row)]);
}

int GridModel::GetColumnWidth(int col) const {
    if (col < 0 || col >= colCount_) return -1;
    return ClampToInt(colWidths_[static_cast<std::size_t>(col)]);
}

bool GridModel::SetRowHeight(int row, int height) {
    // A negative height is refused. Nothing is repainted and the scroll bars are not reset by this
    // call, nor by SetColumnWidth.
    if (row < 0 || row >= rowCount_ || height < 0) return false;
    rowHeights_[static_cast<std::size_t>(row)] = static_cast<unsigned>(height);
    return true;
}

bool GridModel::SetColumnWidth(int col, int width) {
    if (col < 0 || col >= colCount_ || width < 0) return false;
    colWidths_[static_cast<std::size_t>(col)] = static_cast<unsigned>(width);
    return true;
}

// The fixed height and width are sums over the first fixedRows_ or fixedCols_ entries; the virtual
// ones are sums over every row or column.
int GridModel::GetFixedRowHeight() const { return ClampToInt(SumOf(rowHeights_, 0, static_cast<std::size_t>(fixedRows_))); }
int GridModel::GetFixedColumnWidth() const { return ClampToInt(SumOf(colWidths_, 0, static_cast<std::size_t>(fixedCols_))); }
int GridModel::GetVirtualHeight() const { return ClampToInt(SumOf(rowHeights_, 0, rowHeights_.size())); }
int GridModel::GetVirtualWidth() const { return ClampToInt(SumOf(colWidths_, 0, colWidths_.size())); }

void GridModel::OnSetFont(const GridFontDesc& font) {
    // Every cell takes the new font, replacing any font of its own.
    font_ = font;
    for (auto& r : rows_)
        if (r)
            for (auto& cell : *r)
                if (cell) cell->font = font;
    // Without a measure the margin and the default sizes keep their old values. Sizes already
    // stored are never changed; only rows and columns created later use the new defaults.
    if (GridMeasure* m = WindowMeasure()) {
        const GridTextMetrics tm = m->Metrics(font_);
        margin_ = m->TextExtent(font_, " ").cx;
        // For example, height 16, leading 0 and margin 4 give a default row height of 24. An
        // average width of 7 gives a default column width of 12*7+8 = 92.
        defaultRowHeight_ = tm.height + tm.externalLeading + 2 * margin_;
        defaultColWidth_ = 12 * tm.aveCharWidth + 2 * margin_;
    }
    InvalidateGrid();
}

// Bold means weight 600 here. A margin is added on each side, and the result is {0,0} without a
// measure.
GridSize GridModel::GetTextExtent(const std::string& text, bool bold) const {
    GridMeasure* m = WindowMeasure();
    if (!m) return {};
    GridFontDesc font = font_;
    if (bold) font.weight = 600;
    const GridSize size = m->TextExtent(font, text);
    return {size.cx + 2 * margin_, size.cy + 2 * margin_};
}

// Fixed cells are measured in bold. Text gets four margins of width and two of height. An image in
// range sits beside the text, and the taller of the two wins. For example, text 50x16 with margin
// 3 gives 62x22; a 16x16 image adds 17, giving 79x22.
GridSize GridModel::GetCellExtent(int row, int col) const {
    GridMeasure* m = WindowMeasure();
    if (!m) return {};
    const CGridCell* cell = GetCell(row, col);
    GridFontDesc font = cell ? cell->font : font_;
    if (IsCellFixed(row, col)) font.weight = 600;
    GridSize text = m->TextExtent(font, cell ? cell->text : std::string());
    text.cx += 4 * margin_;
    text.cy += 2 * margin_;
    GridSize image;
    if (imageList_ && cell && cell->image >= 0 && cell->image < imageList_->Count()) {
        const GridSize s = imageList_->ImageSize();
        image = {s.cx + 1, s.cy + 1};
    }
    return {text.cx + image.cx, std::max(text.cy, image.cy)};
}

// The widest cell of the column, fixed rows included, sets its width; with no rows the width
// becomes 0.
bool GridModel::AutoSizeColumn(int col) {
    if (col < 0 || col >= colCount_ || !WindowMeasure()) return false;
    int width = 0;
    for (int row = 0; row < rowCount_; ++row) width = std::max(width, GetCellExtent(row, col).cx);
    colWidths_[static_cast<std::size_t>(col)] = static_cast<unsigned>(width);
    ResetScrollBars();
    return true;
}

// The tallest cell of the row, fixed columns included, sets its height.
bool GridModel::AutoSizeRow(int row) {
    if (row < 0 || row >= rowCount_ || !WindowMeasure()) return false;
    int height = 0;
    for (int col = 0; col < colCount_; ++col) height = std::max(height, GetCellExtent(row, col).cy);
    rowHeights_[static_cast<std::size_t>(row)] = static_cast<unsigned>(height);
    ResetScrollBars();
    return true;
}

void GridModel::AutoSizeColumns() {
    // Each AutoSizeColumn call resets the scroll bars again.
    for (int col = 0; col < colCount_; ++col) AutoSizeColumn(col);
}

void GridModel::AutoSizeRows() {
    for (int row = 0; row < rowCount_; ++row) AutoSizeRow(row);
}

void GridModel::AutoSize() {
    if (!WindowMeasure()) return;
    // Sizes are zeroed first, so AutoSize can shrink as well as grow. One pass over all cells then
    // takes each column's widest and each row's tallest cell.
    std::fill(colWidths_.begin(), colWidths_.end(), 0u);
    std::fill(rowHeights_.begin(), rowHeights_.end(), 0u);
    for (int row = 0; row < rowCount_; ++row)
        for (int col = 0; col < colCount_; ++col) {
            const GridSize size = GetCellExtent(row, col);
            unsigned& w = colWidths_[static_cast<std::size_t>(col)];
            unsigned& h = rowHeights_[static_cast<std::size_t>(row)];
            w = std::max(w, static_cast<unsigned>(std::max(size.cx, 0)));
            h = std::max(h, static_cast<unsigned>(std::max(size.cy, 0)));
        }
    // Repainting follows only when allowDraw_ is set.
    if (allowDraw_) {
        ResetScrollBars();
        InvalidateGrid();
    }
}

namespace {
// Spreads difference over the sizes: each grows by its share, the first ones by one pixel of the
// remainder each; a size never goes below 0.
void SpreadDifference(std::vector<unsigned>& sizes, long long difference) {
    if (sizes.empty()) return;
    const long long count = static_cast<long long>(sizes.size());
    // The share truncates toward zero. For example, {10,10,10} with +7 gives share 2 and remainder
    // 1, so {13,12,12}; with -7 it gives share -2, so {7,8,8}.
    const long long share = difference / count;
    const long long remainder = std::llabs(difference) % count;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        long long v = static_cast<long long>(sizes[i]) + share;
        if (static_cast<long long>(i) < remainder) v += difference > 0 ? 1 : -1;
        // Clamping at 0 can leave the total different from the target when sizes would go
        // negative.
        sizes[i] = static_cast<unsigned>(std::clamp<long long>(v, 0, INT_MAX));
    }
}
}  // namespace

void GridModel::ExpandColumnsToFit() {
    if (colCount_ <= 0) return;
    // The difference to the client width may be negative, which shrinks the columns; fixed columns
    // take their share too.
    SpreadDifference(colWidths_, static_cast<long long>(ClientArea().cx) - SumOf(colWidths_, 0, colWidths_.size()));
    if (allowDraw_) InvalidateGrid();
}

void GridModel::ExpandRowsToFit() {
    if (rowCount_ <= 0) return;
    SpreadDifference(rowHeights_, static_cast<long long>(ClientArea().cy) - SumOf(rowHeights_, 0, rowHeights_.size()));
    if (allowDraw_) InvalidateGrid();
}

void GridModel::ExpandToFit() {
    ExpandColumnsToFit();
    ExpandRowsToFit();
    // Columns are fitted a second time, after the rows, against the client area as it is at that
    // point.
    ExpandColumnsToFit();
}
