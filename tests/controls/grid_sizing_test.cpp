// The grid's shape: counts, fixed counts, inserting and deleting, sizes, the font's margin and
// default sizes, automatic sizing and expanding to the client area (fixed text metrics).
#include <gtest/gtest.h>

#include <climits>

#include "support/ui/grid_fakes.h"

namespace {

TEST(GridSizing, CountChanges) {
    GridUnderTest t(7, 2, 1, 1);
    GridModel& g = t.grid;
    t.window.Forget();
    EXPECT_TRUE(g.SetRowCount(7));  // the same count: nothing happens
    EXPECT_EQ(t.window.Repaints(), 0);

    for (int row = 1; row < 7; ++row) EXPECT_EQ(g.GetRowHeight(row), 10) << row;
    EXPECT_EQ(g.GetColumnWidth(1), 30);

    GridModel small(2, 2);
    EXPECT_TRUE(small.SetFixedRowCount(3));  // grows the grid first
    EXPECT_EQ(small.GetRowCount(), 3);
    EXPECT_EQ(small.GetFixedRowCount(), 3);

    EXPECT_TRUE(g.SetRowCount(0));  // lowers the fixed count with it
    EXPECT_EQ(g.GetFixedRowCount(), 0);
    EXPECT_EQ(g.GetRowHeight(0), -1);
}

TEST(GridSizing, BadCountsAreRefusedAndTheGridStaysUsable) {
    GridModel g(3, 3, 1, 1);
    g.SetItemText(2, 2, "kept");
    for (int bad : {-1, INT_MIN}) {
        EXPECT_FALSE(g.SetRowCount(bad));
        EXPECT_FALSE(g.SetColumnCount(bad));
        EXPECT_FALSE(g.SetFixedRowCount(bad));
        EXPECT_FALSE(g.SetFixedColumnCount(bad));
    }
    // More cells than a grid holds is a refusal, not an allocation that brings the program down.
    EXPECT_FALSE(g.SetRowCount(INT_MAX));
    EXPECT_FALSE(g.SetColumnCount(1 << 30));
    EXPECT_FALSE(g.SetFixedRowCount(INT_MAX));
    EXPECT_EQ(g.GetRowCount(), 3);
    EXPECT_EQ(g.GetColumnCount(), 3);
    EXPECT_EQ(g.GetItemText(2, 2), "kept");
    EXPECT_TRUE(g.SetItemText(2, 1, "still works"));
}

TEST(GridSizing, SizesAreStoredWithoutRepaint) {
    GridUnderTest t(7, 2, 1, 1);
    t.window.Forget();
    EXPECT_FALSE(t.grid.SetColumnWidth(1, -5));
    EXPECT_FALSE(t.grid.SetColumnWidth(2, 10));
    EXPECT_FALSE(t.grid.SetRowHeight(-1, 10));
    EXPECT_TRUE(t.grid.SetColumnWidth(1, 262));
    EXPECT_EQ(t.grid.GetColumnWidth(1), 262);
    EXPECT_TRUE(t.grid.SetRowHeight(3, 0));  // zero-size rows are allowed
    EXPECT_EQ(t.window.Repaints(), 0);
    EXPECT_EQ(t.grid.GetVirtualWidth(), 30 + 262);
    EXPECT_EQ(t.grid.GetFixedColumnWidth(), 30);
    EXPECT_EQ(t.grid.GetVirtualHeight(), 6 * 10);
}

TEST(GridSizing, HugeSizesDoNotOverflowTheSums) {
    GridModel g(4, 4);
    for (int i = 0; i < 4; ++i) {
        g.SetColumnWidth(i, INT_MAX);
        g.SetRowHeight(i, INT_MAX);
    }
    EXPECT_EQ(g.GetVirtualWidth(), INT_MAX);
    EXPECT_EQ(g.GetVirtualHeight(), INT_MAX);
    EXPECT_EQ(g.GetCellFromPt({INT_MAX - 1, 5}), CGridCellId(0, 0));
}

TEST(GridSizing, FontGivesMarginAndDefaultsForLaterRowsAndColumns) {
    GridUnderTest t(3, 3);
    GridFontDesc font{"Arial", 12, 400};
    t.grid.SetColumnWidth(1, 55);
    t.grid.OnSetFont(font);
    const int margin = FixedGridMeasure::SpaceWidth;
    EXPECT_EQ(t.grid.GetMargin(), margin);
    EXPECT_EQ(t.grid.GetDefaultRowHeight(), 12 + 0 + 2 * margin);
    EXPECT_EQ(t.grid.GetDefaultColumnWidth(), 12 * FixedGridMeasure::CharWidth + 2 * margin);
    EXPECT_EQ(t.grid.GetColumnWidth(1), 55);  // existing sizes stay
    EXPECT_EQ(t.grid.GetColumnWidth(0), 30);
    EXPECT_EQ(t.grid.GetItemFont(2, 2), font);  // every cell takes the font
    t.grid.SetColumnCount(4);
    EXPECT_EQ(t.grid.GetColumnWidth(3), 12 * FixedGridMeasure::CharWidth + 2 * margin);
    EXPECT_EQ(t.grid.GetItemFont(1, 3), font);

    // Without a way to measure the font is kept, the sizes are not.
    GridModel bare(1, 1);
    bare.OnSetFont(font);
    EXPECT_EQ(bare.GetFont(), font);
    EXPECT_EQ(bare.GetMargin(), 0);
    EXPECT_EQ(bare.GetDefaultColumnWidth(), 30);
}

TEST(GridSizing, ExpandColumnsSpreadsTheRemainderOverTheFirstColumns) {
    GridUnderTest t(1, 3, 0, 0, {107, 50});
    t.grid.SetColumnWidth(0, 30);
    t.grid.SetColumnWidth(1, 30);
    t.grid.SetColumnWidth(2, 40);
    t.grid.ExpandColumnsToFit();
    EXPECT_EQ(t.grid.GetColumnWidth(0), 33);
    EXPECT_EQ(t.grid.GetColumnWidth(1), 32);
    EXPECT_EQ(t.grid.GetColumnWidth(2), 42);

    // Shrinking takes the remainder from the first columns and never goes below zero.
    t.window.client = {10, 50};
    t.grid.ExpandColumnsToFit();
    EXPECT_EQ(t.grid.GetColumnWidth(0), 0);
    EXPECT_EQ(t.grid.GetColumnWidth(1), 0);
    EXPECT_EQ(t.grid.GetColumnWidth(2), 10);
    GridModel empty;
    empty.ExpandColumnsToFit();  // no columns: nothing
}

TEST(GridSizing, InsertColumnIntoAnEmptyGridMakesTheHeadingRow) {
    GridUnderTest t;
    EXPECT_EQ(t.grid.InsertColumn("Name", 0x25), 0);
    EXPECT_EQ(t.grid.GetRowCount(), 1);
    EXPECT_EQ(t.grid.GetItemText(0, 0), "Name");
    EXPECT_EQ(t.grid.GetItemFormat(0, 0), 0x25u);
    // The width is the heading's bold extent plus two margins.
    EXPECT_EQ(t.grid.GetColumnWidth(0), 4 * FixedGridMeasure::BoldCharWidth);
    EXPECT_EQ(t.grid.InsertColumn("x", 0, 5), -1);  // beyond the end
    EXPECT_EQ(t.grid.InsertColumn("First", 0x25, 0), 0);
    EXPECT_EQ(t.grid.GetItemText(0, 1), "Name");
}

TEST(GridSizing, InsertAndDeleteKeepCellsSelectionAndFixedCountsInStep) {
    GridUnderTest t(4, 3, 1, 1);
    GridModel& g = t.grid;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) g.SetItemText(r, c, std::to_string(r) + std::to_string(c));
    g.SetFocusCellAt(2, 2);
    g.SetSelectedRange(1, 1, 3, 2);
    EXPECT_EQ(g.InsertRow("new", 2), 2);
    EXPECT_EQ(g.GetItemText(2, 0), "new");
    EXPECT_EQ(g.GetItemText(3, 1), "21");
    EXPECT_EQ(g.GetSelectedCount(), 0u);  // cells moved: the selection and focus are cleared
    EXPECT_EQ(g.GetFocusCell(), CGridCellId(-1, -1));

