// The grid's cells and items, without a window: lookups outside the grid, the selected-cell list,
// new cells' formats, modified marks, the search by state and the neutral answers for missing
// cells.
#include <gtest/gtest.h>

#include <climits>

#include "support/ui/grid_fakes.h"

namespace {

TEST(GridCells, AddressesOutsideTheGridAreRefusedAndChangeNothing) {
    GridModel grid(7, 2, 1, 1);
    for (auto [row, col] : {std::pair{7, 0}, {0, 2}, {-1, 0}, {0, -1}, {INT_MAX, 1}, {INT_MIN, INT_MIN}}) {
        SCOPED_TRACE(std::to_string(row) + "," + std::to_string(col));
        EXPECT_FALSE(grid.SetItemText(row, col, "x"));
        EXPECT_FALSE(grid.SetItemState(row, col, GRIDSTATE_SELECTED));
        EXPECT_FALSE(grid.SetItemFormat(row, col, 1));
        EXPECT_EQ(grid.GetCell(row, col), nullptr);
        EXPECT_EQ(grid.GetItemText(row, col), "");
    }
    EXPECT_EQ(grid.GetSelectedCount(), 0u);
    EXPECT_FALSE(grid.SetItem(nullptr));
    EXPECT_FALSE(grid.GetItem(nullptr));
}

TEST(GridCells, MissingCellsGiveNeutralValues) {
    GridModel grid(2, 2);
    const GridFontDesc gridFont = grid.GetFont();
    EXPECT_EQ(grid.GetItemImage(5, 5), -1);
    EXPECT_EQ(grid.GetItemData(5, 5), 0);
    EXPECT_EQ(grid.GetItemState(5, 5), 0u);
    EXPECT_EQ(grid.GetItemFormat(5, 5), 0u);
    EXPECT_EQ(grid.GetItemBkColour(5, 5), 0u);
    EXPECT_EQ(grid.GetItemFgColour(5, 5), 0u);
    EXPECT_EQ(grid.GetItemShadowText(5, 5), "");
    EXPECT_EQ(grid.GetItemFont(5, 5), gridFont);
    // A present cell starts with no image, default colours and the grid's font.
    EXPECT_EQ(grid.GetItemImage(1, 1), -1);
    EXPECT_EQ(grid.GetItemBkColour(1, 1), CLR_DEFAULT);
    EXPECT_EQ(grid.GetItemFgColour(1, 1), CLR_DEFAULT);
    EXPECT_EQ(grid.GetItemFont(1, 1), gridFont);
}

TEST(GridCells, SelectedListFollowsItemStateButNotItemSetter) {
    GridModel grid(4, 4, 1, 1);
    ASSERT_TRUE(grid.SetItemState(2, 3, GRIDSTATE_SELECTED | GRIDSTATE_READONLY));
    EXPECT_EQ(grid.GetSelectedCount(), 1u);
    EXPECT_EQ(grid.GetSelectedCellRange(), CGridCellRange(2, 3, 2, 3));
    grid.SetItemState(2, 3, GRIDSTATE_READONLY);
    EXPECT_EQ(grid.GetSelectedCount(), 0u);

    // The item setter stores the state as it is, and the list stays as it was.
    GRIDITEM item;
    item.row = 1;
    item.col = 1;
    item.mask = GRIDMASK_STATE;
    item.state = GRIDSTATE_SELECTED;
    ASSERT_TRUE(grid.SetItem(&item));
    EXPECT_EQ(grid.GetItemState(1, 1), GRIDSTATE_SELECTED);
    EXPECT_EQ(grid.GetSelectedCount(), 0u);
}

TEST(GridCells, RowsBeyondSixteenBitsKeepTheirOwnSelection) {
    // Rows 1 and 65537 of one column must not share an entry in the selected-cell list.
    GridModel grid(65538, 2);
    grid.SetItemState(1, 1, GRIDSTATE_SELECTED);
    grid.SetItemState(65537, 1, GRIDSTATE_SELECTED);
    EXPECT_EQ(grid.GetSelectedCount(), 2u);
    grid.SetItemState(65537, 1, 0);
    EXPECT_EQ(grid.GetSelectedCount(), 1u);
    EXPECT_EQ(grid.GetSelectedCellRange(), CGridCellRange(1, 1, 1, 1));
}

TEST(GridCells, ItemRecordCopiesOnlyTheMaskedAttributes) {
    GridModel grid(3, 3);
    GRIDITEM in;
    in.row = 2;
    in.col = 1;
    in.mask = GRIDMASK_TEXT | GRIDMASK_FORMAT | GRIDMASK_FGCOLOUR;
    in.text = "Rock";
    in.format = 0x8025;
    in.fgColour = 0x0000FF;
    in.bkColour = 0x00FF00;  // not in the mask
    in.data = 99;            // not in the mask
    ASSERT_TRUE(grid.SetItem(&in));
    EXPECT_EQ(grid.GetItemText(2, 1), "Rock");
    EXPECT_EQ(grid.GetItemShadowText(2, 1), "");  // the item setter writes the text only
    EXPECT_EQ(grid.GetItemFormat(2, 1), 0x8025u);
    EXPECT_EQ(grid.GetItemFgColour(2, 1), 0x0000FFu);
    EXPECT_EQ(grid.GetItemBkColour(2, 1), CLR_DEFAULT);
    EXPECT_EQ(grid.GetItemData(2, 1), 0);

    GRIDITEM out;
    out.row = 2;
    out.col = 1;
    out.mask = GRIDMASK_TEXT | GRIDMASK_FORMAT;
    ASSERT_TRUE(grid.GetItem(&out));
    EXPECT_EQ(out.text, "Rock");
    EXPECT_EQ(out.format, 0x8025u);
    EXPECT_EQ(out.fgColour, CLR_DEFAULT);  // not asked for

    ASSERT_TRUE(grid.SetItemText(2, 1, "Jazz"));
    EXPECT_EQ(grid.GetItemShadowText(2, 1), "Jazz");
}

TEST(GridCells, NewCellTakesTheFormatOfTheCellAbove) {
    GridModel grid(3, 2);
    grid.SetItemFormat(2, 1, 0x25);
    grid.SetRowCount(5);
    EXPECT_EQ(grid.GetItemFormat(3, 1), 0x25u);
    EXPECT_EQ(grid.GetItemFormat(4, 1), 0x25u);
    EXPECT_EQ(grid.GetItemFormat(3, 0), 0u);
    // A new column's cells start at 0 in row 0 and copy downwards.
    grid.SetItemFormat(0, 0, 0x25);
    grid.SetColumnCount(3);
    EXPECT_EQ(grid.GetItemFormat(0, 2), 0u);
}

TEST(GridCells, ModifiedMarks) {
    GridModel grid(4, 4, 1, 1);
    grid.SetModified(true, 2, 2);
    EXPECT_TRUE(grid.GetModified(2, 2));
    EXPECT_TRUE(grid.GetModified());
    // Row 0 or column 0 stands for the grid: only the grid's flag is set.
    grid.SetModified(true, 0, 2);
    EXPECT_FALSE(grid.GetModified(1, 2));
    EXPECT_TRUE(grid.GetModified(-1, -1));
    grid.SetModified(true, 3, 3);
    grid.SetModified(false);
    EXPECT_FALSE(grid.GetModified());
    EXPECT_FALSE(grid.GetModified(2, 2));
    EXPECT_FALSE(grid.GetModified(3, 3));
    EXPECT_EQ(grid.GetItemState(3, 3) & GRIDSTATE_MODIFIED, 0u);
}

TEST(GridCells, NextItemByDirectionAndState) {
    GridModel grid(5, 5, 1, 1);
    grid.SetItemState(1, 3, GRIDSTATE_READONLY);
    grid.SetItemState(3, 1, GRIDSTATE_MODIFIED);
    grid.SetItemState(3, 3, GRIDSTATE_DROPHILITED);
    grid.SetItemState(4, 2, GRIDSTATE_FOCUSED);
    const unsigned any = GRIDSTATE_READONLY | GRIDSTATE_MODIFIED | GRIDSTATE_DROPHILITED | GRIDSTATE_FOCUSED;
    struct Case {
        CGridCellId start;
        unsigned flags;
        CGridCellId found;
    } cases[] = {
        {{-1, -1}, any | GRIDNI_BELOW | GRIDNI_TOLEFT | GRIDNI_TORIGHT, {1, 3}},  // from the first data cell
        {{1, 3}, any | GRIDNI_BELOW | GRIDNI_TOLEFT | GRIDNI_TORIGHT, {3, 1}},    // later rows from column 1
        {{2, 2}, any | GRIDNI_BELOW | GRIDNI_TORIGHT, {3, 3}},                    // every row, right of column 2
        {{4, 3}, any | GRIDNI_ABOVE, {3, 3}},
        {{0, 2}, any | GRIDNI_BELOW, {4, 2}},
        {{3, 4}, any | GRIDNI_TOLEFT, {3, 3}},
        {{3, 0}, any | GRIDNI_TORIGHT, {3, 1}},
        {{3, 0}, GRIDSTATE_DROPHILITED | GRIDNI_TORIGHT, {3, 3}},  // only the wanted states match
        {{1, 1}, GRIDSTATE_SELECTED | GRIDNI_BELOW | GRIDNI_TOLEFT | GRIDNI_TORIGHT, {-1, -1}},
        {{1, 1}, any, {-1, -1}},  // no direction
        {{2, 4}, any | GRIDNI_TORIGHT, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start.row) + "," + std::to_string(c.start.col) + " flags " + std::to_string(c.flags));
        EXPECT_EQ(grid.GetNextItem(c.start, c.flags), c.found);
    }
}

