// Where cells lie in the client area: the top-left scrolled cell, hit-testing, cell origins and
// rectangles, the visible ranges, visibility, scrolling a cell into view and invalidating cells.
#include <algorithm>
#include <climits>

#include "controls/grid_model.h"

// Scroll positions are pixels into the non-fixed area. Each axis adds the sizes of the indices
// from the first non-fixed one until the sum reaches the position, so the result is the first
// index whose leading edge is at or past it, and never past the last index. Example: column widths
// 50, no fixed columns, hPos 120: the sums 50, 100 and 150 give column 3, because column 2 starts
// at 100, before 120.
CGridCellId GridModel::GetTopleftNonFixedCell() const {
    const int vPos = GetScrollPos32(GridBar::Vertical);
    const int hPos = GetScrollPos32(GridBar::Horizontal);
    int col = fixedCols_;
    for (long long right = 0; right < hPos && col < colCount_ - 1; ++col) right += GetColumnWidth(col);
    int row = fixedRows_;
    for (long long bottom = 0; bottom < vPos && row < rowCount_ - 1; ++row) bottom += GetRowHeight(row);
    return {row, col};
}

CGridCellId GridModel::GetCellFromPt(GridPoint point, bool allowFixed) const {
    const CGridCellId topLeft = GetTopleftNonFixedCell();
    // One axis: the first fixed index whose running edge passes p, else the first scrolled one.
    auto locate = [](int p, bool allow, int fixedCount, int fixedSize, int first, int count, auto sizeOf) {
        // A point left of or above the client area hits nothing, and neither does a point inside
        // the headings when fixed cells are not wanted.
        if (p < 0 || (!allow && p < fixedSize)) return -1;
        long long edge = 0;
        if (p < fixedSize) {
            for (int i = 0; i < fixedCount; ++i) {
                edge += sizeOf(i);
                if (edge > p) return i;
            }
            return -1;
        }
        // Past the headings, the scrolled cells start at the fixed size and begin with the
        // top-left scrolled index, so no scrolled-away cell can be hit. Example: fixed width 20,
        // top-left column 3, widths 50, x = 85: the edges 70 and 120 give column 4.
        edge = fixedSize;
        for (int i = first; i < count; ++i) {
            edge += sizeOf(i);
            if (edge > p) return i;
        }
        // Past the last cell there is no hit; the two axes are searched separately, so a point may
        // come back with only one coordinate -1.
        return -1;
    };
    const int col = locate(point.x, allowFixed, fixedCols_, GetFixedColumnWidth(), topLeft.col, colCount_,
                           [this](int i) { return GetColumnWidth(i); });
    const int row = locate(point.y, allowFixed, fixedRows_, GetFixedRowHeight(), topLeft.row, rowCount_,
                           [this](int i) { return GetRowHeight(i); });
    return {row, col};
}

bool GridModel::GetCellOrigin(int row, int col, GridPoint& origin) const {
    if (!IsValid(row, col)) return false;
    CGridCellId topLeft{fixedRows_, fixedCols_};
    // A cell that is a heading on both axes keeps the fixed start, so it needs no walk of the
    // scroll position.
    if (col >= fixedCols_ || row >= fixedRows_) topLeft = GetTopleftNonFixedCell();
    // Scrolled rows or columns before the top-left one lie above or left of the view and get no
    // origin; those beyond the client area still get one.
    if (row >= fixedRows_ && row < topLeft.row) return false;
    if (col >= fixedCols_ && col < topLeft.col) return false;

    long long x = 0;
    if (col < fixedCols_) {
        for (int i = 0; i < col; ++i) x += GetColumnWidth(i);
    } else {
        x = GetFixedColumnWidth();
        for (int i = topLeft.col; i < col; ++i) x += GetColumnWidth(i);
    }
    long long y = 0;
    if (row < fixedRows_) {
        for (int i = 0; i < row; ++i) y += GetRowHeight(i);
    } else {
        y = GetFixedRowHeight();
        for (int i = topLeft.row; i < row; ++i) y += GetRowHeight(i);
    }
    // The sums run in long long and are clamped to INT_MAX, so a very long grid cannot wrap an
    // int.
    origin = {static_cast<int>(std::min<long long>(x, INT_MAX)), static_cast<int>(std::min<long long>(y, INT_MAX))};
    return true;
}

