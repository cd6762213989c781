// The page layout of a printed list, worked out without a printer.
#include <gtest/gtest.h>

#include "presets/list_print_layout.h"

namespace {

// A page whose body holds `fit` row pitches of 11 units (row height 10).
ListPrintInput Page(int rows, int fit)
{
    ListPrintInput in;
    in.rowCount = rows;
    in.columnWidths = {100, 50, 50};
    in.left = 0;
    in.right = 1000;
    in.top = 0;
    in.rowHeight = 10;
    in.pageHeaderHeight = 30;
    in.footerHeight = 8;
    in.bottom = in.top + in.pageHeaderHeight + in.rowHeight + fit * 11 + in.footerHeight;
    return in;
}

TEST(ListPrintLayout, ColumnsScaleToThePrintableWidth)
{
    const ListPrintLayout layout = ComputeListPrintLayout(Page(5, 20));
    ASSERT_TRUE(layout.valid);
    EXPECT_EQ(layout.positions, (std::vector<int>{0, 500, 750, 1000}));
    ListPrintInput odd = Page(5, 20);
    odd.columnWidths = {110, 90, 90, 80};
    odd.right = 997;
    EXPECT_EQ(ComputeListPrintLayout(odd).positions, (std::vector<int>{0, 296, 538, 781, 997}));
}

TEST(ListPrintLayout, RowsPerPageAndPages)
{
    const struct {
        int rows;
        int fit;
        int perPage;
        int pages;
    } cases[] = {
        {10, 11, 10, 1},  // exactly one page full: no empty page after it
        {25, 11, 10, 3},
        {11, 11, 10, 2},
        {1, 11, 10, 1},
        {174, 60, 59, 3},
        {7, 1, 1, 7},     // a page with room for no row still prints one row per page
        {7, -5, 1, 7},
    };
    for (const auto& c : cases) {
        const ListPrintLayout layout = ComputeListPrintLayout(Page(c.rows, c.fit));
        ASSERT_TRUE(layout.valid);
        EXPECT_EQ(layout.rowsPerPage, c.perPage) << c.rows << "/" << c.fit;
        EXPECT_EQ(layout.pageCount, c.pages) << c.rows << "/" << c.fit;
    }
    const ListPrintLayout layout = ComputeListPrintLayout(Page(25, 11));
    EXPECT_EQ(layout.FirstRow(3), 20);
    EXPECT_EQ(layout.EndRow(3), 30);
    EXPECT_EQ(layout.bodyTop, 40);
    EXPECT_EQ(layout.footerBand, 10);
}

TEST(ListPrintLayout, NoLayoutWithoutRowsColumnsOrWidth)
{
    ListPrintInput in = Page(0, 10);
    EXPECT_FALSE(ComputeListPrintLayout(in).valid);
    in = Page(5, 10);
    in.columnWidths.clear();
    EXPECT_FALSE(ComputeListPrintLayout(in).valid);
    in.columnWidths = {0, 0};
    const ListPrintLayout layout = ComputeListPrintLayout(in);
    EXPECT_FALSE(layout.valid);
    EXPECT_FALSE(layout.problem.empty());
    in.columnWidths = {-20, 0};
    EXPECT_FALSE(ComputeListPrintLayout(in).valid);
}

}  // namespace
