// The keyboard on the grid's cell model: the move table on the machine-preset grid (7 rows, 2
// columns, one fixed of each) and on a larger scrolling grid, focus marking, Delete, the edit keys
// and editing started and ended by keys.
#include <gtest/gtest.h>

#include "support/ui/grid_fakes.h"

namespace {

// A grid that notes every editor it is asked to open instead of opening one.
class EditRecordingGrid : public GridModel {
public:
    using GridModel::GridModel;
    // One editor request: the cell, its text, the key that started it and the alignment.
    struct Opened {
        int row, col;
        std::string text;
        unsigned firstKey;
        unsigned align;
    };
    // Records the request instead of opening an editor, and checks that the editor gets the
    // in-place id.
    void CreateInPlaceEditControl(const GridRect&, unsigned align, unsigned id, int row, int col, const std::string& text,
                                  unsigned firstKey) override {
        EXPECT_EQ(id, GRID_INPLACE_ID);
        opened.push_back({row, col, text, firstKey, align});
    }
    std::vector<Opened> opened;
};

// window is declared before grid, so it is built first and can be attached in the constructor;
// scroll bars are reset after the sizes are set, so their ranges match rows of 20 and columns of
// 30.
struct KeyGrid {
    KeyGrid(int rows, int cols, GridSize client) : window(client), grid(rows, cols, 1, 1) {
        grid.AttachWindow(&window);
        for (int r = 0; r < rows; ++r) grid.SetRowHeight(r, 20);
        for (int c = 0; c < cols; ++c) grid.SetColumnWidth(c, 30);
        grid.ResetScrollBars();
    }
    // Detaches the window before the members are destroyed.
    ~KeyGrid() { grid.AttachWindow(nullptr); }
    FakeGridWindow window;
    EditRecordingGrid grid;
};

struct Move {
    const char* name;
    CGridCellId from;
    unsigned key;
    bool shift;
    CGridCellId to;
};

// Each move starts from scroll position 0 on both bars, so it does not depend on the scrolling of
// the move before. The start cell is scrolled into view and focused, then the key is sent with
// Control up and Shift as given. A move that changes focus must leave the new cell as the only
// selection and in view.
void CheckMoves(KeyGrid& k, const std::vector<Move>& moves) {
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        k.grid.SetScrollPos32(GridBar::Vertical, 0);
        k.grid.SetScrollPos32(GridBar::Horizontal, 0);
        k.grid.EnsureVisible(m.from);
        k.grid.SetFocusCell(m.from);
        k.grid.OnKeyDown(m.key, {false, m.shift});
        EXPECT_EQ(k.grid.GetFocusCell(), m.to);
        if (!(m.to == m.from)) {
            // The new focus cell is selected alone and scrolled into view.
            EXPECT_EQ(k.grid.GetSelectedCellRange(), CGridCellRange(m.to.row, m.to.col, m.to.row, m.to.col));
            EXPECT_TRUE(k.grid.IsCellVisible(m.to));
        }
    }
}

// The preset grid has data rows 1 to 6 and a single data column, 1. Up and Down wrap between rows
// 1 and 6, and Left and Right cannot move. Tab goes to the next line and wraps from the last cell
// to the first, while Shift+Tab stops at the first cell. All rows are in view, so Page Down, Page
// Up, End and Home reach the last or first data row.
TEST(GridKeys, MoveTableOnThePresetGrid) {
    KeyGrid k(7, 2, {300, 200});
    SetUpPresetGrid(k.grid);
    CheckMoves(k, {
                      {"Down on the last row wraps to the first data row", {6, 1}, GridKey::Down, false, {1, 1}},
                      {"Up on the first data row wraps to the last", {1, 1}, GridKey::Up, false, {6, 1}},
                      {"Down", {2, 1}, GridKey::Down, false, {3, 1}},
                      {"Right on the last column stays", {3, 1}, GridKey::Right, false, {3, 1}},
                      {"Left on the first data column stays", {3, 1}, GridKey::Left, false, {3, 1}},
                      {"Tab on the last cell wraps", {6, 1}, GridKey::Tab, false, {1, 1}},
                      {"Tab ends the line", {2, 1}, GridKey::Tab, false, {3, 1}},
                      {"Shift+Tab on the first cell stays", {1, 1}, GridKey::Tab, true, {1, 1}},
                      {"Shift+Tab goes back a line", {3, 1}, GridKey::Tab, true, {2, 1}},
                      {"Page Down that cannot scroll goes to the last row", {2, 1}, GridKey::Next, false, {6, 1}},
                      {"Page Up that cannot scroll goes to the first data row", {5, 1}, GridKey::Prior, false, {1, 1}},
                      {"End", {2, 1}, GridKey::End, false, {6, 1}},
                      {"Home", {5, 1}, GridKey::Home, false, {1, 1}},
                  });
}

