#pragma once
// The grid control's cell model: a rectangle of cells whose first rows and columns are fixed
// headings that do not scroll, with row heights and column widths, a focus cell and a selection,
// scrolling by pixels, keyboard and mouse gestures, clipboard text, in-place editing, painting
// through a GridPainter, printing layout, sorting and comma-separated files.
//
// It is plain C++ and works without a window (tests drive it that way); the grid widget
// (CGridCtrl) attaches itself as the GridWindow that shows it, and everything the model asks of a
// window (repaints, scroll bars, messages to the owner, the clipboard) goes through that.
//
// Addresses outside the grid are answered with FALSE, -1, (-1, -1) or an empty value; nothing
// here throws or asserts on the caller's numbers.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/grid_cell.h"
#include "controls/grid_painter.h"
#include "controls/grid_types.h"
#include "controls/grid_window.h"

// Comparison of two cells' user data for SortItems: negative, zero or positive.
using GridCompareFunc = int (*)(std::intptr_t data1, std::intptr_t data2, std::intptr_t callerValue);

// What a printed document needs besides the grid: the page area and the texts of the header.
struct GridPrintInfo {
    GridSize paper;          // the printer's page in device pixels
    int maxPage = 0;         // set by OnBeginPrinting
    int currentPage = 1;
    GridRect drawRect;       // set before each part of the page is drawn
    std::string appTitle;    // right-hand side of the header
    std::string ownerTitle;  // centre of the header: the text of the grid's nearest titled ancestor
    std::string dateText;    // right-hand side of the footer
};

// The system colours the grid follows until its owner sets other colours.
struct GridSysColours {
    GridColour windowText;
    GridColour window;
    GridColour buttonFace;
    GridColour buttonShadow;
};

class GridModel {
public:
    // Largest number of cells a grid holds; a count change beyond it is refused.
    static constexpr long long MaxCells = 1LL << 22;
    // Printing: logical height of the printer font and the sample the character size comes from.
    static constexpr int PrintFontHeight = -9;
    static constexpr const char* PrintFontFace = "Times New Roman";

    GridModel(int rows = 0, int cols = 0, int fixedRows = 0, int fixedCols = 0);
    virtual ~GridModel();
    GridModel(const GridModel&) = delete;
    GridModel& operator=(const GridModel&) = delete;

    // ---- the window that shows the model (none: data only) ----
    void AttachWindow(GridWindow* window);
    GridWindow* Window() const { return window_; }
    bool HasWindow() const { return window_ != nullptr; }

    // ---- colours (plain stores, no repaint) ----
    void SetTextColor(GridColour c) { textColour_ = c; }
    GridColour GetTextColor() const { return textColour_; }
    void SetTextBkColor(GridColour c) { textBkColour_ = c; }
    GridColour GetTextBkColor() const { return textBkColour_; }
    void SetBkColor(GridColour c) { bkColour_ = c; }
    GridColour GetBkColor() const { return bkColour_; }
    void SetFixedTextColor(GridColour c) { fixedTextColour_ = c; }
    GridColour GetFixedTextColor() const { return fixedTextColour_; }
    void SetFixedBkColor(GridColour c) { fixedBkColour_ = c; }
    GridColour GetFixedBkColor() const { return fixedBkColour_; }
    void SetGridColor(GridColour c) { gridColour_ = c; }
    GridColour GetGridColor() const { return gridColour_; }
    // Colours still at the system colour they started from follow the new system colours.
    void OnSysColorChange(const GridSysColours& now);
    static GridSysColours DefaultSysColours();