TEST(GridCells, ReplacedCellKeepsTheSelectionListTrue) {
    GridModel grid(3, 3);
    grid.SetItemState(1, 1, GRIDSTATE_SELECTED);
    auto cell = std::make_unique<CGridCell>();
    cell->text = "new";
    ASSERT_TRUE(grid.SetCell(1, 1, std::move(cell)));
    EXPECT_EQ(grid.GetItemText(1, 1), "new");
    EXPECT_EQ(grid.GetSelectedCount(), 0u);
    EXPECT_FALSE(grid.SetCell(3, 0, std::make_unique<CGridCell>()));
}

}  // namespace

namespace {

TEST(GridColours, OnlyColoursLeftAtTheSystemsFollowASystemChange) {
    GridModel grid(2, 2);
    const GridSysColours was = GridModel::DefaultSysColours();
    EXPECT_EQ(grid.GetTextColor(), was.windowText);
    EXPECT_EQ(grid.GetTextBkColor(), was.window);
    EXPECT_EQ(grid.GetBkColor(), was.buttonShadow);
    EXPECT_EQ(grid.GetFixedBkColor(), was.buttonFace);
    EXPECT_EQ(grid.GetGridColor(), 0x00C0C0C0u);
    grid.SetTextBkColor(0x00112233);
    grid.OnSysColorChange({0x00000011, 0x00000022, 0x00000033, 0x00000044});
    EXPECT_EQ(grid.GetTextColor(), 0x00000011u);
    EXPECT_EQ(grid.GetFixedTextColor(), 0x00000011u);
    EXPECT_EQ(grid.GetTextBkColor(), 0x00112233u);  // the owner's own colour stays
    EXPECT_EQ(grid.GetBkColor(), 0x00000044u);
    EXPECT_EQ(grid.GetFixedBkColor(), 0x00000033u);
}

}  // namespace
