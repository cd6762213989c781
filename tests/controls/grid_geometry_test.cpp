// Geometry, hit-testing, scroll bars and scroll requests of the grid's cell model in a recording
// window of a chosen client size.
#include <gtest/gtest.h>

#include <climits>

#include "support/ui/grid_fakes.h"

namespace {

// rows x cols, one fixed row and column, rows 20 and columns 30 pixels.
GridUnderTest* MakeGrid(int rows, int cols, GridSize client) {
    auto* t = new GridUnderTest(rows, cols, 1, 1, client);
    for (int r = 0; r < rows; ++r) t->grid.SetRowHeight(r, 20);
    for (int c = 0; c < cols; ++c) t->grid.SetColumnWidth(c, 30);
    t->grid.ResetScrollBars();
    return t;
}

int LineDowns(const FakeGridWindow& w) {
    int n = 0;
    for (const auto& s : w.scrolls) n += s.dy < 0 ? 1 : 0;
    return n;
}

TEST(GridGeometry, CellUnderAPoint) {
    std::unique_ptr<GridUnderTest> t(MakeGrid(5, 3, {400, 300}));
    const GridModel& g = t->grid;
    struct Case {
        GridPoint at;
        bool allowFixed;
        CGridCellId cell;
    } cases[] = {
        {{40, 19}, true, {0, 1}},  // the fixed row's last pixel
        {{40, 20}, true, {1, 1}},  // the next row's first
        {{29, 25}, true, {1, 0}},
        {{29, 25}, false, {1, -1}},  // fixed cells not allowed
        {{40, 101}, true, {-1, 1}},  // below the last row, the column still found
        {{95, 30}, true, {1, -1}},   // right of the last column
        {{-1, 30}, true, {1, -1}},
        {{40, -5}, true, {-1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        EXPECT_EQ(g.GetCellFromPt(c.at, c.allowFixed), c.cell);
    }
}

TEST(GridGeometry, OriginsAndRectanglesWhenScrolled) {
    std::unique_ptr<GridUnderTest> t(MakeGrid(10, 3, {200, 60}));
    GridModel& g = t->grid;
    ASSERT_TRUE(g.SetScrollPos32(GridBar::Vertical, 40));
    EXPECT_EQ(g.GetTopleftNonFixedCell(), CGridCellId(3, 1));
    GridPoint origin;
    EXPECT_FALSE(g.GetCellOrigin(2, 1, origin));  // scrolled out above
    ASSERT_TRUE(g.GetCellOrigin(0, 1, origin));   // a fixed row is always there
    EXPECT_EQ(origin, (GridPoint{30, 0}));
    ASSERT_TRUE(g.GetCellOrigin(3, 1, origin));
    EXPECT_EQ(origin, (GridPoint{30, 20}));
    GridRect rect;
    ASSERT_TRUE(g.GetCellRect(4, 2, rect));
    EXPECT_EQ(rect, (GridRect{60, 40, 89, 59}));  // right and bottom are the last pixels
    ASSERT_TRUE(g.GetCellRangeRect({3, 1, 4, 2}, rect));
    EXPECT_EQ(rect, (GridRect{30, 20, 89, 59}));
    EXPECT_FALSE(g.GetCellRect(10, 1, rect));
    EXPECT_TRUE(g.IsCellVisible(4, 1));
    EXPECT_FALSE(g.IsCellVisible(5, 1));  // starts at the client's bottom edge
    EXPECT_FALSE(g.IsCellVisible(2, 1));
    EXPECT_TRUE(g.IsCellVisible(0, 0));
}

TEST(GridGeometry, HorizontalPositionInsideAColumnSkipsIt) {
    std::unique_ptr<GridUnderTest> t(MakeGrid(3, 6, {100, 100}));
    ASSERT_TRUE(t->grid.SetScrollPos32(GridBar::Horizontal, 5));
    EXPECT_EQ(t->grid.GetTopleftNonFixedCell().col, 2);  // the second non-fixed column
}

TEST(GridGeometry, EnsureVisibleStepsDownOncePerRowAndOnceMoreWhenCut) {
    struct Case {
        int clientHeight;
        int lineDowns;
    } cases[] = {{80, 2}, {70, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clientHeight);
        std::unique_ptr<GridUnderTest> t(MakeGrid(10, 3, {200, c.clientHeight}));
        const CGridCellRange visible = t->grid.GetVisibleNonFixedCellRange();
        ASSERT_EQ(visible.maxRow, 3);
        t->window.Forget();
        t->grid.EnsureVisible(5, 1);
        EXPECT_EQ(LineDowns(t->window), c.lineDowns);
        EXPECT_TRUE(t->grid.IsCellVisible(5, 1));
    }
}

TEST(GridGeometry, EnsureVisibleOfAnAddressOutsideTheGridDoesNothing) {
    std::unique_ptr<GridUnderTest> t(MakeGrid(10, 3, {200, 60}));
    t->window.Forget();
    for (auto [row, col] : {std::pair{INT_MAX, 1}, {5, INT_MAX}, {-1000000, 1}, {5, -7}}) t->grid.EnsureVisible(row, col);
    EXPECT_TRUE(t->window.scrolls.empty());
    EXPECT_EQ(t->grid.GetScrollPos32(GridBar::Vertical), 0);
}

TEST(GridGeometry, ScrollBarRanges) {
    std::unique_ptr<GridUnderTest> fits(MakeGrid(5, 3, {400, 300}));
    EXPECT_EQ(fits->grid.GetScrollMax(GridBar::Vertical), 0);
    EXPECT_EQ(fits->grid.GetScrollMax(GridBar::Horizontal), 0);

    std::unique_ptr<GridUnderTest> tall(MakeGrid(11, 3, {200, 60}));
    EXPECT_EQ(tall->grid.GetScrollMax(GridBar::Vertical), 10 * 20 - 1);
    EXPECT_EQ(tall->grid.GetScrollPage(GridBar::Vertical), 40);
    EXPECT_EQ(tall->grid.GetScrollLimit(GridBar::Vertical), 200 - 40);
    EXPECT_TRUE(tall->grid.SetScrollPos32(GridBar::Vertical, 1000));
    EXPECT_EQ(tall->grid.GetScrollPos32(GridBar::Vertical), 160);  // the last row's last pixel at the bottom

    // Without a window there is nothing to scroll.
    GridModel bare(11, 3, 1, 1);
    EXPECT_FALSE(bare.SetScrollPos32(GridBar::Vertical, 20));
    EXPECT_EQ(bare.GetScrollPos32(GridBar::Vertical), 0);
}

TEST(GridGeometry, LineStepsAtTheEnds) {
    // The last non-fixed column is wider than the client: the view scrolls into it, but the top-left
    // column cannot pass it.
    GridUnderTest t(3, 3, 1, 1, {200, 100});
    t.grid.SetColumnWidth(0, 30);
    t.grid.SetColumnWidth(1, 50);
    t.grid.SetColumnWidth(2, 300);
    t.grid.ResetScrollBars();
    ASSERT_EQ(t.grid.GetScrollLimit(GridBar::Horizontal), 350 - 170);
    t.window.Forget();
    t.grid.OnHScroll(GridScroll::LineLeft);  // at the first non-fixed column already
    EXPECT_EQ(t.grid.GetScrollPos32(GridBar::Horizontal), 0);
    EXPECT_TRUE(t.window.scrolls.empty());

    t.grid.SetScrollPos32(GridBar::Horizontal, t.grid.GetScrollLimit(GridBar::Horizontal));
    ASSERT_EQ(t.grid.GetTopleftNonFixedCell().col, 2);
    t.window.Forget();
    t.grid.OnHScroll(GridScroll::LineRight);  // cannot move: no scroll, no repaint
    EXPECT_EQ(t.grid.GetScrollPos32(GridBar::Horizontal), 180);
    EXPECT_TRUE(t.window.scrolls.empty());
    EXPECT_EQ(t.window.Repaints(), 0);
}

TEST(GridGeometry, LineStepMovesThePictureByOneRowAndRepaintsTheUncoveredStrip) {
    std::unique_ptr<GridUnderTest> t(MakeGrid(10, 3, {200, 60}));
    t->window.Forget();
    t->grid.OnVScroll(GridScroll::LineDown);
    EXPECT_EQ(t->grid.GetTopleftNonFixedCell().row, 2);
    ASSERT_EQ(t->window.scrolls.size(), 1u);
    EXPECT_EQ(t->window.scrolls[0].dy, -20);
    EXPECT_EQ(t->window.scrolls[0].area, (GridRect{0, 20, 200, 60}));  // the fixed row stays
    ASSERT_FALSE(t->window.invalidated.empty());
    EXPECT_EQ(t->window.invalidated.back(), (GridRect{0, 40, 200, 60}));
    EXPECT_GE(t->window.tipHides, 1);
    EXPECT_TRUE(t->window.focus);  // scrolling takes the keyboard focus

    t->grid.OnVScroll(GridScroll::Bottom);
    EXPECT_EQ(t->grid.GetScrollPos32(GridBar::Vertical), t->grid.GetScrollLimit(GridBar::Vertical));
    t->grid.OnVScroll(GridScroll::PageUp);
    EXPECT_EQ(t->grid.GetScrollPos32(GridBar::Vertical), t->grid.GetScrollLimit(GridBar::Vertical) - 40);
    t->grid.SetScrollTrackPos(GridBar::Vertical, 61);
    t->grid.OnVScroll(GridScroll::ThumbTrack);
    EXPECT_EQ(t->grid.GetScrollPos32(GridBar::Vertical), 61);
    EXPECT_EQ(t->grid.GetTopleftNonFixedCell().row, 5);
    t->grid.OnVScroll(GridScroll::Top);
    EXPECT_EQ(t->grid.GetScrollPos32(GridBar::Vertical), 0);
}

TEST(GridGeometry, EmptyGridsAndZeroSizedCellsAreHarmless) {
    GridUnderTest empty;
    EXPECT_FALSE(empty.grid.IsValid(empty.grid.GetVisibleNonFixedCellRange()));
    EXPECT_EQ(empty.grid.GetCellFromPt({5, 5}), CGridCellId(-1, -1));
    empty.grid.ResetScrollBars();
    empty.grid.EnsureVisible(0, 0);
    for (int code = GridScroll::LineUp; code <= GridScroll::Bottom; ++code) {
        empty.grid.OnVScroll(code);
        empty.grid.OnHScroll(code);
    }
    empty.grid.OnKeyDown(GridKey::Down, {});
    EXPECT_EQ(empty.grid.GetFocusCell(), CGridCellId(-1, -1));

    GridUnderTest zero(5, 5, 1, 1, {100, 100});
    for (int i = 0; i < 5; ++i) {
        zero.grid.SetRowHeight(i, 0);
        zero.grid.SetColumnWidth(i, 0);
    }
    zero.grid.ResetScrollBars();
    EXPECT_EQ(zero.grid.GetCellFromPt({0, 0}), CGridCellId(-1, -1));
    zero.grid.EnsureVisible(4, 4);
    zero.grid.OnVScroll(GridScroll::LineDown);
    GridRect rect;
    EXPECT_TRUE(zero.grid.GetCellRect(1, 1, rect));
    EXPECT_EQ(rect.right, rect.left - 1);  // an empty cell
}

}  // namespace