    // ---- flags ----
    void SetGridLines(int lines) { gridLines_ = lines; }
    int GetGridLines() const { return gridLines_; }
    // Also marks the focus cell again by the new rule.
    void SetEditable(bool editable);
    bool IsEditable() const { return editable_; }
    void SetListMode(bool on) { listMode_ = on; }
    bool GetListMode() const { return listMode_; }
    void SetSingleRowSelection(bool on) { singleRowSelection_ = on; }
    bool GetSingleRowSelection() const { return singleRowSelection_; }
    void EnableSelection(bool on);
    bool IsSelectable() const { return enableSelection_; }
    void EnableDragAndDrop(bool on) { allowDragAndDrop_ = on; }
    bool GetDragAndDrop() const { return allowDragAndDrop_; }
    void SetRowResize(bool on) { allowRowResize_ = on; }
    bool GetRowResize() const { return allowRowResize_; }
    void SetColumnResize(bool on) { allowColumnResize_ = on; }
    bool GetColumnResize() const { return allowColumnResize_; }
    void SetSortOnClick(bool on) { sortOnClick_ = on; }
    bool GetSortOnClick() const { return sortOnClick_; }
    void SetHandleTabKey(bool on) { handleTabKey_ = on; }
    bool GetHandleTabKey() const { return handleTabKey_; }
    void SetDoubleBuffering(bool on) { doubleBuffer_ = on; }
    bool GetDoubleBuffering() const { return doubleBuffer_; }
    void EnableTitleTips(bool on) { titleTips_ = on; }
    bool GetTitleTips() const { return titleTips_; }
    void SetImageList(const GridImageList* list) { imageList_ = list; }
    const GridImageList* GetImageList() const { return imageList_; }
    void SetWheelScrollLines(int lines) { wheelScrollLines_ = lines; }
    int GetWheelScrollLines() const { return wheelScrollLines_; }
    int GetMouseMode() const { return mouseMode_; }
    int GetSortColumn() const { return sortColumn_; }
    bool GetSortAscending() const { return sortAscending_; }
    // Drawing off: no repaint and no scroll-bar work until it is switched on again.
    void SetRedraw(bool allow, bool resetScrollBars = false);
    bool IsRedrawAllowed() const { return allowDraw_; }

    // ---- counts, cells and items ----
    int GetRowCount() const { return rowCount_; }
    int GetColumnCount() const { return colCount_; }
    int GetFixedRowCount() const { return fixedRows_; }
    int GetFixedColumnCount() const { return fixedCols_; }
    bool SetRowCount(int rows);
    bool SetColumnCount(int cols);
    bool SetFixedRowCount(int fixedRows);
    bool SetFixedColumnCount(int fixedCols);

    bool IsValid(int row, int col) const { return row >= 0 && row < rowCount_ && col >= 0 && col < colCount_; }
    bool IsValid(const CGridCellId& cell) const { return IsValid(cell.row, cell.col); }
    bool IsValid(const CGridCellRange& range) const;
    CGridCell* GetCell(int row, int col) const;
    // Replaces the cell at a position (the old one goes); false outside the grid.
    bool SetCell(int row, int col, std::unique_ptr<CGridCell> cell);
    bool IsCellFixed(int row, int col) const { return row < fixedRows_ || col < fixedCols_; }
    bool IsCellEditable(int row, int col) const;
    bool IsCellEditable(const CGridCellId& cell) const { return IsCellEditable(cell.row, cell.col); }

    virtual bool SetItem(const GRIDITEM* item);
    bool GetItem(GRIDITEM* item) const;
    virtual bool SetItemText(int row, int col, const std::string& text);
    virtual std::string GetItemText(int row, int col) const;
    bool SetItemShadowText(int row, int col, const std::string& text);
    std::string GetItemShadowText(int row, int col) const;
    bool SetItemData(int row, int col, std::intptr_t data);
    std::intptr_t GetItemData(int row, int col) const;
    bool SetItemImage(int row, int col, int image);
    int GetItemImage(int row, int col) const;
    // Keeps the selected-cell list in step with the selected bit.
    bool SetItemState(int row, int col, unsigned state);
    unsigned GetItemState(int row, int col) const;
    bool SetItemFormat(int row, int col, unsigned format);
    unsigned GetItemFormat(int row, int col) const;
    bool SetItemBkColour(int row, int col, GridColour colour);
    GridColour GetItemBkColour(int row, int col) const;
    bool SetItemFgColour(int row, int col, GridColour colour);
    GridColour GetItemFgColour(int row, int col) const;
    bool SetItemFont(int row, int col, const GridFontDesc& font);
    // The cell's font, or the grid's for a missing cell.
    const GridFontDesc& GetItemFont(int row, int col) const;