// 20 for the fixed row plus five rows of 20 fill 120; 30 for the fixed column plus four of 30 fill
// 150. Tab and Shift+Tab cross line ends between columns 5 and 1, and End and Home keep the
// column. Page Down scrolls five rows and takes focus from row 1 to row 6, and Down from row 29
// wraps to row 1.
TEST(GridKeys, MoveTableOnALargerScrollingGrid) {
    KeyGrid k(30, 6, {150, 120});  // five data rows and four data columns in view
    CheckMoves(k, {
                      {"Tab at the line's end", {2, 5}, GridKey::Tab, false, {3, 1}},
                      {"Shift+Tab at the line's start", {3, 1}, GridKey::Tab, true, {2, 5}},
                      {"Right", {2, 2}, GridKey::Right, false, {2, 3}},
                      {"End keeps the column", {4, 3}, GridKey::End, false, {29, 3}},
                      {"Home keeps the column", {29, 4}, GridKey::Home, false, {1, 4}},
                      {"Page Down moves by the rows scrolled", {1, 2}, GridKey::Next, false, {6, 2}},
                      {"Down below the view scrolls", {5, 2}, GridKey::Down, false, {6, 2}},
                      {"Down from the last row wraps to the top", {29, 2}, GridKey::Down, false, {1, 2}},
                  });
}

// A keyboard move sends focus-leave for the old cell but no focus-enter for the new one; the new
// cell is selected and no mouse mode is left on. In list mode Down selects all of row 4's data
// cells, columns 1 and 2, and nothing else.
TEST(GridKeys, KeyboardMoveNotifiesTheOldCellAndSelectsTheNew) {
    KeyGrid k(7, 3, {300, 200});
    k.grid.SetFocusCellAt(2, 1);
    k.window.Forget();
    k.grid.OnKeyDown(GridKey::Down, {});
    EXPECT_EQ(k.window.Notes(GRIDN_FOCUSLEAVE), (std::vector<RecordedNotify>{{GRIDN_FOCUSLEAVE, 2, 1}}));
    EXPECT_TRUE(k.window.Notes(GRIDN_FOCUSENTER).empty());  // the new focus cell is stored directly
    EXPECT_TRUE(k.grid.IsCellSelected(3, 1));
    EXPECT_EQ(k.grid.GetMouseMode(), GRIDMOUSE_NONE);

    k.grid.SetListMode(true);
    k.grid.OnKeyDown(GridKey::Down, {});
    EXPECT_EQ(k.grid.GetSelectedCellRange(), CGridCellRange(4, 1, 4, 2));  // the whole row, and only it
    EXPECT_EQ(k.grid.GetSelectedCount(), 2u);
}

