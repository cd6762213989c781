// The mouse on the grid's cell model: presses, releases and double-clicks on the machine-preset
// grid and on an editable grid, the right press with its menu, the wheel, heading clicks.
#include <gtest/gtest.h>

#include "support/ui/grid_fakes.h"

namespace {

// Stands in for the grid so a test can see whether an edit would start and where. Each request to
// open an in-place editor is recorded instead of opening one, and `opened` stays empty when no
// edit was requested.
class EditRecordingGrid : public GridModel {
public:
    using GridModel::GridModel;
    // Only the row, the column and the first key are kept; the rectangle, the two unsigned values
    // and the text are ignored. The first field of each record holds the row, not a notify code,
    // so compare it with {row, col, key}.
    void CreateInPlaceEditControl(const GridRect&, unsigned, unsigned, int row, int col, const std::string&,
                                  unsigned firstKey) override {
        opened.push_back({row, col, static_cast<int>(firstKey)});
    }
    std::vector<RecordedNotify> opened;  // row, column and first key
};

// Builds either the machine-preset grid or a 7×3 editable grid with one fixed row and one fixed
// column, then gives both the same layout: rows 20 px high, column 0 30 px wide, other columns 100
// px wide. `At` depends on that layout; for example, At(4, 2) is x = 30 + 100 + 50 = 180, y = 20·4
// + 10 = 90.
struct MouseGrid {
    explicit MouseGrid(bool preset) : window({400, 300}) {
        grid.AttachWindow(&window);
        if (preset) {
            SetUpPresetGrid(grid);
        } else {
            grid.SetRowCount(7);
            grid.SetColumnCount(3);
            grid.SetFixedRowCount(1);
            grid.SetFixedColumnCount(1);
        }
        // The sizes are set after the preset setup, so whatever sizes that setup left are
        // overwritten and `At` matches every grid.
        for (int r = 0; r < grid.GetRowCount(); ++r) grid.SetRowHeight(r, 20);
        grid.SetColumnWidth(0, 30);
        for (int c = 1; c < grid.GetColumnCount(); ++c) grid.SetColumnWidth(c, 100);
        // Called after every size is set, so the scroll state is computed from the final sizes.
        grid.ResetScrollBars();
    }
    // Detaches the window in the destructor body, which runs before either member is destroyed.
    ~MouseGrid() { grid.AttachWindow(nullptr); }
    // The middle of a cell.
    static GridPoint At(int row, int col) { return {col == 0 ? 15 : 30 + 100 * (col - 1) + 50, 20 * row + 10}; }
    // A press and a release at the same cell middle with the same keys, with no mouse move in
    // between.
    void Click(int row, int col, GridKeys keys = {}) {
        grid.OnLButtonDown(keys, At(row, col));
        grid.OnLButtonUp(keys, At(row, col));
    }
    FakeGridWindow window;
    EditRecordingGrid grid;
};

// Row 0 is the heading row. A press there sets no focus or selection, but the release still counts
// one click and the mouse mode returns to none.
TEST(GridMouse, PressOnTheHeadingRowSelectsNothingButTheReleaseStillClicks) {
    MouseGrid m(true);
    m.Click(0, 1);
    EXPECT_EQ(m.grid.GetSelectedCount(), 0u);
    EXPECT_EQ(m.grid.GetFocusCell(), CGridCellId(-1, -1));
    EXPECT_EQ(m.window.clicks, 1);
    EXPECT_EQ(m.grid.GetMouseMode(), GRIDMOUSE_NONE);
    // Outside every cell the release posts nothing.
    m.grid.OnLButtonDown({}, {390, 290});
    m.grid.OnLButtonUp({}, {390, 290});
    EXPECT_EQ(m.window.clicks, 1);
}

// A press in column 0 moves focus and selection to column 1 of the same row. The press takes mouse
// capture and keyboard focus, and the release gives up capture and counts the click.
TEST(GridMouse, PressOnTheNumberColumnActsOnTheNameColumn) {
    MouseGrid m(true);
    m.grid.OnLButtonDown({}, MouseGrid::At(3, 0));
    EXPECT_EQ(m.grid.GetFocusCell(), CGridCellId(3, 1));
    EXPECT_EQ(m.grid.GetSelectedCellRange(), CGridCellRange(3, 1, 3, 1));
    EXPECT_TRUE(m.window.capture);
    EXPECT_TRUE(m.window.focus);
    m.grid.OnLButtonUp({}, MouseGrid::At(3, 0));
    EXPECT_FALSE(m.window.capture);
    EXPECT_EQ(m.window.clicks, 1);
}

// Both grids run the same checks, and SCOPED_TRACE names the failing case. Because the state is
// compared for equality, no other bit, such as a focus frame, may be set; the focus-enter notice
// still names the read-only cell.
TEST(GridMouse, PressedCellIsHighlightedAndKeepsItsMarks) {
    struct Case {
        const char* name;
        bool preset;
    } cases[] = {{"machine-preset grid", true}, {"editable grid", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MouseGrid m(c.preset);
        m.grid.SetItemState(2, 1, GRIDSTATE_READONLY | GRIDSTATE_MODIFIED);
        m.Click(2, 1);
        // Selected (highlighted), not framed; the read-only and modified marks stay.
        EXPECT_EQ(m.grid.GetItemState(2, 1), GRIDSTATE_SELECTED | GRIDSTATE_READONLY | GRIDSTATE_MODIFIED);
        EXPECT_FALSE(m.grid.IsCellEditable(2, 1));
        EXPECT_EQ(m.window.Notes(GRIDN_FOCUSENTER), (std::vector<RecordedNotify>{{GRIDN_FOCUSENTER, 2, 1}}));
    }
}

// Forget drops the earlier records, so Notes sees only what the Delete key caused. The preset name
// stays, yet a cell-cleared notice is still posted for it.
TEST(GridMouse, ClickThenDeleteKeepsThePresetName) {
    MouseGrid m(true);
    m.Click(2, 1);
    m.window.Forget();
    m.grid.OnKeyDown(GridKey::Delete, {});
    EXPECT_EQ(m.grid.GetItemText(2, 1), "Jazz");
    EXPECT_EQ(m.window.Notes(GRIDN_CELLCLEARED), (std::vector<RecordedNotify>{{GRIDN_CELLCLEARED, 2, 1}}));
}

// In the editable grid a right press selects the row's non-fixed columns 1..2, remembers the
// pressed cell, leaves focus unset and opens one menu at the press point. A right press on the
// heading row changes neither the menu count nor the remembered cell.
TEST(GridMouse, RightPressSelectsTheRowAndOpensTheMenu) {
    MouseGrid m(false);
    m.grid.OnRButtonDown({}, MouseGrid::At(4, 2));
    EXPECT_EQ(m.grid.GetSelectedCellRange(), CGridCellRange(4, 1, 4, 2));
    EXPECT_EQ(m.grid.GetRightClickedCell(), CGridCellId(4, 2));
    EXPECT_EQ(m.grid.GetFocusCell(), CGridCellId(-1, -1));
    ASSERT_EQ(m.window.menus.size(), 1u);
    EXPECT_EQ(m.window.menus[0], MouseGrid::At(4, 2));

    m.grid.OnRButtonDown({}, MouseGrid::At(0, 2));  // the heading row: nothing
    EXPECT_EQ(m.window.menus.size(), 1u);
    EXPECT_EQ(m.grid.GetRightClickedCell(), CGridCellId(4, 2));
}

// Once the cell already has focus, a right press on it switches to prepare-edit instead of moving
// focus.
TEST(GridMouse, RightPressOnTheFocusCellPreparesAnEdit) {
    MouseGrid m(false);
    m.Click(3, 1);
    m.grid.OnRButtonDown({}, MouseGrid::At(3, 1));
    EXPECT_EQ(m.grid.GetMouseMode(), GRIDMOUSE_PREPAREEDIT);
    EXPECT_EQ(m.grid.GetFocusCell(), CGridCellId(3, 1));
    EXPECT_EQ(m.grid.GetRightClickedCell(), CGridCellId(3, 1));
}

// Each case gives the lines per wheel notch, the wheel delta, the expected scroll code and the
// expected count. With 3 lines, −240 is two 120 notches, so 6 LineDown steps. With −1 the wheel
// pages, so −360 gives 3 PageDown steps. A delta of 60 gives 3·60/120 = 1.5, so 1 step; 30 gives
// 0.75, so none.
TEST(GridMouse, WheelPostsScrollSteps) {
    struct Case {
        int lines;
        int delta;
        int code;
        int count;
    } cases[] = {
        {3, 120, GridScroll::LineUp, 3},   {3, -240, GridScroll::LineDown, 6}, {-1, 120, GridScroll::PageUp, 1},
        {-1, -360, GridScroll::PageDown, 3}, {3, 60, GridScroll::LineUp, 1},   {3, 30, GridScroll::LineUp, 0},
        {0, 120, GridScroll::LineUp, 0},
        // An absurd setting posts no more steps than there are rows.
        {1000000000, 120, GridScroll::LineUp, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lines) + " lines, delta " + std::to_string(c.delta));
        // A fresh grid for each case keeps one case's posted steps out of the next case's count.
        MouseGrid m(true);
        m.grid.SetWheelScrollLines(c.lines);
        m.grid.OnMouseWheel(c.delta);
        EXPECT_EQ(m.window.Posted(c.code), c.count);
        // The total posted count must equal the count for the expected code, so no other scroll
        // code was posted.
        EXPECT_EQ(static_cast<int>(m.window.posted.size()), c.count);
    }
}

// The press, release, double-click and release sequence is tried in both column 0 and column 1.
// The notice reports the column that was pressed, while focus always ends in column 1. A
// double-click on the heading row posts no notice.
TEST(GridMouse, DoubleClickOnThePresetGridNotifiesTheOwner) {
    for (int col : {0, 1}) {
        SCOPED_TRACE(col);
        MouseGrid m(true);
        m.Click(4, col);
        m.window.Forget();
        m.grid.OnLButtonDblClk({}, MouseGrid::At(4, col));
        m.grid.OnLButtonUp({}, MouseGrid::At(4, col));
        EXPECT_EQ(m.window.Notes(NM_DBLCLK), (std::vector<RecordedNotify>{{NM_DBLCLK, 4, col}}));
        EXPECT_EQ(m.grid.GetFocusCell(), CGridCellId(4, 1));
        EXPECT_TRUE(m.grid.opened.empty());  // not editable: no editor
    }
    MouseGrid m(true);
    m.grid.OnLButtonDblClk({}, MouseGrid::At(0, 1));
    EXPECT_TRUE(m.window.Notes(NM_DBLCLK).empty());
}

// In the editable grid the double-click only prepares the edit. The editor opens on the following
// release, with GridKey::Mouse as the first key, and no double-click notice is posted.
TEST(GridMouse, DoubleClickInAnEditableGridOpensTheEditorOnRelease) {
    MouseGrid m(false);
    m.Click(2, 2);
    m.grid.OnLButtonDblClk({}, MouseGrid::At(2, 2));
    EXPECT_EQ(m.grid.GetMouseMode(), GRIDMOUSE_PREPAREEDIT);
    EXPECT_TRUE(m.grid.opened.empty());
    m.grid.OnLButtonUp({}, MouseGrid::At(2, 2));
    EXPECT_EQ(m.grid.opened, (std::vector<RecordedNotify>{{2, 2, static_cast<int>(GridKey::Mouse)}}));
    EXPECT_TRUE(m.window.Notes(NM_DBLCLK).empty());
}

// The first click sets focus at (1, 1), which anchors the column selection over rows 1..6.
TEST(GridMouse, HeadingClicks) {
    MouseGrid m(false);
    m.grid.SetItemText(1, 1, "b");
    m.grid.SetItemText(2, 1, "a");
    m.grid.SetItemText(3, 1, "c");
    m.Click(1, 1);  // the corner the selection is spanned from
    CGridCellId heading{0, 1};
    m.grid.OnFixedRowClick(heading);  // outside list mode: selects the column
    EXPECT_EQ(m.grid.GetSelectedCellRange(), CGridCellRange(1, 1, 6, 1));

    // The empty texts in rows 4..6 sort before "a", "b" and "c", so "a" lands in row 4. Sorting
    // descending puts "c" in row 1.
    m.grid.SetListMode(true);  // in list mode: sorts by it, a second click turns the order round
    m.grid.OnFixedRowClick(heading);
    EXPECT_EQ(m.grid.GetSortColumn(), 1);
    EXPECT_EQ(m.grid.GetItemText(4, 1), "a");  // three empty texts sort first
    m.grid.OnFixedRowClick(heading);
    EXPECT_FALSE(m.grid.GetSortAscending());
    EXPECT_EQ(m.grid.GetItemText(1, 1), "c");

    // With single-row selection, a click in the fixed column selects that row's non-fixed cells,
    // columns 1..2.
    m.grid.SetSingleRowSelection(true);
    CGridCellId numberCell{3, 0};
    m.grid.OnFixedColumnClick(numberCell);
    EXPECT_EQ(m.grid.GetSelectedCellRange(), CGridCellRange(3, 1, 3, 2));
}

// Column 1 spans x 30–130, so x = 128 is inside its right-edge resize zone, while x = 80 is
// mid-cell. Row 1 ends at y = 40, so y = 39 is at its bottom edge. Dragging from x = 129 to x =
// 200 still leaves the width at 100 and the cursor an arrow.
TEST(GridMouse, DividersAreFoundButNeverDragged) {
    MouseGrid m(false);
    EXPECT_TRUE(m.grid.MouseOverColumnResizeArea({128, 10}));  // near column 1's right edge, in the heading row
    EXPECT_FALSE(m.grid.MouseOverColumnResizeArea({80, 10}));
    EXPECT_FALSE(m.grid.MouseOverColumnResizeArea({128, 50}));  // not in the heading row
    EXPECT_TRUE(m.grid.MouseOverRowResizeArea({10, 39}));
    m.grid.OnLButtonDown({}, {129, 10});
    m.grid.OnMouseMove({}, {200, 10});
    m.grid.OnLButtonUp({}, {200, 10});
    EXPECT_EQ(m.grid.GetColumnWidth(1), 100);
    EXPECT_EQ(m.grid.CursorShape(), GridCursor::Arrow);
}

}  // namespace