bool GridModel::GetCellRect(int row, int col, GridRect& rect) const {
    GridPoint origin;
    if (!GetCellOrigin(row, col, origin)) return false;
    // Right and bottom are last pixels: an origin x of 20 with width 50 spans 20 to 69.
    rect = {origin.x, origin.y, origin.x + GetColumnWidth(col) - 1, origin.y + GetRowHeight(row) - 1};
    return true;
}

bool GridModel::GetTextRect(int row, int col, GridRect& rect) const {
    const CGridCell* cell = GetCell(row, col);
    if (!cell || !GetCellRect(row, col, rect)) return false;
    // Only an image index inside the list moves the text's left edge past the image width and the
    // margin; -1 or an index past the list leaves the whole cell to the text.
    if (imageList_ && cell->image >= 0 && cell->image < imageList_->Count())
        rect.left += imageList_->ImageSize().cx + margin_;
    return true;
}

bool GridModel::GetCellRangeRect(const CGridCellRange& range, GridRect& rect) const {
    GridPoint minOrigin, maxOrigin;
    // Both corners need an origin, so a range whose first cell is scrolled off yields no
    // rectangle.
    if (!GetCellOrigin(range.minRow, range.minCol, minOrigin)) return false;
    if (!GetCellOrigin(range.maxRow, range.maxCol, maxOrigin)) return false;
    rect = {minOrigin.x, minOrigin.y, maxOrigin.x + GetColumnWidth(range.maxCol) - 1,
            maxOrigin.y + GetRowHeight(range.maxRow) - 1};
    return true;
}

namespace {
// The last index of a scrolled run that starts at edge and reaches the client edge (clamped to
// it) or the end of the run; edge comes back as the run's far edge.
template <class SizeOf>
int LastVisible(int first, int count, long long& edge, int clientEdge, bool clamp, SizeOf sizeOf) {
    // Example: edge 20 (the fixed height), first row 2, row heights 30, client height 100: the
    // edges 50, 80 and 110 reach 100 at row 4, so 4 is returned and edge becomes 100, or stays 110
    // without clamping.
    int i = first;
    for (; i < count; ++i) {
        edge += sizeOf(i);
        if (edge >= clientEdge) {
            if (clamp) edge = clientEdge;
            break;
        }
    }
    // When the run ends before the client edge, i equals count, and the min brings it back to the
    // last index.
    return std::min(i, count - 1);
}
}  // namespace

CGridCellRange GridModel::GetVisibleNonFixedCellRange(GridRect* rect) const {
    const GridSize client = ClientArea();
    const CGridCellId topLeft = GetTopleftNonFixedCell();
    long long bottom = GetFixedRowHeight();
    const int maxRow = LastVisible(topLeft.row, rowCount_, bottom, client.cy, true, [this](int i) { return GetRowHeight(i); });
    long long right = GetFixedColumnWidth();
    const int maxCol = LastVisible(topLeft.col, colCount_, right, client.cx, true, [this](int i) { return GetColumnWidth(i); });
    // The rectangle starts at the client origin, headings included, and ends at the clamped far
    // edges of the last visible cells.
    if (rect)
        *rect = {0, 0, static_cast<int>(std::min<long long>(right, INT_MAX)), static_cast<int>(std::min<long long>(bottom, INT_MAX))};
    return {topLeft.row, topLeft.col, maxRow, maxCol};
}

CGridCellRange GridModel::GetUnobstructedNonFixedCellRange() const {
    const GridSize client = ClientArea();
    const CGridCellId topLeft = GetTopleftNonFixedCell();
    long long bottom = GetFixedRowHeight();
    int maxRow = LastVisible(topLeft.row, rowCount_, bottom, client.cy, false, [this](int i) { return GetRowHeight(i); });
    // Without clamping, an edge past the client edge means the last row is cut off, so that row is
    // dropped. In the example above the edge is 110, so row 3 is the last fully shown row.
    if (maxRow > 0 && bottom > client.cy) --maxRow;
    long long right = GetFixedColumnWidth();
    int maxCol = LastVisible(topLeft.col, colCount_, right, client.cx, false, [this](int i) { return GetColumnWidth(i); });
    if (maxCol > 0 && right > client.cx) --maxCol;
    return {topLeft.row, topLeft.col, maxRow, maxCol};
}

