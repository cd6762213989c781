// Sorting rows by the text of one column, or by a caller's comparison of the cells' user data.
// A row moves whole: its cells (fixed ones included, with their states) and its height.
#include <utility>

#include "controls/grid_model.h"
#include "model/code_page.h"

void GridModel::SwapRows(int row1, int row2) {
    if (row1 == row2) return;
    // The selected-cell list follows the cells to their new rows.
    auto forget = [this](int row) {
        if (GridRow* r = RowAt(row))
            for (int col = 0; col < static_cast<int>(r->size()); ++col)
                if ((*r)[static_cast<std::size_t>(col)] && ((*r)[static_cast<std::size_t>(col)]->state & GRIDSTATE_SELECTED))
                    selectedCells_.erase(CellKey(row, col));
    };
    auto note = [this](int row) {
        if (GridRow* r = RowAt(row))
            for (int col = 0; col < static_cast<int>(r->size()); ++col)
                if ((*r)[static_cast<std::size_t>(col)] && ((*r)[static_cast<std::size_t>(col)]->state & GRIDSTATE_SELECTED))
                    selectedCells_[CellKey(row, col)] = {row, col};
    };
    forget(row1);
    forget(row2);
    std::swap(rows_[static_cast<std::size_t>(row1)], rows_[static_cast<std::size_t>(row2)]);
    std::swap(rowHeights_[static_cast<std::size_t>(row1)], rowHeights_[static_cast<std::size_t>(row2)]);
    note(row1);
    note(row2);
}

bool GridModel::SortTextItems(int col, bool ascending) {
    ResetSelectedRange();
    return SortTextItems(col, ascending, fixedRows_, -1);
}

bool GridModel::SortTextItems(int col, bool ascending, int low, int high) {
    if (col < 0 || col >= colCount_) return false;
    if (high == -1) high = rowCount_ - 1;
    if (low < 0 || high >= rowCount_ || low >= high) return false;
    // Texts compare as the code page 936 bytes they are stored as, ordinally: capitals before
    // small letters, Chinese in the code page's order. One key per row, moved with its row.
    std::vector<std::string> keys(static_cast<std::size_t>(rowCount_));
    for (int row = low; row <= high; ++row) keys[static_cast<std::size_t>(row)] = Utf8ToGbk(GetItemText(row, col));
    SortRange(col, ascending, low, high, keys);
    return true;
}

// The quicksort of the grid's rows. The smaller part is sorted by recursion and the larger one by
// the loop, so the depth stays small whatever the order of the rows.
void GridModel::SortRange(int col, bool ascending, int low, int high, std::vector<std::string>& keys) {
    while (low < high) {
        auto key = [&keys](int row) -> const std::string& { return keys[static_cast<std::size_t>(row)]; };
        const std::string pivot = key(low + (high - low) / 2);
        int lo = low, hi = high;
        while (lo <= hi) {
            if (ascending) {
                while (lo < high && key(lo) < pivot) ++lo;
                while (hi > low && key(hi) > pivot) --hi;
            } else {
                while (lo < high && key(lo) > pivot) ++lo;
                while (hi > low && key(hi) < pivot) --hi;
            }
            if (lo <= hi) {
                if (key(lo) != key(hi)) {
                    SwapRows(lo, hi);
                    std::swap(keys[static_cast<std::size_t>(lo)], keys[static_cast<std::size_t>(hi)]);
                }
                ++lo;
                --hi;
            }
        }
        if (hi - low < high - lo) {
            if (low < hi) SortRange(col, ascending, low, hi, keys);
            low = lo;
        } else {
            if (lo < high) SortRange(col, ascending, lo, high, keys);
            high = hi;
        }
    }
}

bool GridModel::SortItems(GridCompareFunc compare, int col, bool ascending, std::intptr_t callerValue) {
    ResetSelectedRange();
    return SortItems(compare, col, ascending, callerValue, fixedRows_, -1);
}

bool GridModel::SortItems(GridCompareFunc compare, int col, bool ascending, std::intptr_t callerValue, int low, int high) {
    if (!compare || col < 0 || col >= colCount_) return false;
    if (high == -1) high = rowCount_ - 1;
    if (low < 0 || high >= rowCount_ || low >= high) return false;
    SortDataRange(compare, col, ascending, callerValue, low, high);
    return true;
}

void GridModel::SortDataRange(GridCompareFunc compare, int col, bool ascending, std::intptr_t callerValue, int low,
                             int high) {
    while (low < high) {
        auto data = [&](int row) { return GetItemData(row, col); };
        const std::intptr_t pivot = data(low + (high - low) / 2);
        int lo = low, hi = high;
        while (lo <= hi) {
            if (ascending) {
                while (lo < high && compare(data(lo), pivot, callerValue) < 0) ++lo;
                while (hi > low && compare(data(hi), pivot, callerValue) > 0) --hi;
            } else {
                while (lo < high && compare(data(lo), pivot, callerValue) > 0) ++lo;
                while (hi > low && compare(data(hi), pivot, callerValue) < 0) --hi;
            }
            if (lo <= hi) {
                if (compare(data(lo), data(hi), callerValue) != 0) SwapRows(lo, hi);
                ++lo;
                --hi;
            }
        }
        if (hi - low < high - lo) {
            if (low < hi) SortDataRange(compare, col, ascending, callerValue, low, hi);
            low = lo;
        } else {
            if (lo < high) SortDataRange(compare, col, ascending, callerValue, lo, high);
            high = hi;
        }
    }
}