namespace {

// The client area is 200×100, with rows 20 px high and columns 40 px wide. The press at (50, 90)
// is in column 1 (x 40–80) and row 4 (y 80–100). The cursor at x = 90 falls in column 2 (x
// 80–120), so the selection stretches to column 2. With row 3 at the top, rows 3–6 fill the 80 px
// below the heading, so row 6 is the bottom edge.
TEST(GridAutoScroll, TickBelowTheCellsScrollsAndStretchesTheSelection) {
    GridUnderTest t(30, 4, 1, 1, {200, 100});
    for (int r = 0; r < 30; ++r) t.grid.SetRowHeight(r, 20);
    for (int c = 0; c < 4; ++c) t.grid.SetColumnWidth(c, 40);
    t.grid.ResetScrollBars();
    t.grid.OnLButtonDown({}, {50, 90});  // (4, 1), the last row in view: selecting cells from there
    ASSERT_EQ(t.grid.GetMouseMode(), GRIDMOUSE_SELECTCELLS);
    t.window.cursorAt = {90, 140};  // below the client area
    t.grid.OnTimer(GridModel::AutoScrollTimerId);
    // The row after the focus cell came into view, and the selection reaches the bottom edge.
    EXPECT_EQ(t.grid.GetTopleftNonFixedCell().row, 3);
    EXPECT_EQ(t.grid.GetSelectedCellRange(), CGridCellRange(4, 1, 6, 2));
    EXPECT_EQ(t.grid.GetFocusCell(), CGridCellId(4, 1));  // the gesture keeps the focus
    // Seven is not AutoScrollTimerId, so this tick is ignored.
    t.grid.OnTimer(7);  // another timer: nothing
    EXPECT_EQ(t.grid.GetTopleftNonFixedCell().row, 3);
    t.grid.OnLButtonUp({}, {90, 140});
    EXPECT_EQ(t.grid.GetMouseMode(), GRIDMOUSE_NONE);
}

}  // namespace
