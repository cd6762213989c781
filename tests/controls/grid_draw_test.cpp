// Painting and printing of the grid's cell model through a recording painter: the two cell
// painters, the paint loop, the background, the grid lines, the page count and the pages.
#include <gtest/gtest.h>

#include <set>

#include "platform/gui/sys_colors.h"
#include "support/ui/grid_fakes.h"

namespace {

using Kind = RecordingGridPainter::Kind;

// An image list of one 16 x 16 image: index 0 exists, and any other index is outside the list.
class OneImage : public GridImageList {
public:
    int Count() const override { return 1; }
    GridSize ImageSize() const override { return {16, 16}; }
};

// Returns the first fill, the cell's background, or null, so callers can assert before
// dereferencing.
const RecordingGridPainter::Op* FirstFill(const RecordingGridPainter& p) {
    for (const auto& op : p.ops)
        if (op.kind == Kind::Fill) return &op;
    return nullptr;
}

// Each case draws "Rock" in cell (1, 1) with a state and own colours, then checks the background
// fill, the text colour and the frames. CLR_DEFAULT falls back to the window colours; selection
// wins over the cell's own text colour; focus with selection keeps the plain background and adds a
// frame; a drop target is framed too. The given rect has its last pixels as right and bottom, so
// the fill reaches one further: 30..59 becomes 30..60.
TEST(GridDraw, NormalCellLooks) {
    struct Case {
        const char* name;
        unsigned state;
        GridColour ownText;
        GridColour ownBack;
        GridColour fill;
        GridColour text;
        int frames;
    } cases[] = {
        {"plain: the grid's colours", 0, CLR_DEFAULT, CLR_DEFAULT, SysColor::Window, SysColor::WindowText, 0},
        {"own colours", 0, 0x0000FF, 0x00FF00, 0x00FF00, 0x0000FF, 0},
        {"focused and selected: a frame on the background", GRIDSTATE_FOCUSED | GRIDSTATE_SELECTED, CLR_DEFAULT,
         CLR_DEFAULT, SysColor::Window, SysColor::WindowText, 1},
        {"selected: highlight, whatever its own text colour", GRIDSTATE_SELECTED, 0x0000FF, CLR_DEFAULT, SysColor::Highlight,
         SysColor::HighlightText, 0},
        {"drop target: framed", GRIDSTATE_DROPHILITED, CLR_DEFAULT, CLR_DEFAULT, SysColor::Window, SysColor::WindowText, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridUnderTest t(3, 3, 1, 1);
        t.grid.SetItemText(1, 1, "Rock");
        t.grid.SetItemState(1, 1, c.state);
        t.grid.SetItemFgColour(1, 1, c.ownText);
        t.grid.SetItemBkColour(1, 1, c.ownBack);
        RecordingGridPainter p;
        ASSERT_TRUE(t.grid.DrawCell(p, 1, 1, {30, 10, 59, 19}));
        ASSERT_NE(FirstFill(p), nullptr);
        EXPECT_EQ(FirstFill(p)->colour, c.fill);
        EXPECT_EQ(FirstFill(p)->rect, (GridRect{30, 10, 60, 20}));  // the cell with its last pixels
        ASSERT_NE(p.TextOp("Rock"), nullptr);
        EXPECT_EQ(p.TextOp("Rock")->colour, c.text);
        EXPECT_EQ(p.Of(Kind::Frame).size(), static_cast<std::size_t>(c.frames));
        // Every painter save is matched by a restore, so a cell leaves the painter as it found it.
        EXPECT_EQ(p.saves, p.restores);
    }
}

// A painter made with true as its second argument, as PrintAll uses for printing, shows none of
// the focus, selection or drop marks: a window fill and no frame.
TEST(GridDraw, PrintedCellsArePlain) {
    GridUnderTest t(3, 3, 1, 1);
    t.grid.SetItemState(1, 1, GRIDSTATE_FOCUSED | GRIDSTATE_SELECTED | GRIDSTATE_DROPHILITED);
    RecordingGridPainter p({}, true);
    ASSERT_TRUE(t.grid.DrawCell(p, 1, 1, {0, 0, 29, 9}));
    EXPECT_EQ(FirstFill(p)->colour, SysColor::Window);
    EXPECT_TRUE(p.Of(Kind::Frame).empty());
}

// In the preset grid the fixed cells are row 0 and column 0. With focus at (3, 1), the row header
// (3, 0) and the column header (0, 1) are drawn sunken, their first edge line in dark shadow; the
// other fixed cells are raised. Fixed cells are filled with the fixed background and, unlike
// normal cells, over the rect as given.
TEST(GridDraw, FixedCellsSunkenAlongTheFocusRowAndColumn) {
    GridUnderTest t(7, 2, 1, 1);
    SetUpPresetGrid(t.grid);
    t.grid.SetFocusCellAt(3, 1);
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 2; ++col) {
            if (!t.grid.IsCellFixed(row, col)) continue;
            SCOPED_TRACE(std::to_string(row) + "," + std::to_string(col));
            RecordingGridPainter p;
            ASSERT_TRUE(t.grid.DrawFixedCell(p, row, col, {0, 0, 29, 19}));
            const bool sunken = (row == 3 && col == 0) || (row == 0 && col == 1);
            const auto lines = p.Of(Kind::Line);
            ASSERT_EQ(lines.size(), 4u);
            EXPECT_EQ(lines[0].colour, sunken ? SysColor::DarkShadow : SysColor::ButtonHighlight);
            EXPECT_EQ(FirstFill(p)->colour, t.grid.GetFixedBkColor());
            EXPECT_EQ(FirstFill(p)->rect, (GridRect{0, 0, 29, 19}));  // the fill leaves the last pixels
        }
    // (-1, -1) removes the focus cell.
    t.grid.SetFocusCellAt(-1, -1);
    RecordingGridPainter p;
    t.grid.DrawFixedCell(p, 0, 1, {0, 0, 29, 19});
    EXPECT_EQ(p.Of(Kind::Line)[0].colour, SysColor::ButtonHighlight);  // no focus: every fixed cell raised
}

// With an image the cell reads margin, 16-pixel image, margin, then text, which stops one margin
// short of the right edge: for margin m, the image sits at 100 + m and the text runs from 116 + 2m
// to 199 - m.
TEST(GridDraw, TextStartsOneMarginAfterTheImage) {
    GridUnderTest t(2, 2);
    t.grid.OnSetFont({"Arial", 12, 400});
    OneImage images;
    t.grid.SetImageList(&images);
    t.grid.SetItemText(1, 1, "x");
    t.grid.SetItemImage(1, 1, 0);
    RecordingGridPainter p;
    ASSERT_TRUE(t.grid.DrawCell(p, 1, 1, {100, 0, 199, 19}));
    const int margin = t.grid.GetMargin();
    ASSERT_EQ(p.Of(Kind::Image).size(), 1u);
    EXPECT_EQ(p.Of(Kind::Image)[0].rect.left, 100 + margin);
    EXPECT_EQ(p.TextOp("x")->rect.left, 100 + margin + 16 + margin);
    EXPECT_EQ(p.TextOp("x")->rect.right, 199 - margin);

    // An image index outside the list draws nothing and reserves no room.
    t.grid.SetItemImage(1, 1, 5);  // no such image: none drawn, the text starts after the margin
    RecordingGridPainter q;
    t.grid.DrawCell(q, 1, 1, {100, 0, 199, 19});
    EXPECT_TRUE(q.Of(Kind::Image).empty());
    EXPECT_EQ(q.TextOp("x")->rect.left, 100 + margin);
}

// A default grid has no cells, so drawing only fills the clip box with the background colour.
TEST(GridDraw, EmptyGridPaintsOnlyTheBackground) {
    GridUnderTest t;
    RecordingGridPainter p({0, 0, 400, 300});
    t.grid.OnDraw(p);
    ASSERT_FALSE(p.ops.empty());
    for (const auto& op : p.ops) {
        EXPECT_EQ(op.kind, Kind::Fill);
        EXPECT_EQ(op.colour, t.grid.GetBkColor());
    }
}

// Seven rows of 20 in a 300 x 200 client. Lines in the grid-line colour are sorted by shape: a row
// line has top equal to bottom and is keyed by its y, a column line by its x. Data rows 1 to 6
// span y 20 to 139, so their last pixels are 39, 59 and so on up to 139; the fixed row gets no
// such line.
TEST(GridDraw, PaintLoopDrawsTheClippedCellsTheCornerAndTheLines) {
    GridUnderTest t(7, 2, 1, 1, {300, 200});
    SetUpPresetGrid(t.grid);
    for (int r = 0; r < 7; ++r) t.grid.SetRowHeight(r, 20);
    RecordingGridPainter all({0, 0, 300, 200});
    t.grid.OnDraw(all);
    for (const char* text : {"No.", "Name", "1", "6", "Rock", "Night"}) EXPECT_NE(all.TextOp(text), nullptr) << text;
    // Lines in the grid-line colour on the last pixels of the name column and of every data row.
    std::set<int> rowLines, colLines;
    for (const auto& op : all.Of(Kind::Line))
        if (op.colour == 0x00FF9933) (op.rect.top == op.rect.bottom ? rowLines : colLines).insert(op.rect.top == op.rect.bottom ? op.rect.top : op.rect.left);
    EXPECT_EQ(colLines, (std::set<int>{30 + 262 - 1}));
    EXPECT_EQ(rowLines, (std::set<int>{39, 59, 79, 99, 119, 139}));

    // A clip box inside row 4's name cell: the corner is drawn anyway, other cells are not.
    RecordingGridPainter some({100, 85, 150, 95});
    // The clip box's y 85..95 lies in row 4 (80..99) and its x 100..150 in the name column: the
    // corner "No." is drawn regardless and row 4's name "Talk" is drawn, while row 4's header "4",
    // the other rows and the column header are not.
    t.grid.OnDraw(some);
    EXPECT_NE(some.TextOp("No."), nullptr);
    EXPECT_NE(some.TextOp("Talk"), nullptr);
    for (const char* text : {"Name", "4", "Jazz", "Night"}) EXPECT_EQ(some.TextOp(text), nullptr) << text;

    // With grid lines off nothing is drawn in the grid-line colour.
    t.grid.SetGridLines(GRIDLINES_NONE);
    RecordingGridPainter none({0, 0, 300, 200});
    t.grid.OnDraw(none);
    for (const auto& op : none.Of(Kind::Line)) EXPECT_NE(op.colour, 0x00FF9933u);
}

// Cell (1, 1) spans x 30..59 and y 10..19 here. Without a painter RedrawCell invalidates it, with
// right and bottom one past its last pixels; with a painter it draws at once, along with its right
// and bottom lines. With redraw off both refuse, and DrawCell also refuses a cell off the grid.
TEST(GridDraw, RedrawCellRepaintsLaterOrDrawsWithItsLines) {
    GridUnderTest t(3, 3, 1, 1);
    t.window.Forget();
    EXPECT_TRUE(t.grid.RedrawCell(1, 1));
    ASSERT_EQ(t.window.invalidated.size(), 1u);
    EXPECT_EQ(t.window.invalidated[0], (GridRect{30, 10, 60, 20}));
    RecordingGridPainter p;
    EXPECT_TRUE(t.grid.RedrawCell(1, 1, &p));
    EXPECT_EQ(p.Of(Kind::Line).size(), 2u);
    t.grid.SetRedraw(false);
    EXPECT_FALSE(t.grid.RedrawCell(1, 1));
    EXPECT_FALSE(t.grid.DrawCell(p, 1, 1, {0, 0, 9, 9}));
    EXPECT_FALSE(t.grid.DrawCell(p, 9, 9, {0, 0, 9, 9}));
}

// A page of a given paper size: the page count and every printed row, page by page.
struct Printed {
    // The maxPage that OnBeginPrinting leaves in the print info.
    int pages = 0;
    std::vector<std::vector<std::string>> rows;  // texts of column 0 on each page
    // Footer texts, those starting with "Page ", of all pages in order.
    std::vector<std::string> footers;
};

// OnBeginPrinting must run first: it fills info.maxPage, and each OnPrint prints the page set in
// info.currentPage. Row texts are told apart by the prefix "r", which the tests give every
// column-0 data cell; rfind at position 0 is a starts-with test.
Printed PrintAll(GridModel& grid, GridSize paper) {
    FixedGridMeasure measure;
    GridPrintInfo info;
    info.paper = paper;
    info.appTitle = "Tuner";
    RecordingGridPainter begin({}, true);
    grid.OnBeginPrinting(begin, measure, info);
    Printed out;
    out.pages = info.maxPage;
    for (int page = 1; page <= info.maxPage; ++page) {
        info.currentPage = page;
        RecordingGridPainter p({}, true);
        grid.OnPrint(p, info);
        std::vector<std::string> rows;
        for (const auto& op : p.Of(Kind::Text)) {
            if (op.text.rfind("r", 0) == 0) rows.push_back(op.text);
            if (op.text.rfind("Page ", 0) == 0) out.footers.push_back(op.text);
        }
        out.rows.push_back(rows);
    }
    return out;
}

// Six preset data rows fit one page with the footer "Page 1 of 1", and a body height of 1000 also
// gives one page.
TEST(GridPrint, RowsThatFitPrintOnePage) {
    GridModel grid(7, 2, 1, 1);
    SetUpPresetGrid(grid);
    for (int r = 1; r < 7; ++r) grid.SetItemText(r, 0, "r" + std::to_string(r));
    const Printed printed = PrintAll(grid, {2480, 3508});
    EXPECT_EQ(printed.pages, 1);
    EXPECT_EQ(printed.footers, (std::vector<std::string>{"Page 1 of 1"}));
    EXPECT_EQ(printed.rows[0], (std::vector<std::string>{"r1", "r2", "r3", "r4", "r5", "r6"}));
    EXPECT_EQ(grid.CountPrintPages(1000), 1);
}

// 200 data rows of 20 must split over pages: each page is non-empty and no taller than the body,
// every row appears once and in order, and the last footer names the page count twice.
TEST(GridPrint, ALongGridPrintsEveryRowOnceAcrossPages) {
    GridModel grid(201, 3, 1, 1);
    for (int r = 0; r < 201; ++r) grid.SetRowHeight(r, 20);
    for (int r = 1; r < 201; ++r) grid.SetItemText(r, 0, "r" + std::to_string(r));
    const Printed printed = PrintAll(grid, {2480, 3508});
    // Logical page: 3 columns of 30 and 4 character widths either side, scaled to the paper's shape.
    const GridSize page = grid.PrintLogicalPage();
    EXPECT_EQ(page.cx, 90 + 8 * grid.PrintCharSize().cx);
    // Adding 1240, half of 2480, rounds the division to nearest while scaling the width by the
    // paper's height over its width.
    EXPECT_EQ(page.cy, (page.cx * 3508 + 1240) / 2480);
    EXPECT_EQ(printed.pages, grid.CountPrintPages(grid.PrintBodyHeight()));
    ASSERT_GT(printed.pages, 1);
    std::vector<std::string> all;
    for (const auto& rows : printed.rows) {
        EXPECT_FALSE(rows.empty());
        EXPECT_LE(static_cast<int>(rows.size()) * 20, grid.PrintBodyHeight());
        all.insert(all.end(), rows.begin(), rows.end());
    }
    ASSERT_EQ(all.size(), 200u);
    EXPECT_EQ(all.front(), "r1");
    EXPECT_EQ(all.back(), "r200");
    EXPECT_EQ(printed.footers.back(), "Page " + std::to_string(printed.pages) + " of " + std::to_string(printed.pages));
}

// Data rows 1 to 3, with row 2 taller than any body: it cannot share a page, so rows 1, 2 and 3
// take a page each.
TEST(GridPrint, RowTallerThanThePageStillGetsAPage) {
    GridModel grid(4, 1, 1, 0);
    grid.SetRowHeight(2, 100000);
    EXPECT_EQ(grid.CountPrintPages(500), 3);
    // With only a fixed row and column, OnBeginPrinting gives no pages and OnPrint is never
    // called.
    GridModel empty(1, 1, 1, 1);  // no data rows: nothing to print
    const Printed printed = PrintAll(empty, {2480, 3508});
    EXPECT_EQ(printed.pages, 0);
}

}  // namespace
