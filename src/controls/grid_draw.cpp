// Painting: the background areas, the visible fixed and normal cells, the grid lines, and the two
// cell painters. Cell rectangles hold their last pixels (right = left + width - 1); the grid
// lines lie on those last pixels.
#include <algorithm>

#include "controls/grid_model.h"
#include "platform/gui/sys_colors.h"

namespace {
// Walks the cells of a run that starts at start and meets the clip box: stops at the first one
// beyond its far edge, skips those before its near edge.
template <class SizeOf, class Visit>
void WalkClipped(int first, int last, int start, int clipNear, int clipFar, SizeOf sizeOf, Visit visit) {
    long long edge = start;
    for (int i = first; i <= last; ++i) {
        const int size = sizeOf(i);
        const long long end = edge + size - 1;
        if (edge > clipFar) break;
        if (end >= clipNear) visit(i, static_cast<int>(edge), size);
        edge += size;
    }
}
}  // namespace

void GridModel::OnDraw(GridPainter& painter) {
    GridRect clip;
    if (!painter.ClipBox(clip)) return;
    EraseBkgnd(painter);

    const int fixedHeight = GetFixedRowHeight(), fixedWidth = GetFixedColumnWidth();
    GridRect cellsRect;
    const CGridCellRange visible = GetVisibleNonFixedCellRange(&cellsRect);
    auto rowHeight = [this](int i) { return GetRowHeight(i); };
    auto colWidth = [this](int i) { return GetColumnWidth(i); };
    auto cellAt = [](int x, int w, int y, int h) { return GridRect{x, y, x + w - 1, y + h - 1}; };

    // The fixed corner, always.
    int y = 0;
    for (int row = 0; row < fixedRows_; ++row) {
        int x = 0;
        const int h = GetRowHeight(row);
        for (int col = 0; col < fixedCols_; ++col) {
            const int w = GetColumnWidth(col);
            DrawFixedCell(painter, row, col, cellAt(x, w, y, h), false);
            x += w;
        }
        y += h;
    }
    // The fixed columns of the visible rows.
    WalkClipped(visible.minRow, visible.maxRow, fixedHeight, clip.top, clip.bottom, rowHeight, [&](int row, int top, int h) {
        WalkClipped(0, fixedCols_ - 1, 0, clip.left, clip.right, colWidth, [&](int col, int left, int w) {
            DrawFixedCell(painter, row, col, cellAt(left, w, top, h), false);
        });
    });
    // The fixed rows of the visible columns.
    WalkClipped(0, fixedRows_ - 1, 0, clip.top, clip.bottom, rowHeight, [&](int row, int top, int h) {
        WalkClipped(visible.minCol, visible.maxCol, fixedWidth, clip.left, clip.right, colWidth, [&](int col, int left, int w) {
            DrawFixedCell(painter, row, col, cellAt(left, w, top, h), false);
        });
    });
    // The normal cells.
    WalkClipped(visible.minRow, visible.maxRow, fixedHeight, clip.top, clip.bottom, rowHeight, [&](int row, int top, int h) {
        WalkClipped(visible.minCol, visible.maxCol, fixedWidth, clip.left, clip.right, colWidth, [&](int col, int left, int w) {
            DrawCell(painter, row, col, cellAt(left, w, top, h), false);
        });
    });

    // Grid lines on the last pixel column and row of every visible normal cell.
    if (gridLines_ & GRIDLINES_VERT) {
        long long x = fixedWidth;
        for (int col = visible.minCol; col <= visible.maxCol; ++col) {
            x += GetColumnWidth(col);
            painter.Line(static_cast<int>(x - 1), fixedHeight, static_cast<int>(x - 1), cellsRect.bottom, gridColour_);
        }
    }
    if (gridLines_ & GRIDLINES_HORZ) {
        long long yy = fixedHeight;
        for (int row = visible.minRow; row <= visible.maxRow; ++row) {
            yy += GetRowHeight(row);
            painter.Line(fixedWidth, static_cast<int>(yy - 1), cellsRect.right, static_cast<int>(yy - 1), gridColour_);
        }
    }
}

void GridModel::EraseBkgnd(GridPainter& painter) {
    GridRect clip;
    if (!painter.ClipBox(clip)) return;
    GridRect cells;
    GetVisibleNonFixedCellRange(&cells);
    const int fixedWidth = GetFixedColumnWidth(), fixedHeight = GetFixedRowHeight();

    if (clip.left < fixedWidth && clip.top < cells.bottom)
        painter.Fill({clip.left, clip.top, fixedWidth, cells.bottom}, fixedBkColour_);
    if (clip.top < fixedHeight && clip.right > fixedWidth && clip.left < cells.right)
        painter.Fill({fixedWidth - 1, clip.top, cells.right, fixedHeight}, fixedBkColour_);
    const GridRect both{std::max(cells.left, clip.left), std::max(cells.top, clip.top), std::min(cells.right, clip.right),
                        std::min(cells.bottom, clip.bottom)};
    if (!both.IsEmpty())
        painter.Fill({std::max(fixedWidth, both.left), std::max(fixedHeight, both.top), both.right, both.bottom}, textBkColour_);
    if (cells.right < clip.right) painter.Fill({cells.right, clip.top, clip.right, clip.bottom}, bkColour_);
    if (cells.bottom < clip.bottom && clip.left < cells.right)
        painter.Fill({clip.left, cells.bottom, cells.right, clip.bottom}, bkColour_);
}