    // Row or column <= 0 (-1 included) stands for the whole grid.
    void SetModified(bool modified = true, int row = -1, int col = -1);
    bool GetModified(int row = -1, int col = -1) const;
    CGridCellId GetNextItem(const CGridCellId& start, unsigned flags) const;

    // ---- rows, columns and sizes ----
    int InsertColumn(const std::string& heading, unsigned format = 0x25, int col = -1);
    int InsertRow(const std::string& heading, int row = -1);
    bool DeleteColumn(int col);
    bool DeleteRow(int row);
    bool DeleteNonFixedRows();
    bool DeleteAllItems();

    int GetRowHeight(int row) const;
    int GetColumnWidth(int col) const;
    bool SetRowHeight(int row, int height);
    bool SetColumnWidth(int col, int width);
    int GetFixedRowHeight() const;
    int GetFixedColumnWidth() const;
    int GetVirtualHeight() const;
    int GetVirtualWidth() const;
    int GetMargin() const { return margin_; }
    int GetDefaultRowHeight() const { return defaultRowHeight_; }
    int GetDefaultColumnWidth() const { return defaultColWidth_; }

    // The grid's font: every cell takes it, and the margin and the default sizes of rows and
    // columns made later come from its metrics (existing sizes stay).
    void OnSetFont(const GridFontDesc& font);
    const GridFontDesc& GetFont() const { return font_; }
    GridSize GetTextExtent(const std::string& text, bool bold = false) const;
    virtual GridSize GetCellExtent(int row, int col) const;
    bool AutoSizeColumn(int col);
    bool AutoSizeRow(int row);
    void AutoSizeColumns();
    void AutoSizeRows();
    void AutoSize();
    void ExpandColumnsToFit();
    void ExpandRowsToFit();
    void ExpandToFit();

    // ---- geometry, visibility and scroll bars ----
    CGridCellId GetTopleftNonFixedCell() const;
    CGridCellId GetCellFromPt(GridPoint point, bool allowFixed = true) const;
    bool GetCellOrigin(int row, int col, GridPoint& origin) const;
    bool GetCellOrigin(const CGridCellId& cell, GridPoint& origin) const { return GetCellOrigin(cell.row, cell.col, origin); }
    // Right and bottom are the cell's last pixels.
    bool GetCellRect(int row, int col, GridRect& rect) const;
    bool GetCellRect(const CGridCellId& cell, GridRect& rect) const { return GetCellRect(cell.row, cell.col, rect); }
    bool GetTextRect(int row, int col, GridRect& rect) const;
    bool GetCellRangeRect(const CGridCellRange& range, GridRect& rect) const;
    CGridCellRange GetVisibleNonFixedCellRange(GridRect* rect = nullptr) const;
    CGridCellRange GetUnobstructedNonFixedCellRange() const;
    CGridCellRange GetFullyVisibleCellRange() const { return GetUnobstructedNonFixedCellRange(); }
    bool IsCellVisible(int row, int col) const;
    bool IsCellVisible(const CGridCellId& cell) const { return IsCellVisible(cell.row, cell.col); }
    void EnsureVisible(int row, int col);
    void EnsureVisible(const CGridCellId& cell) { EnsureVisible(cell.row, cell.col); }
    bool InvalidateCellRect(const CGridCellId& cell);
    bool InvalidateCellRect(const CGridCellRange& range);
    void ResetScrollBars();

