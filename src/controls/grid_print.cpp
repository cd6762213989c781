// Printing layout: the character size of the printer font, the logical page, the page count, and
// each page's header, column headings, rows and footer. The page is laid out in logical units
// (screen pixels of the grid plus margins) that the printer painter scales onto the paper.
#include <algorithm>
#include <climits>
#include <cstdio>

#include "controls/grid_model.h"

namespace {
// Measured in the printer font; its width divided by its 52 letters gives the average character
// width.
constexpr const char* CharSample = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int CharSampleLength = 52;
constexpr GridColour Black = 0;
// Text flags: single line, vertically centred, no prefix; header right/centre, footer left/right
// and unclipped.
constexpr unsigned HeaderRight = 0x826, HeaderCentre = 0x825, FooterLeft = 0x924, FooterRight = 0x926;
}  // namespace

// Rows are never split; a row taller than the body still gets a page of its own.
int GridModel::CountPrintPages(int bodyHeight) const {
    // Starts at one page, so a grid without data rows still counts a page. Example: body 100 and
    // rows 60, 50, 30: 60 fits, 110 would overflow so page 2 takes 50, and 80 fits; 2 pages.
    int pages = 1;
    long long used = 0;
    for (int row = fixedRows_; row < rowCount_; ++row) {
        const int h = GetRowHeight(row);
        if (used > 0 && used + h > bodyHeight) {
            ++pages;
            used = 0;
        }
        used += h;
    }
    return pages;
}

// Sets printCharSize_, printLogicalPage_, printBodyHeight_ and the page count that OnPrint relies
// on. Without data rows or with a non-positive paper size, nothing is set.
void GridModel::OnBeginPrinting(GridPainter& /*painter*/, GridMeasure& measure, GridPrintInfo& info) {
    if (rowCount_ <= fixedRows_ || info.paper.cx <= 0 || info.paper.cy <= 0) return;
    const GridSize sample = measure.TextExtent(PrintFont(), CharSample);
    printCharSize_ = {sample.cx / CharSampleLength, sample.cy};
    // Width is the whole grid plus four character widths of margin on each side. Height follows
    // the paper's aspect, rounded to nearest: width 1000 on 2000 by 2800 paper gives
    // (1000*2800+1000)/2000 = 1400.
    const long long width = static_cast<long long>(GetVirtualWidth()) + 8LL * printCharSize_.cx;
    const long long height = (width * info.paper.cy + info.paper.cx / 2) / info.paper.cx;
    printLogicalPage_ = {static_cast<int>(std::min<long long>(width, INT_MAX)),
                         static_cast<int>(std::min<long long>(height, INT_MAX))};
    // Leaves room for the heading rows, three lines at the top for header and gap, and three at
    // the bottom for gap and footer.
    printBodyHeight_ = printLogicalPage_.cy - GetFixedRowHeight() - 6 * printCharSize_.cy;
    info.maxPage = CountPrintPages(printBodyHeight_);
    info.currentPage = 1;
}

// Cell rectangles are inclusive, hence w-1. Each cell draws its bottom and right lines; only row 0
// adds a top line and only column 0 a left line, so neighbours share lines.
void GridModel::PrintRowCells(GridPainter& painter, int row, int top, bool fixed, bool firstRow) {
    const int h = GetRowHeight(row);
    int x = 0;
    for (int col = 0; col < colCount_; ++col) {
        const int w = GetColumnWidth(col);
        const GridRect rect{x, top, x + w - 1, top + h - 1};
        if (fixed)
            DrawFixedCell(painter, row, col, rect, false);
        else
            DrawCell(painter, row, col, rect, false);
        if (gridLines_ & GRIDLINES_HORZ) {
            const int from = col > 0 ? rect.left - 1 : rect.left;
            painter.Line(from, rect.bottom, rect.right, rect.bottom, Black);
            if (row == 0) painter.Line(from, rect.top, rect.right, rect.top, Black);
        }
        if (gridLines_ & GRIDLINES_VERT) {
            // Below a page's first row, vertical lines start one pixel up to join the previous
            // row's bottom line.
            painter.Line(rect.right, firstRow ? rect.top : rect.top - 1, rect.right, rect.bottom, Black);
            if (col == 0) painter.Line(rect.left, firstRow ? rect.top : rect.top - 1, rect.left, rect.bottom, Black);
        }
        x += w;
    }
}