bool GridModel::IsCellVisible(int row, int col) const {
    if (!window_ || !IsValid(row, col)) return false;
    CGridCellId topLeft{fixedRows_, fixedCols_};
    if (col >= fixedCols_ || row >= fixedRows_) topLeft = GetTopleftNonFixedCell();
    if (row >= fixedRows_ && row < topLeft.row) return false;
    if (col >= fixedCols_ && col < topLeft.col) return false;
    const GridSize client = ClientArea();
    // The cell's first pixel must lie inside the client area on both axes.
    auto startsInside = [](int index, int fixedCount, int fixedSize, int first, int clientEdge, auto sizeOf) {
        long long edge = index < fixedCount ? 0 : fixedSize;
        // Each index's leading edge is tested before its size is added, and the target's edge is
        // tested last. Example: client width 100, fixed width 20, top-left column 3, widths 50:
        // column 4 starts at 70 and is visible, column 5 starts at 120 and is not.
        for (int i = index < fixedCount ? 0 : first; i <= index; ++i) {
            if (edge >= clientEdge) return false;
            edge += sizeOf(i);
        }
        return true;
    };
    return startsInside(col, fixedCols_, GetFixedColumnWidth(), topLeft.col, client.cx, [this](int i) { return GetColumnWidth(i); }) &&
           startsInside(row, fixedRows_, GetFixedRowHeight(), topLeft.row, client.cy, [this](int i) { return GetRowHeight(i); });
}

void GridModel::EnsureVisible(int row, int col) {
    // An address outside the grid has nothing to show (and would ask for endless steps).
    if (!IsValid(row, col)) return;
    // The range is taken once, before any step, and its distances from the target are used as step
    // counts.
    const CGridCellRange visible = GetVisibleNonFixedCellRange();
    // Each step is handled at once; a step that no longer moves the view ends the run.
    auto steps = [this](GridBar bar, int code, int count) {
        for (int i = 0; i < count; ++i) {
            const int before = GetScrollPos32(bar);
            bar == GridBar::Horizontal ? OnHScroll(code) : OnVScroll(code);
            if (GetScrollPos32(bar) == before) break;
        }
    };
    // A negative count runs no step, so at most one direction of each axis moves. Example: with
    // maxCol 6, column 9 asks for three LineRight steps.
    steps(GridBar::Horizontal, GridScroll::LineRight, col - visible.maxCol);
    steps(GridBar::Horizontal, GridScroll::LineLeft, visible.minCol - col);
    steps(GridBar::Vertical, GridScroll::LineDown, row - visible.maxRow);
    steps(GridBar::Vertical, GridScroll::LineUp, visible.minRow - row);
    GridRect rect;
    // The visible range counts a partly shown last cell, so a cell whose far edge is still past
    // the client edge gets one more step on that axis.
    if (GetCellRect(row, col, rect)) {
        const GridSize client = ClientArea();
        if (rect.right > client.cx) OnHScroll(GridScroll::LineRight);
        if (rect.bottom > client.cy) OnVScroll(GridScroll::LineDown);
    }
}

bool GridModel::InvalidateCellRect(const CGridCellId& cell) {
    if (!CanRepaint() || !IsCellVisible(cell)) return false;
    GridRect rect;
    if (!GetCellRect(cell, rect)) return false;
    // The rectangle is widened by one to the right and down, so its far edges lie just past the
    // cell's last pixels.
    window_->Invalidate({rect.left, rect.top, rect.right + 1, rect.bottom + 1});
    return true;
}

bool GridModel::InvalidateCellRect(const CGridCellRange& range) {
    if (!CanRepaint()) return false;
    // Only the part of the range that lies in the visible scrolled range is turned into a
    // rectangle.
    const CGridCellRange visible = range.Intersect(GetVisibleNonFixedCellRange());
    GridRect rect;
    if (!GetCellRangeRect(visible, rect)) return false;
    window_->Invalidate({rect.left, rect.top, rect.right + 1, rect.bottom + 1});
    return true;
}