// Focusing adds FOCUSED to the cell's marks and sends focus-enter. A grid that is not editable
// shows SELECTED in its place, and taking the focus away leaves read-only on the cell.
TEST(GridKeys, FocusMarking) {
    KeyGrid k(4, 3, {300, 200});
    k.grid.SetItemState(2, 2, GRIDSTATE_READONLY | GRIDSTATE_MODIFIED);
    k.grid.SetFocusCellAt(2, 2);
    EXPECT_EQ(k.grid.GetItemState(2, 2), GRIDSTATE_FOCUSED | GRIDSTATE_READONLY | GRIDSTATE_MODIFIED);
    EXPECT_EQ(k.window.Notes(GRIDN_FOCUSENTER), (std::vector<RecordedNotify>{{GRIDN_FOCUSENTER, 2, 2}}));

    // A grid that is not editable shows its focus cell selected; the cell keeps its other marks.
    k.grid.SetEditable(false);
    EXPECT_EQ(k.grid.GetItemState(2, 2), GRIDSTATE_SELECTED | GRIDSTATE_READONLY | GRIDSTATE_MODIFIED);
    EXPECT_TRUE(k.grid.IsCellSelected(2, 2));
    k.grid.SetFocusCellAt(-1, -1);
    EXPECT_EQ(k.grid.GetItemState(2, 2) & GRIDSTATE_READONLY, GRIDSTATE_READONLY);
}