    EXPECT_TRUE(g.DeleteColumn(0));  // a fixed column: the fixed count goes down with it
    EXPECT_EQ(g.GetFixedColumnCount(), 0);
    EXPECT_EQ(g.GetItemText(3, 0), "21");
    EXPECT_TRUE(g.DeleteRow(0));
    EXPECT_EQ(g.GetFixedRowCount(), 0);
    EXPECT_EQ(g.GetRowCount(), 4);
    EXPECT_FALSE(g.DeleteRow(4));
    EXPECT_FALSE(g.DeleteColumn(-1));
    EXPECT_TRUE(g.DeleteNonFixedRows());
    EXPECT_EQ(g.GetRowCount(), 0);
    EXPECT_TRUE(g.DeleteAllItems());
    EXPECT_EQ(g.GetColumnCount(), 0);
    EXPECT_EQ(g.GetVirtualWidth(), 0);
}

TEST(GridSizing, AutoSizeMeasuresTextsWithFixedCellsBold) {
    GridUnderTest t(3, 2, 1, 1);
    GridModel& g = t.grid;
    g.OnSetFont({"Arial", 12, 400});
    g.SetItemText(0, 1, "Heading");  // fixed: bold, 7 x 7
    g.SetItemText(2, 1, "abc");
    g.SetItemText(1, 0, "12");
    const int m = g.GetMargin();
    EXPECT_TRUE(g.AutoSizeColumn(1));
    EXPECT_EQ(g.GetColumnWidth(1), 7 * FixedGridMeasure::BoldCharWidth + 4 * m);
    EXPECT_TRUE(g.AutoSizeRow(2));
    EXPECT_EQ(g.GetRowHeight(2), 12 + 2 * m);
    EXPECT_FALSE(g.AutoSizeColumn(2));
    g.AutoSize();
    EXPECT_EQ(g.GetColumnWidth(0), 2 * FixedGridMeasure::BoldCharWidth + 4 * m);

    GridModel bare(2, 2);  // nothing to measure with
    EXPECT_FALSE(bare.AutoSizeColumn(0));
}

}  // namespace
