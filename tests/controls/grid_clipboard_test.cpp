// Clipboard text of the grid's cell model: the paste table, bounded reads of text without a
// terminator, very wide text, the copy text table, cut, the enabling rules and drag and drop.
#include <gtest/gtest.h>

#include <string>

#include "support/ui/grid_fakes.h"

namespace {

// Reads every column of one row, column 0 first, so a whole row compares against one expected
// vector.
std::vector<std::string> Row(const GridModel& g, int row) {
    std::vector<std::string> out;
    for (int col = 0; col < g.GetColumnCount(); ++col) out.push_back(g.GetItemText(row, col));
    return out;
}

// Writes the same text into every cell, the fixed row and column included, so any cell a paste
// leaves alone still shows the filler afterwards.
void Fill(GridModel& g, const std::string& text) {
    for (int r = 0; r < g.GetRowCount(); ++r)
        for (int c = 0; c < g.GetColumnCount(); ++c) g.SetItemText(r, c, text);
}

// Each case pastes at (1, 1) into a fresh 4 x 4 grid with one fixed row and column, so rows 1 to 3
// and columns 1 to 3 can take text. Tabs and commas both end a field, and a line feed starts the
// next row at column 1: "a\tb\nc,d" puts a and b in row 1 and c and d in row 2. A zero byte ends
// the text even inside the given length, so the "c" and "d" after it never arrive.
TEST(GridPaste, TextTable) {
    using Rows = std::vector<std::vector<std::string>>;
    struct Case {
        const char* name;
        std::string text;
        Rows rows;  // rows 1..3 after pasting at (1, 1) of a 4 x 4 grid filled with "-"
    } cases[] = {
        {"tabs, a newline and a comma", "a\tb\nc,d", {{"-", "a", "b", "-"}, {"-", "c", "d", "-"}, {"-", "-", "-", "-"}}},
        {"a run of separators counts once", "x\t\ty", {{"-", "x", "y", "-"}, {"-", "-", "-", "-"}, {"-", "-", "-", "-"}}},
        {"an empty line empties its first cell", "a\n\nb", {{"-", "a", "-", "-"}, {"-", "", "-", "-"}, {"-", "b", "-", "-"}}},
        {"a trailing newline adds nothing", "a\n", {{"-", "a", "-", "-"}, {"-", "-", "-", "-"}, {"-", "-", "-", "-"}}},
        {"blanks around a field go, a carriage return too", "  p \t q\r\n", {{"-", "p", "q", "-"}, {"-", "-", "-", "-"}, {"-", "-", "-", "-"}}},
        {"cells beyond the grid are skipped", "1\t2\t3\t4\n5\n6\n7\n8", {{"-", "1", "2", "3"}, {"-", "5", "-", "-"}, {"-", "6", "-", "-"}}},
        {"the text ends at a zero byte", std::string("a\tb\0c\td", 7), {{"-", "a", "b", "-"}, {"-", "-", "-", "-"}, {"-", "-", "-", "-"}}},
        {"UTF-8 texts stay whole", "机器\t预置", {{"-", "机器", "预置", "-"}, {"-", "-", "-", "-"}, {"-", "-", "-", "-"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridUnderTest t(4, 4, 1, 1);
        Fill(t.grid, "-");
        // The paste area is selected first, as a user would have it; the next test checks that
        // pasting takes the selection off the cells it writes.
        t.grid.SetSelectedRange(1, 1, 3, 3);
        // ASSERT leaves the whole test, so a refused paste stops the later cases too.
        ASSERT_TRUE(t.grid.PasteTextToGrid({1, 1}, c.text));
        // Grid rows 1 to 3 map to entries 0 to 2 of the expected table, and streaming row names
        // the failing row in the message.
        for (int row = 1; row <= 3; ++row) EXPECT_EQ(Row(t.grid, row), c.rows[static_cast<std::size_t>(row - 1)]) << row;
    }
}

// Pasting "a\tb\nc,d" writes four cells: each becomes modified and unselected, while (3, 3),
// selected but not written, stays selected. There is one begin-edit note per written cell, and the
// first end-edit note names the start cell, so (1, 1) is written first.
TEST(GridPaste, PastedCellsAreModifiedUnselectedAndAnnounced) {
    GridUnderTest t(4, 4, 1, 1);
    t.grid.SetSelectedRange(1, 1, 3, 3);
    // Clears what setup recorded, so the note counts see only the paste.
    t.window.Forget();
    ASSERT_TRUE(t.grid.PasteTextToGrid({1, 1}, "a\tb\nc,d"));
    // The first std::pair fixes the element type, so the braced pairs after it need no type.
    for (auto [r, c] : {std::pair{1, 1}, {1, 2}, {2, 1}, {2, 2}}) {
        EXPECT_TRUE(t.grid.GetModified(r, c));
        EXPECT_FALSE(t.grid.IsCellSelected(r, c));
    }
    EXPECT_TRUE(t.grid.IsCellSelected(3, 3));
    EXPECT_EQ(t.window.Notes(GRIDN_BEGINEDIT).size(), 4u);
    EXPECT_EQ(t.window.Notes(GRIDN_ENDEDIT).front(), (RecordedNotify{GRIDN_ENDEDIT, 1, 1}));
}

// Whether a paste runs is decided by the start cell alone: a read-only start cell refuses and
// writes nothing, but a read-only cell further in the block is overwritten. Start cells off the
// grid are refused too.
TEST(GridPaste, OnlyTheStartCellMustBeEditable) {
    GridUnderTest t(4, 4, 1, 1);
    t.grid.SetItemState(1, 1, GRIDSTATE_READONLY);
    EXPECT_FALSE(t.grid.PasteTextToGrid({1, 1}, "a\tb"));
    EXPECT_EQ(t.grid.GetItemText(1, 1), "");
    // A read-only cell further in the block is written all the same.
    t.grid.SetItemState(1, 1, 0);
    t.grid.SetItemState(1, 2, GRIDSTATE_READONLY);
    EXPECT_TRUE(t.grid.PasteTextToGrid({1, 1}, "a\tb"));
    EXPECT_EQ(t.grid.GetItemText(1, 2), "b");
    // Row 4 is one past the last row of a 4-row grid.
    EXPECT_FALSE(t.grid.PasteTextToGrid({4, 1}, "a"));
    EXPECT_FALSE(t.grid.PasteTextToGrid({-1, -1}, "a"));
}

TEST(GridPaste, ReadsNoFurtherThanTheTextItIsGiven) {
    // Clipboard bytes without a terminator: a view over the first part of a larger buffer. What
    // lies beyond the view must not be pasted (nor read: the sanitizer build would see it).
    const std::string buffer = "a\tb|beyond";
    GridUnderTest t(3, 4, 1, 1);
    // The view holds "a\tb" only; "|beyond" follows it in the same buffer and must stay out of the
    // grid.
    ASSERT_TRUE(t.grid.PasteTextToGrid({1, 1}, std::string_view(buffer.data(), 3)));
    EXPECT_EQ(Row(t.grid, 1), (std::vector<std::string>{"", "a", "b", ""}));

    // make_unique<char[]> gives exactly five bytes, so any read past the view's end leaves the
    // allocation.
    auto heap = std::make_unique<char[]>(5);
    // copy_n takes five of the literal's six chars, leaving out its terminator.
    std::copy_n("x\ty\tz", 5, heap.get());  // exactly five bytes, no zero byte anywhere
    ASSERT_TRUE(t.grid.PasteTextToGrid({2, 1}, std::string_view(heap.get(), 5)));
    // The third field lands in column 3, the grid's last.
    EXPECT_EQ(Row(t.grid, 2), (std::vector<std::string>{"", "x", "y", "z"}));
}

// A thousand lines of a thousand fields each: only columns 1 to 3 of rows 1 to 3 get text, the
// grid keeps its 4 x 4 size, and it still takes writes afterwards.
TEST(GridPaste, AThousandColumnsAndLinesFillWhatFitsAndNothingElse) {
    std::string wide;
    // Each field ends in a tab, so every line ends in a tab before its line feed.
    for (int i = 0; i < 1000; ++i) wide += std::to_string(i) + "\t";
    std::string text;
    for (int line = 0; line < 1000; ++line) text += wide + "\n";
    GridUnderTest t(4, 4, 1, 1);
    ASSERT_TRUE(t.grid.PasteTextToGrid({1, 1}, text));
    // Each line starts again at column 1, so row 3 holds the first three fields of the third line:
    // "0", "1", "2".
    EXPECT_EQ(Row(t.grid, 3), (std::vector<std::string>{"", "0", "1", "2"}));
    EXPECT_EQ(t.grid.GetRowCount(), 4);
    EXPECT_EQ(t.grid.GetColumnCount(), 4);
    EXPECT_TRUE(t.grid.SetItemText(1, 1, "usable"));
}

// Cells (1, 1) to (2, 2) hold a to d, and each case marks some cells selected. The text covers the
// box around the selected cells: tabs between columns, line feeds between rows and none at the
// end; a selected empty cell gives a space and an unselected cell inside the box an empty field.
// For (1, 1) and (1, 3) that is "a", an empty field for (1, 2), then " " for the empty (1, 3):
// "a\t\t ".
TEST(GridCopy, TextTable) {
    struct Case {
        const char* name;
        std::vector<CGridCellId> selected;
        // nullopt means no clipboard data at all, which differs from an empty string.
        std::optional<std::string> text;
    } cases[] = {
        {"nothing selected: no data", {}, std::nullopt},
        {"one cell", {{1, 1}}, "a"},
        {"an empty selected cell gives a space", {{1, 3}}, " "},
        {"an unselected cell between gives nothing but keeps its tab", {{1, 1}, {1, 3}}, "a\t\t "},
        {"rows by line feeds, no line feed at the end", {{1, 1}, {1, 2}, {2, 1}, {2, 2}}, "a\tb\nc\td"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridUnderTest t(4, 4, 1, 1);
        t.grid.SetItemText(1, 1, "a");
        t.grid.SetItemText(1, 2, "b");
        t.grid.SetItemText(2, 1, "c");
        t.grid.SetItemText(2, 2, "d");
        // Selecting by state flags rather than by range allows selections with gaps.
        for (const CGridCellId& id : c.selected) t.grid.SetItemState(id.row, id.col, GRIDSTATE_SELECTED);
        EXPECT_EQ(t.grid.CopyTextFromGrid(), c.text);
        // The copy command is enabled exactly when a copy would give text.
        EXPECT_EQ(t.grid.OnUpdateEditCopy(), c.text.has_value());
    }
}

// With nothing selected the range runs from (4, 4) to (-1, -1); its start lies past its end, so it
// is not valid.
TEST(GridCopy, EmptySelectionRangeIsNotValid) {
    GridModel g(4, 4, 1, 1);
    const CGridCellRange range = g.GetSelectedCellRange();
    EXPECT_EQ(range, CGridCellRange(4, 4, -1, -1));
    EXPECT_FALSE(g.IsValid(range));
}

// Cut puts the whole selection on the clipboard, the read-only cell's text included, then empties
// only the editable selected cells (1, 1) and (1, 3). The read-only cell keeps its text, stays
// unmodified and stays selected, and there is one begin-edit note per emptied cell.
TEST(GridCut, EmptiesEditableSelectedCellsOnly) {
    GridUnderTest t(4, 4, 1, 1);
    Fill(t.grid, "x");
    t.grid.SetSelectedRange(1, 1, 1, 3);
    // SetItemState replaces the whole state, as setting 0 in the paste test clears read-only, so
    // SELECTED is repeated to keep the cell selected.
    t.grid.SetItemState(1, 2, GRIDSTATE_SELECTED | GRIDSTATE_READONLY);
    t.window.Forget();
    t.grid.OnEditCut();
    EXPECT_EQ(t.window.clipboard, "x\tx\tx");
    EXPECT_EQ(Row(t.grid, 1), (std::vector<std::string>{"x", "", "x", ""}));
    EXPECT_TRUE(t.grid.GetModified(1, 3));
    EXPECT_FALSE(t.grid.GetModified(1, 2));
    EXPECT_EQ(t.window.Notes(GRIDN_BEGINEDIT).size(), 2u);
    EXPECT_EQ(t.grid.GetSelectedCount(), 1u);  // the read-only cell stays selected

    t.grid.SetEditable(false);  // a grid that is not editable cuts nothing
    t.grid.SetSelectedRange(2, 1, 2, 3);
    t.grid.OnEditCut();
    EXPECT_EQ(Row(t.grid, 2), (std::vector<std::string>{"x", "x", "x", "x"}));
    // The cut command is disabled in such a grid as well.
    EXPECT_FALSE(t.grid.OnUpdateEditCut());
}

// The paste command writes at the focus cell or, with none, at the top-left scrolled cell. It is
// enabled only with a focus cell and text on the clipboard, though pasting without a focus cell
// still works.
TEST(GridPaste, EditPasteGoesToTheFocusCellOrTheTopLeftCell) {
    GridUnderTest t(4, 4, 1, 1);
    t.window.clipboard = "p";
    t.window.hasClipboard = true;
    t.grid.OnEditPaste();  // no focus cell: the first scrolled cell
    EXPECT_EQ(t.grid.GetItemText(1, 1), "p");
    EXPECT_FALSE(t.grid.OnUpdateEditPaste());
    t.grid.SetFocusCellAt(2, 3);
    EXPECT_TRUE(t.grid.OnUpdateEditPaste());
    t.grid.OnEditPaste();
    EXPECT_EQ(t.grid.GetItemText(2, 3), "p");
    t.window.hasClipboard = false;
    EXPECT_FALSE(t.grid.OnUpdateEditPaste());
}

// With rows of 20 and columns of 30 pixels, (40, 30) lies in cell (1, 1), (70, 50) in (2, 2) and
// (10, 10) in the fixed corner. Until drag and drop is enabled every stage refuses. After that
// text is needed: a plain drag moves, and one with the first key flag set, Control in the key
// tests, copies. The cell under the drag is marked drop-highlighted, the mark follows the drag,
// and a drop writes the text and clears the mark.
TEST(GridDrop, RefusedUnlessDragAndDropIsAllowed) {
    GridUnderTest t(4, 4, 1, 1);
    for (int r = 0; r < 4; ++r) t.grid.SetRowHeight(r, 20);
    for (int c = 0; c < 4; ++c) t.grid.SetColumnWidth(c, 30);
    EXPECT_EQ(t.grid.OnDragEnter(true, {}, {40, 30}), GRIDDROP_NONE);
    EXPECT_EQ(t.grid.OnDragOver(true, {}, {40, 30}), GRIDDROP_NONE);
    EXPECT_FALSE(t.grid.OnDrop("a", {40, 30}));

    t.grid.EnableDragAndDrop(true);
    EXPECT_EQ(t.grid.OnDragEnter(false, {}, {40, 30}), GRIDDROP_NONE);  // no text
    EXPECT_EQ(t.grid.OnDragEnter(true, {}, {40, 30}), GRIDDROP_MOVE);
    EXPECT_EQ(t.grid.GetDragOverCell(), CGridCellId(1, 1));
    EXPECT_TRUE(t.grid.GetItemState(1, 1) & GRIDSTATE_DROPHILITED);
    EXPECT_EQ(t.grid.OnDragOver(true, {true, false}, {70, 50}), GRIDDROP_COPY);
    EXPECT_FALSE(t.grid.GetItemState(1, 1) & GRIDSTATE_DROPHILITED);
    EXPECT_EQ(t.grid.OnDragOver(true, {}, {10, 10}), GRIDDROP_NONE);  // fixed cells take no drop
    EXPECT_EQ(t.grid.OnDragOver(true, {}, {70, 50}), GRIDDROP_MOVE);
    EXPECT_TRUE(t.grid.OnDrop("dropped", {70, 50}));
    EXPECT_EQ(t.grid.GetItemText(2, 2), "dropped");
    EXPECT_FALSE(t.grid.GetItemState(2, 2) & GRIDSTATE_DROPHILITED);
}

}  // namespace