// Delete empties an editable cell, marks it modified and sends a cleared note, while a read-only
// cell gets nothing. In a grid that is not editable the text stays and the cell is not modified,
// but the note is still sent. Focus never moves.
TEST(GridKeys, DeleteKey) {
    struct Case {
        const char* name;
        bool editable;
        unsigned state;
        std::string text;
        bool cleared;
    } cases[] = {
        {"editable cell", true, 0, "", true},
        {"read-only cell: nothing at all", true, GRIDSTATE_READONLY, "Rock", false},
        // The preset list is not editable: the name stays and the owner hears of the key.
        {"grid not editable", false, 0, "Rock", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyGrid k(7, 2, {300, 200});
        k.grid.SetItemText(2, 1, "Rock");
        k.grid.SetItemState(2, 1, c.state);
        k.grid.SetEditable(c.editable);
        k.grid.SetFocusCellAt(2, 1);
        k.window.Forget();
        k.grid.OnKeyDown(GridKey::Delete, {});
        EXPECT_EQ(k.grid.GetItemText(2, 1), c.text);
        EXPECT_EQ(k.window.Notes(GRIDN_CELLCLEARED).size(), c.cleared ? 1u : 0u);
        // Modified only in the editable case with no marks.
        EXPECT_EQ(k.grid.GetModified(2, 1), c.editable && c.state == 0);
        EXPECT_EQ(k.grid.GetFocusCell(), CGridCellId(2, 1));
    }
}

// The preset grid is not editable. Ctrl+C with no selection writes nothing; Ctrl+V and Ctrl+X
// leave the preset text "Jazz" and the clipboard alone; Ctrl+C with (2, 1) selected copies it;
// Ctrl+A selects the data cells, rows 1 to 6 of column 1.
TEST(GridKeys, EditKeysInAGridThatIsNotEditable) {
    KeyGrid k(7, 2, {300, 200});
    SetUpPresetGrid(k.grid);
    k.grid.SetFocusCellAt(2, 1);
    // A range of -1 everywhere clears the selection.
    k.grid.SetSelectedRange(-1, -1, -1, -1);
    k.window.clipboard = "Pasted";
    k.window.hasClipboard = true;
    k.grid.OnKeyDown(GridKey::C, {true, false});  // nothing selected: the clipboard is left alone
    EXPECT_EQ(k.window.clipboardWrites, 0);
    k.grid.OnKeyDown(GridKey::V, {true, false});
    k.grid.SetSelectedRange(2, 1, 2, 1);
    k.grid.OnKeyDown(GridKey::X, {true, false});
    EXPECT_EQ(k.grid.GetItemText(2, 1), "Jazz");
    EXPECT_EQ(k.window.clipboardWrites, 0);
    k.grid.OnKeyDown(GridKey::C, {true, false});
    EXPECT_EQ(k.window.clipboard, "Jazz");
    k.grid.OnKeyDown(GridKey::A, {true, false});
    EXPECT_EQ(k.grid.GetSelectedCellRange(), CGridCellRange(1, 1, 6, 1));
}

// A typed '5' in an editable cell requests an editor with the cell's text, the key and an
// alignment taken from the cell's format, centred here, and sends a begin-edit note. Tab, a
// Control character, a read-only cell and a grid that is not editable open no editor.
TEST(GridKeys, TypingStartsAnEditInAnEditableGridOnly) {
    KeyGrid k(7, 3, {300, 200});
    k.grid.SetItemText(2, 1, "Rock");
    k.grid.SetItemFormat(2, 1, 0x25);
    k.grid.SetFocusCellAt(2, 1);
    k.window.Forget();
    k.grid.OnChar('5', {});
    ASSERT_EQ(k.grid.opened.size(), 1u);
    EXPECT_EQ(k.grid.opened[0].text, "Rock");
    EXPECT_EQ(k.grid.opened[0].firstKey, unsigned('5'));
    EXPECT_EQ(k.grid.opened[0].align, GridEditAlign::Center);
    EXPECT_EQ(k.window.Notes(GRIDN_BEGINEDIT), (std::vector<RecordedNotify>{{GRIDN_BEGINEDIT, 2, 1}}));

    k.grid.OnChar(GridKey::Tab, {});  // Tab moves, it does not edit
    k.grid.OnChar('x', {true, false});  // nor does a Control character
    EXPECT_EQ(k.grid.opened.size(), 1u);

    k.grid.SetItemState(2, 1, GRIDSTATE_READONLY);
    k.grid.OnChar('5', {});
    k.grid.SetItemState(2, 1, 0);
    k.grid.SetEditable(false);
    k.grid.OnChar('5', {});
    EXPECT_EQ(k.grid.opened.size(), 1u);
}

// The key that ended the edit comes in item.data. The text is stored and the cell marked modified,
// an end-edit note is sent, focus moves down to (3, 1), and an editor is requested there with Down
// as its first key. Shift comes from the window's key state, not from info: Shift+Tab from (3, 1)
// goes to the end of row 2, (2, 2). Writing "" over an empty cell is no modification, and Return
// neither moves nor opens a new editor.
TEST(GridKeys, AnEditEndedByAKeyMovesOnAndEditsTheNextCell) {
    KeyGrid k(7, 3, {300, 200});
    k.grid.SetFocusCellAt(2, 1);
    GRIDDISPINFO info;
    info.hdr.code = GRIDN_ENDEDIT;
    info.hdr.id = GRID_INPLACE_ID;
    info.item.row = 2;
    info.item.col = 1;
    info.item.text = "Bass";
    info.item.data = GridKey::Down;
    k.window.Forget();
    EXPECT_EQ(k.grid.OnEndInPlaceEdit(info), 0);
    EXPECT_EQ(k.grid.GetItemText(2, 1), "Bass");
    EXPECT_TRUE(k.grid.GetModified(2, 1));
    EXPECT_EQ(k.window.Notes(GRIDN_ENDEDIT), (std::vector<RecordedNotify>{{GRIDN_ENDEDIT, 2, 1}}));
    EXPECT_EQ(k.grid.GetFocusCell(), CGridCellId(3, 1));
    ASSERT_EQ(k.grid.opened.size(), 1u);
    EXPECT_EQ(k.grid.opened[0].row, 3);
    EXPECT_EQ(k.grid.opened[0].firstKey, GridKey::Down);

    // Shift held with Tab goes back; an unchanged text is no modification; Return stays put.
    k.window.keys.shift = true;
    info.item.row = 3;
    info.item.text = "";
    info.item.data = GridKey::Tab;
    k.grid.OnEndInPlaceEdit(info);
    EXPECT_EQ(k.grid.GetFocusCell(), CGridCellId(2, 2));
    EXPECT_FALSE(k.grid.GetModified(3, 1));
    k.window.keys.shift = false;
    info.item.data = GridKey::Return;
    k.grid.OnEndInPlaceEdit(info);
    EXPECT_EQ(k.grid.GetFocusCell(), CGridCellId(2, 2));
    EXPECT_EQ(k.grid.opened.size(), 2u);
}

}  // namespace