    // Scroll positions count pixels of the non-fixed area (32-bit).
    int GetScrollPos32(GridBar bar, bool trackPos = false) const;
    bool SetScrollPos32(GridBar bar, int pos, bool redraw = true);
    // The thumb position while the user drags a bar (read by the thumb-track request).
    void SetScrollTrackPos(GridBar bar, int pos);
    int GetScrollMax(GridBar bar) const { return Info(bar).max; }
    int GetScrollPage(GridBar bar) const { return Info(bar).page; }
    // The largest position the bar can take (maximum - page + 1, at least 0).
    int GetScrollLimit(GridBar bar) const;

    // Scroll requests (the classic line, page, thumb and end codes).
    void OnHScroll(int code);
    void OnVScroll(int code);
    // The window changed size: takes the keyboard focus and resizes the scroll bars.
    void OnSize();

    // ---- focus and selection ----
    CGridCellId SetFocusCell(CGridCellId cell);
    CGridCellId SetFocusCellAt(int row, int col) { return SetFocusCell({row, col}); }
    CGridCellId GetFocusCell() const { return focusCell_; }
    void SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, bool forceRepaint = false);
    void SetSelectedRange(const CGridCellRange& range, bool forceRepaint = false);
    CGridCellRange GetSelectedCellRange() const;
    CGridCellRange GetCellRange() const { return {0, 0, rowCount_ - 1, colCount_ - 1}; }
    void ResetSelectedRange();
    bool IsCellSelected(int row, int col) const { return (GetItemState(row, col) & GRIDSTATE_SELECTED) != 0; }
    std::size_t GetSelectedCount() const { return selectedCells_.size(); }
    void SelectAllCells();
    void SelectColumns(CGridCellId cell);
    void SelectRows(CGridCellId cell);
    void SelectCells(CGridCellId cell);
    void OnSelecting(const CGridCellId& cell);
    CGridCellId GetSelectionStartCell() const { return selectionStart_; }

    // ---- keyboard ----
    void OnKeyDown(unsigned key, GridKeys keys);
    void OnChar(unsigned character, GridKeys keys);
    // Whether the grid takes Tab itself (instead of moving to the next control).
    bool WantsTab(GridKeys keys) const { return handleTabKey_ && !keys.control; }

    // ---- mouse ----
    void OnLButtonDown(GridKeys keys, GridPoint point);
    void OnLButtonUp(GridKeys keys, GridPoint point);
    void OnLButtonDblClk(GridKeys keys, GridPoint point);
    void OnRButtonDown(GridKeys keys, GridPoint point);
    void OnMouseWheel(int delta);
    void OnMouseMove(GridKeys, GridPoint) {}
    // The cursor over the client area for the current gesture.
    GridCursor CursorShape() const;
    // The capture went to another window: a running auto-scroll stops and a drag falls back to
    // no gesture.
    void OnCaptureChanged();
    // The auto-scroll tick (timer AutoScrollTimerId; nothing in the program starts it): with the
    // pointer beyond an edge of the cells, scrolls one step that way and stretches the selection
    // to the edge.
    void OnTimer(unsigned id);
    static constexpr unsigned AutoScrollTimerId = 513;
    unsigned GetAutoScrollTimer() const { return autoScrollTimer_; }
    bool MouseOverRowResizeArea(GridPoint point) const;
    bool MouseOverColumnResizeArea(GridPoint point) const;
    CGridCellId GetRightClickedCell() const { return rightClickedCell_; }
    CGridCellId GetPressedCell() const { return pressedCell_; }
    virtual void OnFixedRowClick(CGridCellId& cell);
    virtual void OnFixedColumnClick(CGridCellId& cell);

    // ---- in-place editing ----
    virtual void OnEditCell(int row, int col, unsigned firstKey);
    virtual void OnEndEditCell(int row, int col, const std::string& text);
    // Makes the editor over the cell (rect: the cell's rectangle, last pixels inside); nothing
    // without a window.
    virtual void CreateInPlaceEditControl(const GridRect& rect, unsigned align, unsigned id, int row, int col,
                                          const std::string& text, unsigned firstKey);
    // The editor's end-of-edit notification; the result is the notification's answer (0).
    std::intptr_t OnEndInPlaceEdit(const GRIDDISPINFO& info);

    // ---- clipboard, cut and paste, drag and drop ----
    // The selection as clipboard text: cells by tabs, rows by line feeds (no terminator); none
    // when nothing is selected.
    virtual std::optional<std::string> CopyTextFromGrid() const;
    virtual void CutSelectedText();
    // Pastes text at start. The text ends at its first zero byte or at its end, whichever comes
    // first: nothing beyond it is read.
    virtual bool PasteTextToGrid(CGridCellId start, std::string_view text);
    virtual void OnEditCut();
    virtual void OnEditCopy();
    virtual void OnEditPaste();
    virtual void OnEditSelectAll();
    bool OnUpdateEditCut() const;
    bool OnUpdateEditCopy() const;
    bool OnUpdateEditPaste() const;
    bool OnUpdateEditSelectAll() const { return enableSelection_; }
    int OnDragEnter(bool hasText, GridKeys keys, GridPoint point);
    int OnDragOver(bool hasText, GridKeys keys, GridPoint point);
    void OnDragLeave();
    bool OnDrop(std::string_view text, GridPoint point);
    void OnBeginDrag();
    CGridCellId GetDragOverCell() const { return dragOverCell_; }

    // ---- painting ----
    virtual void OnDraw(GridPainter& painter);
    void EraseBkgnd(GridPainter& painter);
    // rect: the cell's rectangle, last pixels inside.
    virtual bool DrawCell(GridPainter& painter, int row, int col, GridRect rect, bool eraseBkgnd = false);
    virtual bool DrawFixedCell(GridPainter& painter, int row, int col, GridRect rect, bool eraseBkgnd = false);
    // Without a painter the cell's area is repainted later.
    bool RedrawCell(int row, int col, GridPainter* painter = nullptr);
    bool RedrawCell(const CGridCellId& cell, GridPainter* painter = nullptr) { return RedrawCell(cell.row, cell.col, painter); }
    bool RedrawRow(int row);
    bool RedrawColumn(int col);

    // ---- printing ----
    // Pages the grid takes at a page body height (logical units): rows are not split.
    int CountPrintPages(int bodyHeight) const;
    virtual void OnBeginPrinting(GridPainter& painter, GridMeasure& measure, GridPrintInfo& info);
    virtual void OnPrint(GridPainter& painter, GridPrintInfo& info);
    virtual void OnEndPrinting(GridPainter& painter, GridPrintInfo& info);
    virtual void PrintColumnHeadings(GridPainter& painter, GridPrintInfo& info);
    virtual void PrintHeader(GridPainter& painter, GridPrintInfo& info);
    virtual void PrintFooter(GridPainter& painter, GridPrintInfo& info);
    GridFontDesc PrintFont() const { return {PrintFontFace, PrintFontHeight, 400, false, false}; }
    GridSize PrintCharSize() const { return printCharSize_; }
    GridSize PrintLogicalPage() const { return printLogicalPage_; }
    int PrintBodyHeight() const { return printBodyHeight_; }

    // ---- sorting and files ----
    bool SortTextItems(int col, bool ascending);
    bool SortTextItems(int col, bool ascending, int low, int high);
    bool SortItems(GridCompareFunc compare, int col, bool ascending, std::intptr_t callerValue);
    bool SortItems(GridCompareFunc compare, int col, bool ascending, std::intptr_t callerValue, int low, int high);
    // The texts as comma-separated lines: row 0 (the headings) first, then one line per further
    // row, in code page 936. Refused, and nothing written, when a text holds a comma or a line
    // break or a character the code page cannot hold.
    bool Save(const std::string& fileName);
    // Rebuilds the grid from such a file: the first line gives the columns and their headings,
    // every further line one row (its first field the row's heading). The file is read whole
    // before the grid changes, so a file that cannot be read leaves the grid as it was.
    bool Load(const std::string& fileName);

