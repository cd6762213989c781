#pragma once
// The grid control's shared records and numbers: cell addresses and ranges, the item record
// through which callers read and write a cell, the notification records the grid sends to its
// owner, the cell state and mask bits, and the small geometry types of the cell model.
// Plain C++: the cell model is driven by tests without a window.
#include <cstdint>
#include <string>

using GridColour = std::uint32_t;  // 0x00BBGGRR, red in the low byte
// "Use the grid's colour for this kind of cell."
constexpr GridColour CLR_DEFAULT = 0xFF000000u;

// Cell state bits.
constexpr unsigned GRIDSTATE_FOCUSED = 0x01;
constexpr unsigned GRIDSTATE_SELECTED = 0x02;
constexpr unsigned GRIDSTATE_DROPHILITED = 0x04;
constexpr unsigned GRIDSTATE_READONLY = 0x08;
constexpr unsigned GRIDSTATE_MODIFIED = 0x20;

// Which attributes a GRIDITEM carries.
constexpr unsigned GRIDMASK_TEXT = 0x01;
constexpr unsigned GRIDMASK_IMAGE = 0x02;
constexpr unsigned GRIDMASK_DATA = 0x04;
constexpr unsigned GRIDMASK_STATE = 0x08;
constexpr unsigned GRIDMASK_BKCOLOUR = 0x10;
constexpr unsigned GRIDMASK_FGCOLOUR = 0x20;
constexpr unsigned GRIDMASK_FORMAT = 0x40;
constexpr unsigned GRIDMASK_FONT = 0x80;

// Notification codes the grid (and its in-place editors) send to the owner in WM_NOTIFY.
constexpr int NM_DBLCLK = -3;
constexpr int GRIDN_FOCUSLEAVE = -100;
constexpr int GRIDN_FOCUSENTER = -101;
// A drag of the selection begins (row, column: the top-left cell of the selected range). Our own
// number, free among the grid's codes; only a drag start sends it and nothing starts a drag.
constexpr int GRIDN_BEGINDRAG = -102;
constexpr int GRIDN_CELLCLEARED = -103;
constexpr int GRIDN_BEGINEDIT = -105;
constexpr int GRIDN_ENDEDIT = -106;

// Control id of the in-place editors; the grid takes their end-of-edit notification by it.
constexpr unsigned GRID_INPLACE_ID = 8;

// Mouse gestures.
constexpr int GRIDMOUSE_NONE = 0;
constexpr int GRIDMOUSE_SELECTALL = 1;
constexpr int GRIDMOUSE_SELECTCOLUMNS = 2;
constexpr int GRIDMOUSE_SELECTROWS = 3;
constexpr int GRIDMOUSE_SELECTCELLS = 4;
constexpr int GRIDMOUSE_OVERROWDIVIDER = 6;
constexpr int GRIDMOUSE_SIZINGROW = 7;
constexpr int GRIDMOUSE_OVERCOLUMNDIVIDER = 8;
constexpr int GRIDMOUSE_SIZINGCOLUMN = 9;
constexpr int GRIDMOUSE_PREPAREEDIT = 10;
constexpr int GRIDMOUSE_PREPAREDRAG = 11;
constexpr int GRIDMOUSE_DRAGGING = 12;

// Grid-line setting.
constexpr int GRIDLINES_NONE = 0;
constexpr int GRIDLINES_HORZ = 1;
constexpr int GRIDLINES_VERT = 2;
constexpr int GRIDLINES_BOTH = 3;

// Directions of GetNextItem, combined with the wanted state bits.
constexpr unsigned GRIDNI_ABOVE = 0x100;
constexpr unsigned GRIDNI_BELOW = 0x200;
constexpr unsigned GRIDNI_TOLEFT = 0x400;
constexpr unsigned GRIDNI_TORIGHT = 0x800;

// Scroll-bar requests (the classic codes) and the two bars.
namespace GridScroll {
constexpr int LineUp = 0, LineDown = 1, PageUp = 2, PageDown = 3, ThumbPosition = 4, ThumbTrack = 5, Top = 6,
              Bottom = 7;
// The horizontal names of the same codes.
constexpr int LineLeft = LineUp, LineRight = LineDown, PageLeft = PageUp, PageRight = PageDown, Left = Top,
              Right = Bottom;
}  // namespace GridScroll
enum class GridBar { Horizontal, Vertical };