// The image and the text of a cell inside its frame, one margin in from the left and the right.
void GridModel::DrawCellContent(GridPainter& painter, const CGridCell& cell, GridRect rect, GridColour textColour) const {
    rect.left += margin_;
    rect.right -= margin_;
    if (imageList_ && cell.image >= 0 && cell.image < imageList_->Count()) {
        painter.Image(*imageList_, cell.image, rect.left, rect.top);
        rect.left += imageList_->ImageSize().cx + margin_;
    }
    painter.Text(cell.text, rect, cell.format, textColour, cell.font);
}

bool GridModel::DrawCell(GridPainter& painter, int row, int col, GridRect rect, bool /*eraseBkgnd*/) {
    if (!allowDraw_) return false;
    const CGridCell* cell = GetCell(row, col);
    if (!cell) return false;
    const GridColour background = cell->bkColour == CLR_DEFAULT ? textBkColour_ : cell->bkColour;
    GridColour textColour = cell->fgColour == CLR_DEFAULT ? textColour_ : cell->fgColour;
    const bool printing = painter.IsPrinting();
    painter.Save();

    // The fill covers the cell's last pixels too (the grid line is drawn over them later).
    const GridRect filled{rect.left, rect.top, rect.right + 1, rect.bottom + 1};
    if ((cell->state & GRIDSTATE_FOCUSED) && !printing) {
        painter.Fill(filled, background);
        painter.Frame(rect);
        rect = {rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    } else if ((cell->state & GRIDSTATE_SELECTED) && !printing) {
        painter.Fill(filled, SysColor::Highlight);
        textColour = SysColor::HighlightText;
    } else {
        painter.Fill(filled, background);
    }
    if ((cell->state & GRIDSTATE_DROPHILITED) && !printing) painter.Frame(rect);

    DrawCellContent(painter, *cell, rect, textColour);
    painter.Restore();
    return true;
}

bool GridModel::DrawFixedCell(GridPainter& painter, int row, int col, GridRect rect, bool /*eraseBkgnd*/) {
    if (!allowDraw_) return false;
    const CGridCell* cell = GetCell(row, col);
    if (!cell) return false;
    if (!painter.IsPrinting())
        painter.Fill(rect, cell->bkColour == CLR_DEFAULT ? fixedBkColour_ : cell->bkColour);
    const GridColour textColour = cell->fgColour == CLR_DEFAULT ? fixedTextColour_ : cell->fgColour;
    painter.Save();

    const bool sharesFocus = IsValid(focusCell_) && (focusCell_.row == row || focusCell_.col == col);
    if (!sharesFocus) {
        // Raised: light along the top and left, dark along the right and bottom.
        painter.Line(rect.right, rect.top, rect.left, rect.top, SysColor::ButtonHighlight);
        painter.Line(rect.left, rect.top, rect.left, rect.bottom, SysColor::ButtonHighlight);
        painter.Line(rect.right, rect.top, rect.right, rect.bottom, SysColor::DarkShadow);
        painter.Line(rect.right, rect.bottom, rect.left, rect.bottom, SysColor::DarkShadow);
        rect = {rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    } else {
        // Sunken inner edge on the cell and its last pixels: dark top and left, light right and bottom.
        const GridRect edge{rect.left, rect.top, rect.right + 1, rect.bottom + 1};
        painter.Line(edge.left, edge.bottom - 1, edge.left, edge.top, SysColor::DarkShadow);
        painter.Line(edge.left, edge.top, edge.right, edge.top, SysColor::DarkShadow);
        painter.Line(edge.right - 1, edge.top + 1, edge.right - 1, edge.bottom, SysColor::ButtonLight);
        painter.Line(edge.left + 1, edge.bottom - 1, edge.right - 1, edge.bottom - 1, SysColor::ButtonLight);
        rect = {edge.left + 1, edge.top + 1, edge.right - 1, edge.bottom - 1};
    }

    DrawCellContent(painter, *cell, rect, textColour);
    painter.Restore();
    return true;
}

bool GridModel::RedrawCell(int row, int col, GridPainter* painter) {
    if (!allowDraw_ || !IsCellVisible(row, col)) return false;
    GridRect rect;
    if (!GetCellRect(row, col, rect)) return false;
    if (!painter) {
        window_->Invalidate({rect.left, rect.top, rect.right + 1, rect.bottom + 1});
        return true;
    }
    if (IsCellFixed(row, col)) return DrawFixedCell(*painter, row, col, rect, true);
    const bool drawn = DrawCell(*painter, row, col, rect, true);
    if (gridLines_ & GRIDLINES_HORZ) painter->Line(rect.left, rect.bottom, rect.right + 1, rect.bottom, gridColour_);
    if (gridLines_ & GRIDLINES_VERT) painter->Line(rect.right, rect.top, rect.right, rect.bottom + 1, gridColour_);
    return drawn;
}

bool GridModel::RedrawRow(int row) {
    bool all = true;
    for (int col = 0; col < colCount_; ++col) all = RedrawCell(row, col) && all;
    return all;
}

bool GridModel::RedrawColumn(int col) {
    bool all = true;
    for (int row = 0; row < rowCount_; ++row) all = RedrawCell(row, col) && all;
    return all;
}