protected:
    // Makes the cell for a new position (the format of the cell above, the grid's font).
    virtual std::unique_ptr<CGridCell> CreateCell(int row, int col);
    // Called for every cell before the grid deletes it, and for every cell a cut empties.
    virtual void EmptyCell(CGridCell* cell, int row, int col);

    std::intptr_t SendMessageToParent(int row, int col, int code);
    // The window's measuring service, or null.
    GridMeasure* WindowMeasure() const { return window_ ? window_->Measure() : nullptr; }
    bool CanRepaint() const { return window_ != nullptr && allowDraw_; }
    GridSize ClientArea() const;

private:
    struct ScrollInfo {
        int max = 0;
        int page = 0;
        int pos = 0;
        int track = 0;
    };
    using GridRow = std::vector<std::unique_ptr<CGridCell>>;
    using CellMap = std::map<std::uint64_t, CGridCellId>;
    static std::uint64_t CellKey(int row, int col);

    const ScrollInfo& Info(GridBar bar) const { return bar == GridBar::Horizontal ? hScroll_ : vScroll_; }
    ScrollInfo& Info(GridBar bar) { return bar == GridBar::Horizontal ? hScroll_ : vScroll_; }
    void SetScrollRange(GridBar bar, int max, int page);
    void ScrollStep(GridBar bar, int code);
    void MarkFocusCell(int row, int col);
    void RedrawFixedOfColumn(int col);
    void RedrawFixedOfRow(int row);
    void InvalidateGrid();
    bool CountsFit(long long rows, long long cols) const;
    GridRow* RowAt(int row) const;
    void ClearSelectionAndFocus();
    void DrawCellContent(GridPainter& painter, const CGridCell& cell, GridRect rect, GridColour textColour) const;
    void PrintRowCells(GridPainter& painter, int row, int top, bool fixed, bool firstRow);
    void SortRange(int col, bool ascending, int low, int high, std::vector<std::string>& keys);
    void SortDataRange(GridCompareFunc compare, int col, bool ascending, std::intptr_t callerValue, int low, int high);
    void SwapRows(int row1, int row2);

    GridWindow* window_ = nullptr;

    GridColour textColour_;
    GridColour textBkColour_;
    GridColour bkColour_;
    GridColour fixedTextColour_;
    GridColour fixedBkColour_;
    GridColour gridColour_ = 0x00C0C0C0;
    GridSysColours sysColours_;

    int gridLines_ = GRIDLINES_BOTH;
    bool editable_ = true;
    bool modified_ = false;
    bool allowDragAndDrop_ = false;
    bool listMode_ = false;
    bool singleRowSelection_ = false;
    bool allowDraw_ = true;
    bool enableSelection_ = true;
    bool sortOnClick_ = true;
    bool handleTabKey_ = true;
    bool doubleBuffer_ = true;
    bool titleTips_ = true;
    bool allowRowResize_ = true;
    bool allowColumnResize_ = true;

    int rowCount_ = 0;
    int colCount_ = 0;
    int fixedRows_ = 0;
    int fixedCols_ = 0;
    std::vector<std::unique_ptr<GridRow>> rows_;
    std::vector<unsigned> rowHeights_;
    std::vector<unsigned> colWidths_;

    int margin_ = 0;
    int defaultColWidth_ = 30;
    int defaultRowHeight_ = 10;
    ScrollInfo hScroll_;
    ScrollInfo vScroll_;
    GridFontDesc font_;
    const GridImageList* imageList_ = nullptr;

    int mouseMode_ = GRIDMOUSE_NONE;
    GridPoint pressPoint_;
    CGridCellId pressedCell_;
    CGridCellId selectionStart_;
    CGridCellId rightClickedCell_;
    CGridCellId focusCell_;
    int resizeCaptureRange_ = 3;
    unsigned autoScrollTimer_ = 0;
    int wheelScrollLines_ = 3;
    CellMap selectedCells_;
    CellMap previousSelection_;
    CGridCellId dragOverCell_;

    GridSize printCharSize_;
    GridSize printLogicalPage_;
    int printBodyHeight_ = 0;

    bool sortAscending_ = true;
    int sortColumn_ = -1;
};