// Key codes the grid and its editors react to (the classic virtual-key numbers; an edit that ends
// by a key reports it in these numbers).
namespace GridKey {
constexpr unsigned Mouse = 1;  // editing started by the mouse
constexpr unsigned Back = 8, Tab = 9, Return = 13, Escape = 27, Space = 32;
constexpr unsigned Prior = 0x21, Next = 0x22, End = 0x23, Home = 0x24, Left = 0x25, Up = 0x26, Right = 0x27,
                   Down = 0x28, Delete = 0x2E;
constexpr unsigned A = 'A', C = 'C', V = 'V', X = 'X';
}  // namespace GridKey

// Alignment of an in-place editor, taken from the cell's format.
namespace GridEditAlign {
constexpr unsigned Left = 0, Center = 1, Right = 2;
}  // namespace GridEditAlign

// Modifier keys held with a key or a mouse event.
struct GridKeys {
    bool control = false;
    bool shift = false;
};

// Drop effects of a drag over the grid.
constexpr int GRIDDROP_NONE = 0, GRIDDROP_COPY = 1, GRIDDROP_MOVE = 2;

struct GridPoint {
    int x = 0, y = 0;
    friend constexpr bool operator==(const GridPoint&, const GridPoint&) = default;
};

struct GridSize {
    int cx = 0, cy = 0;
    friend constexpr bool operator==(const GridSize&, const GridSize&) = default;
};

// A rectangle in client pixels. Whether right/bottom are the last pixels inside (cell rectangles)
// or the first pixels outside (areas to fill or invalidate) is said where one is used.
struct GridRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    friend constexpr bool operator==(const GridRect&, const GridRect&) = default;
};

// A font as the grid stores it for itself and for every cell: the face, the height in pixels
// (negative: the em size, positive: the whole cell height) and the weight (400 normal, 700 bold).
struct GridFontDesc {
    std::string face = "System";
    int height = 16;
    int weight = 700;
    bool italic = false;
    bool underline = false;
    friend bool operator==(const GridFontDesc&, const GridFontDesc&) = default;
};

// A cell address; (-1, -1) is no cell.
struct CGridCellId {
    int row = -1;
    int col = -1;
    constexpr CGridCellId() = default;
    constexpr CGridCellId(int r, int c) : row(r), col(c) {}
    friend constexpr bool operator==(const CGridCellId&, const CGridCellId&) = default;
};

// A block of cells from (minRow, minCol) to (maxRow, maxCol), both corners included.
struct CGridCellRange {
    int minRow = -1, minCol = -1, maxRow = -1, maxCol = -1;
    constexpr CGridCellRange() = default;
    constexpr CGridCellRange(int r0, int c0, int r1, int c1) : minRow(r0), minCol(c0), maxRow(r1), maxCol(c1) {}
    constexpr long long Count() const {
        return (static_cast<long long>(maxRow) - minRow + 1) * (static_cast<long long>(maxCol) - minCol + 1);
    }
    constexpr CGridCellRange Intersect(const CGridCellRange& o) const {
        return {minRow > o.minRow ? minRow : o.minRow, minCol > o.minCol ? minCol : o.minCol,
                maxRow < o.maxRow ? maxRow : o.maxRow, maxCol < o.maxCol ? maxCol : o.maxCol};
    }
    constexpr CGridCellId GetTopLeft() const { return {minRow, minCol}; }
    constexpr bool InRange(int row, int col) const {
        return row >= minRow && row <= maxRow && col >= minCol && col <= maxCol;
    }
    friend constexpr bool operator==(const CGridCellRange&, const CGridCellRange&) = default;
};

// Several attributes of one cell at once; the mask says which.
struct GRIDITEM {
    int row = 0;
    int col = 0;
    unsigned mask = 0;
    unsigned state = 0;
    unsigned format = 0;
    std::string text;
    int image = -1;
    GridColour bkColour = CLR_DEFAULT;
    GridColour fgColour = CLR_DEFAULT;
    std::intptr_t data = 0;
    GridFontDesc font;
};

// The common head of every notification: who sends it (the sending control object), its control
// id and the code.
struct GridNotifyHeader {
    const void* from = nullptr;
    unsigned id = 0;
    int code = 0;
};

// The grid's notification: WM_NOTIFY, wParam the control id, lParam a pointer to this record,
// valid for the duration of the (synchronous) call.
struct GRIDNOTIFY {
    GridNotifyHeader hdr;
    int row = -1;
    int col = -1;
};

// The in-place editors' end-of-edit notification (code GRIDN_ENDEDIT): row, column, the text and,
// as data, the key that ended the edit (mask GRIDMASK_TEXT | GRIDMASK_DATA).
struct GRIDDISPINFO {
    GridNotifyHeader hdr;
    GRIDITEM item;
};
