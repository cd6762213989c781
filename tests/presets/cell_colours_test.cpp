// The colour list's lookups: the oldest matching entry wins, single-cell setters empty their list,
// and the header's headings and codes are read by position within bounds.
#include <gtest/gtest.h>

#include "presets/cell_colours.h"

namespace {

TEST(CellColours, TheFirstEntryForAColumnOrCellWins)
{
    CellColourLists lists;
    std::uint32_t c = 0;
    // With no entry for the column the lookup fails.
    EXPECT_FALSE(lists.FindColumnBkColor(1, c));
    lists.SetColumnBkColor(1, 0x111111);
    // A second setter call adds an entry rather than replacing the first, so the lookup still
    // returns 0x111111.
    lists.SetColumnBkColor(1, 0x222222);
    ASSERT_TRUE(lists.FindColumnBkColor(1, c));
    EXPECT_EQ(c, 0x111111u);
    EXPECT_FALSE(lists.FindColumnTextColor(1, c));
    // The last argument bounds the columns: with 4, only columns 0 to 3 of row 3 match.
    lists.SetRowTextColor(3, 0xAA, 4);
    lists.SetRowTextColor(3, 0xBB, 4);
    ASSERT_TRUE(lists.FindCellTextColor(2, 3, c));
    EXPECT_EQ(c, 0xAAu);
    EXPECT_FALSE(lists.FindCellTextColor(4, 3, c));  // the row setter covers the header's columns only
    EXPECT_FALSE(lists.FindCellTextColor(2, 4, c));
}

TEST(CellColours, ASingleCellSetterClearsTheRowEntriesOfItsKind)
{
    CellColourLists lists;
    lists.SetRowBkColor(2, 0x10, 3);
    lists.SetRowTextColor(2, 0x20, 3);
    lists.SetSingleCellBkColor(1, 5, 0x30);
    std::uint32_t c = 0;
    // Row 2's background entries are gone; only the single cell remains.
    EXPECT_FALSE(lists.FindCellBkColor(0, 2, c));
    ASSERT_TRUE(lists.FindCellBkColor(1, 5, c));
    EXPECT_EQ(c, 0x30u);
    ASSERT_TRUE(lists.FindCellTextColor(0, 2, c));  // the other kind keeps its entries
    EXPECT_EQ(c, 0x20u);
}

TEST(CellColours, HeadingsAndCodesAreReadWithinBounds)
{
    HeaderTexts header;
    header.Append("Args", 0);
    header.Append("CH1", 2);
    header.Append("CH2", 1);
    header.Append("CH3", 7);
    // Codes map 0 to Left, 1 to Right, and 2 or any other code to Centre.
    EXPECT_EQ(header.Alignment(0), CellAlign::Left);
    EXPECT_EQ(header.Alignment(1), CellAlign::Centre);
    EXPECT_EQ(header.Alignment(2), CellAlign::Right);
    EXPECT_EQ(header.Alignment(3), CellAlign::Centre);
    EXPECT_EQ(header.Heading(2), "CH2");
    // An index below zero or at or past the count gives an empty heading and Centre.
    for (int i : {-1, 4, 100}) {
        EXPECT_EQ(header.Heading(i), "");
        EXPECT_EQ(header.Alignment(i), CellAlign::Centre);
    }
    header.Clear();
    EXPECT_EQ(header.Count(), 0);
    EXPECT_EQ(header.Alignment(0), CellAlign::Centre);
    header.Append("New", 1);
    EXPECT_EQ(header.Alignment(0), CellAlign::Right);  // codes and headings stay in step
}

TEST(CellColours, TheHeaderGradientDarkensThreePerRow)
{
    const struct {
        int k;
        int r, g, b;
    } cases[] = {{0, 180, 179, 179}, {1, 177, 176, 176}, {10, 150, 149, 149}, {59, 3, 2, 2}, {60, 0, 0, 0}, {200, 0, 0, 0}};
    for (const auto& c : cases) {
        // Each channel drops by step times k and stops at zero: k = 10 gives 180 − 30 = 150 red, k
        // = 59 gives 3, and k = 60 or more gives 0; red sits in the low byte, green next, blue
        // third.
        const std::uint32_t colour = HeaderGradientColour(180, 179, 179, 3, c.k);
        EXPECT_EQ(colour & 0xFF, static_cast<std::uint32_t>(c.r)) << c.k;
        EXPECT_EQ((colour >> 8) & 0xFF, static_cast<std::uint32_t>(c.g)) << c.k;
        EXPECT_EQ((colour >> 16) & 0xFF, static_cast<std::uint32_t>(c.b)) << c.k;
    }
}

}  // namespace