// Moves the mapping origin to paint bands in turn: header at the top, heading rows three lines
// down, this page's rows below them, and the footer near the bottom. Save and Restore bracket
// these mapping changes.
void GridModel::OnPrint(GridPainter& painter, GridPrintInfo& info) {
    if (info.maxPage <= 0) return;
    const GridSize ch = printCharSize_;
    const GridSize page = printLogicalPage_;
    painter.Save();
    painter.SetMapping({-4 * ch.cx, 0}, page, info.paper);
    info.drawRect = {0, 0, page.cx - 8 * ch.cx, 2 * ch.cy};
    PrintHeader(painter, info);

    painter.SetMapping({-4 * ch.cx, -3 * ch.cy}, page, info.paper);
    info.drawRect.bottom = GetFixedRowHeight();
    PrintColumnHeadings(painter, info);
    painter.SetMapping({-4 * ch.cx, -3 * ch.cy - GetFixedRowHeight()}, page, info.paper);

    // The rows of this page: the same breaks as the page count.
    int row = fixedRows_;
    long long used = 0;
    // Uses the same break rule as CountPrintPages, drawing only the current page's rows and
    // stopping at the next page's first row; tops are relative to the body.
    for (int pageNo = 1; row < rowCount_; ++row) {
        const int h = GetRowHeight(row);
        if (used > 0 && used + h > printBodyHeight_) {
            if (++pageNo > info.currentPage) break;
            used = 0;
        }
        if (pageNo == info.currentPage) PrintRowCells(painter, row, static_cast<int>(used), false, used == 0);
        used += h;
    }

    info.drawRect = {0, 0, page.cx - 8 * ch.cx, 2 * ch.cy};
    // Puts logical 0 two lines above the page bottom, where the footer band goes.
    painter.SetMapping({-4 * ch.cx, 2 * ch.cy - page.cy}, page, info.paper);
    PrintFooter(painter, info);
    painter.Restore();
}

void GridModel::OnEndPrinting(GridPainter& /*painter*/, GridPrintInfo& /*info*/) {}

void GridModel::PrintColumnHeadings(GridPainter& painter, GridPrintInfo& /*info*/) {
    int top = 0;
    for (int row = 0; row < fixedRows_; ++row) {
        PrintRowCells(painter, row, top, true, row == 0);
        top += GetRowHeight(row);
    }
}

void GridModel::PrintHeader(GridPainter& painter, GridPrintInfo& info) {
    GridFontDesc bold = PrintFont();
    bold.weight = 700;
    const GridRect& r = info.drawRect;
    // Both titles share the two-line band in bold, one right-aligned and one centred, with a rule
    // along its bottom.
    painter.Text(info.appTitle, r, HeaderRight, Black, bold);
    painter.Text(info.ownerTitle, r, HeaderCentre, Black, bold);
    painter.Line(r.left, r.bottom, r.right, r.bottom, Black);
}

void GridModel::PrintFooter(GridPainter& painter, GridPrintInfo& info) {
    GridFontDesc bold = PrintFont();
    bold.weight = 700;
    GridRect r = info.drawRect;
    painter.Line(r.left, r.top, r.right, r.top, Black);
    // The band moves down half a line so the text clears the rule; the page number goes left and
    // the date right.
    r.top += printCharSize_.cy / 2;
    r.bottom += printCharSize_.cy / 2;
    char pageText[64];
    std::snprintf(pageText, sizeof pageText, "Page %d of %d", info.currentPage, info.maxPage);
    painter.Text(pageText, r, FooterLeft, Black, bold);
    painter.Text(info.dateText, r, FooterRight, Black, bold);
}
