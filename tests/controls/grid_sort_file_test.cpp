// Sorting rows and the comma-separated file of the grid's cell model: sort order, rows moving
// whole, refusals, loading, and save/load round trips that reproduce the grid.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include <unistd.h>

#include "support/file_cases.h"
#include "support/ui/grid_fakes.h"

namespace {

namespace fs = std::filesystem;

// Collects one column's texts from the first non-fixed row to the last, so the heading row is left
// out.
std::vector<std::string> Column(const GridModel& g, int col) {
    std::vector<std::string> out;
    for (int row = g.GetFixedRowCount(); row < g.GetRowCount(); ++row) out.push_back(g.GetItemText(row, col));
    return out;
}

// Makes a grid with one fixed row and one fixed column and puts the texts in column 1 from row 1
// down. The grid is created with new, so the caller owns it; the tests hold it in a unique_ptr.
GridModel* GridWithTexts(const std::vector<std::string>& texts) {
    auto* g = new GridModel(static_cast<int>(texts.size()) + 1, 2, 1, 1);
    for (std::size_t i = 0; i < texts.size(); ++i) g->SetItemText(static_cast<int>(i) + 1, 1, texts[i]);
    return g;
}

// Gives each test a folder of its own, created in SetUp and removed with everything in it in
// TearDown.
class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per process: the same test may run at the same time in another build.
        dir_ = fs::temp_directory_path() / ("grid_file_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const char* name) const { return (dir_ / name).string(); }
    // Read and Write work in binary mode, so "\r\n" and other bytes are written and compared
    // exactly as given.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    fs::path dir_;
};

// The expected orders come from the text bytes: capitals come before small letters, the empty text
// comes first, and "100" sorts before "9".
TEST(GridSort, TextOrder) {
    struct Case {
        std::vector<std::string> texts;
        bool ascending;
        std::vector<std::string> sorted;
    } cases[] = {
        {{"b", "a", "c"}, true, {"a", "b", "c"}},
        {{"b", "a", "c"}, false, {"c", "b", "a"}},
        {{"b", "B", "a", "A"}, true, {"A", "B", "a", "b"}},  // capitals before small letters
        {{"x", "", "x", "a"}, true, {"", "a", "x", "x"}},
        {{"10", "9", "100"}, true, {"10", "100", "9"}},  // texts, not numbers
    };
    for (const Case& c : cases) {
        std::unique_ptr<GridModel> g(GridWithTexts(c.texts));
        ASSERT_TRUE(g->SortTextItems(1, c.ascending));
        EXPECT_EQ(Column(*g, 1), c.sorted);
    }
}

TEST(GridSort, ChineseTextsSortInTheirCodePageOrder) {
    // Code page 936 puts the common characters in the order of their reading: an (安) before
    // ba (八) before zhong (中); their Unicode order would be 中, 八, 安.
    std::unique_ptr<GridModel> g(GridWithTexts({"中", "八", "安"}));
    ASSERT_TRUE(g->SortTextItems(1, true));
    EXPECT_EQ(Column(*g, 1), (std::vector<std::string>{"安", "八", "中"}));
}

// Row heights are 10, 20 and 30, and row 1 holds "c". After sorting from row 1 to the end (−1),
// "a" (formerly row 2, 20 px high) is in row 1 and "c" (10 px high) is in row 3 with its marks.
// The "#" texts show that the fixed column moves with its row.
TEST(GridSort, RowsMoveWholeWithHeadingsHeightsAndMarks) {
    std::unique_ptr<GridModel> g(GridWithTexts({"c", "a", "b"}));
    for (int row = 1; row <= 3; ++row) {
        g->SetItemText(row, 0, "#" + g->GetItemText(row, 1));
        g->SetRowHeight(row, 10 * row);
    }
    g->SetItemState(1, 1, GRIDSTATE_SELECTED | GRIDSTATE_MODIFIED);  // "c"
    ASSERT_TRUE(g->SortTextItems(1, true, 1, -1));
    EXPECT_EQ(Column(*g, 0), (std::vector<std::string>{"#a", "#b", "#c"}));
    EXPECT_EQ(g->GetRowHeight(1), 20);
    EXPECT_EQ(g->GetRowHeight(3), 10);
    EXPECT_EQ(g->GetItemState(3, 1), GRIDSTATE_SELECTED | GRIDSTATE_MODIFIED);
    // The selected-cell list follows the cell.
    EXPECT_EQ(g->GetSelectedCellRange(), CGridCellRange(3, 1, 3, 1));
}

// One non-fixed row is refused, as are a missing column, a negative column, a start after the end,
// a negative start, an end past the last row and a null compare function. The column is unchanged
// after all of them.
TEST(GridSort, Refusals) {
    std::unique_ptr<GridModel> one(GridWithTexts({"only"}));
    EXPECT_FALSE(one->SortTextItems(1, true));
    std::unique_ptr<GridModel> g(GridWithTexts({"b", "a"}));
    EXPECT_FALSE(g->SortTextItems(5, true));
    EXPECT_FALSE(g->SortTextItems(-1, true));
    EXPECT_FALSE(g->SortTextItems(1, true, 2, 1));
    EXPECT_FALSE(g->SortTextItems(1, true, -3, 2));
    EXPECT_FALSE(g->SortTextItems(1, true, 1, 99));
    EXPECT_FALSE(g->SortItems(nullptr, 1, true, 0));
    EXPECT_EQ(Column(*g, 1), (std::vector<std::string>{"b", "a"}));
}

// The seed 7 makes the run repeatable, and values 0–49 spread over 500 rows give many equal keys.
// The compare function multiplies its order by the last argument, and the expected order is
// descending. Data and text must move together row by row.
TEST(GridSort, ByUserDataMatchesAStableSortOnManyRows) {
    const int rows = 500;
    GridModel g(rows + 1, 2, 1, 1);
    std::mt19937 random(7);
    std::vector<int> values;
    for (int row = 1; row <= rows; ++row) {
        const int v = static_cast<int>(random() % 50);
        values.push_back(v);
        g.SetItemData(row, 1, v);
        g.SetItemText(row, 1, std::to_string(v));
    }
    auto compare = [](std::intptr_t a, std::intptr_t b, std::intptr_t sign) {
        return static_cast<int>(sign * (a < b ? -1 : a > b ? 1 : 0));
    };
    ASSERT_TRUE(g.SortItems(compare, 1, false, 1));
    std::sort(values.begin(), values.end(), std::greater<>());
    for (int row = 1; row <= rows; ++row) {
        EXPECT_EQ(g.GetItemData(row, 1), values[static_cast<std::size_t>(row - 1)]) << row;
        EXPECT_EQ(g.GetItemText(row, 1), std::to_string(values[static_cast<std::size_t>(row - 1)]));
    }
}

// The first line ends in "\r\n" and the others in "\n", and "mid,," has an extra empty field.
// Columns come from the first line, giving two, plus the heading row and two data rows. The load
// clears the focus. The widest texts are "Name"/"bass" (4 characters) and "Value" (5 characters).
TEST_F(TempDir, LoadBuildsColumnsFromTheFirstLine) {
    GridUnderTest t(3, 3, 1, 1);
    t.grid.OnSetFont({"Arial", 12, 400});
    t.grid.SetFocusCellAt(1, 1);
    const std::string path = Path("a.csv");
    Write(path, "Name,Value\r\nbass,12\nmid,,\n");
    ASSERT_TRUE(t.grid.Load(path));
    ASSERT_EQ(t.grid.GetColumnCount(), 2);
    ASSERT_EQ(t.grid.GetRowCount(), 3);
    EXPECT_EQ(t.grid.GetItemText(0, 0), "Name");
    EXPECT_EQ(t.grid.GetItemText(0, 1), "Value");
    EXPECT_EQ(t.grid.GetItemText(1, 1), "12");
    EXPECT_EQ(t.grid.GetItemText(2, 0), "mid");
    EXPECT_EQ(t.grid.GetItemFormat(0, 0), 0x25u);
    EXPECT_EQ(t.grid.GetItemFormat(2, 1), 0x25u);
    EXPECT_EQ(t.grid.GetFocusCell(), CGridCellId(-1, -1));
    // Auto-sized: the widest text of each column, measured with four margins.
    const int margins = 4 * t.grid.GetMargin();
    EXPECT_EQ(t.grid.GetColumnWidth(0), 4 * FixedGridMeasure::CharWidth + margins);
    EXPECT_EQ(t.grid.GetColumnWidth(1), 5 * FixedGridMeasure::CharWidth + margins);
}

// The machine-preset grid and a larger one with empty cells, long texts and Chinese names.
TEST_F(TempDir, SaveAndLoadReproduceTheGrid) {
    // Saves the source, loads the file into a 1×1 grid, compares the shape and every text, then
    // saves the copy and requires the same bytes.
    auto check = [&](GridModel& source, const char* name) {
        SCOPED_TRACE(name);
        const std::string path = Path(name);
        ASSERT_TRUE(source.Save(path));
        GridModel copy(1, 1);
        ASSERT_TRUE(copy.Load(path));
        ASSERT_EQ(copy.GetRowCount(), source.GetRowCount());
        ASSERT_EQ(copy.GetColumnCount(), source.GetColumnCount());
        for (int r = 0; r < source.GetRowCount(); ++r)
            for (int c = 0; c < source.GetColumnCount(); ++c)
                EXPECT_EQ(copy.GetItemText(r, c), source.GetItemText(r, c)) << r << "," << c;
        // Saving the copy gives the same file again.
        const std::string again = Path("again.csv");
        ASSERT_TRUE(copy.Save(again));
        EXPECT_EQ(Read(again), Read(path));
    };

    GridModel preset(7, 2, 1, 1);
    // One name is empty and two are Chinese. The file must begin with the heading line ending in a
    // bare "\n".
    SetUpPresetGrid(preset, {"Rock", "爵士", "", "Talk", "Bass+", "夜晚 2"});
    check(preset, "preset.csv");
    EXPECT_EQ(Read(Path("preset.csv")).substr(0, 9), "No.,Name\n");

    // Cells where (r + c) is a multiple of 4 stay empty, including (0, 0).
    GridModel large(120, 9, 1, 1);
    for (int r = 0; r < 120; ++r)
        for (int c = 0; c < 9; ++c)
            if ((r + c) % 4 != 0) large.SetItemText(r, c, "r" + std::to_string(r) + "c" + std::to_string(c));
    large.SetItemText(5, 5, std::string(5000, 'x'));  // longer than any line buffer
    large.SetItemText(6, 6, "预置场景");
    check(large, "large.csv");
}

// The data line carries fields of 2000 and 3000 bytes, and the row after it must still load in
// full.
TEST_F(TempDir, LinesLongerThanAnyBufferStayWhole) {
    const std::string path = Path("long.csv");
    const std::string tail(3000, 'y');
    Write(path, "A,B\n" + std::string(2000, 'x') + "," + tail + "\nlast,row\n");
    GridModel g;
    ASSERT_TRUE(g.Load(path));
    ASSERT_EQ(g.GetRowCount(), 3);
    EXPECT_EQ(g.GetItemText(1, 0).size(), 2000u);
    EXPECT_EQ(g.GetItemText(1, 1), tail);
    EXPECT_EQ(g.GetItemText(2, 0), "last");
}

// A comma, a line break and a character given as escaped bytes are each refused, and the earlier
// file keeps its exact bytes.
TEST_F(TempDir, TextsTheFileCannotCarryRefuseTheSave) {
    const std::string path = Path("kept.csv");
    Write(path, "old,file\n");
    for (const char* text : {"a,b", "two\nlines", "\xF0\x9F\x8E\xB5"}) {
        SCOPED_TRACE(text);
        GridModel g(2, 2, 1, 1);
        g.SetItemText(1, 1, text);
        EXPECT_FALSE(g.Save(path));
        EXPECT_EQ(Read(path), "old,file\n");  // the existing file is not touched
    }
}

// A failed load is recorded with false and a failed save with true in the second member of each
// file error.
TEST_F(TempDir, FilesThatCannotBeOpenedAreReportedAndTheGridKept) {
    GridUnderTest t(3, 2, 1, 1);
    t.grid.SetItemText(1, 1, "kept");
    EXPECT_FALSE(t.grid.Load(Path("missing.csv")));
    EXPECT_FALSE(t.grid.Save((dir_ / "no" / "such" / "dir.csv").string()));
    ASSERT_EQ(t.window.fileErrors.size(), 2u);
    EXPECT_FALSE(t.window.fileErrors[0].second);
    EXPECT_TRUE(t.window.fileErrors[1].second);
    // A folder is no file either: the grid stays as it was.
    EXPECT_FALSE(t.grid.Load(dir_.string()));
    EXPECT_EQ(t.window.fileErrors.size(), 3u);
    EXPECT_EQ(t.grid.GetItemText(1, 1), "kept");
    EXPECT_EQ(t.grid.GetRowCount(), 3);

    // An empty file loads successfully and leaves no rows.
    const std::string empty = Path("empty.csv");
    Write(empty, "");
    EXPECT_TRUE(t.grid.Load(empty));
    EXPECT_EQ(t.grid.GetRowCount(), 0);
}

// The grid's file on the one file road: a failed save keeps the earlier file and is reported; a
// pipe, a device, a folder or an unreadable file is refused at once and the grid kept.
TEST(GridFile, ASaveThatFailsKeepsTheEarlierFileAndAReadRefusesWhatIsNoFile) {
    // Each failed save must add exactly one file error and a successful one none, and the save
    // result goes back to the helper.
    GridUnderTest t(3, 2, 1, 1);
    t.grid.SetItemText(1, 1, "kept");
    ExpectWriterKeepsEarlierFile("grid.csv", [&](const std::string& path) {
        const std::size_t errors = t.window.fileErrors.size();
        const bool saved = t.grid.Save(path);
        EXPECT_EQ(t.window.fileErrors.size(), errors + (saved ? 0 : 1));
        return saved;
    });
    // After every load attempt, whatever its result, the text "kept" must still be in place.
    ExpectReaderRefusesOddFiles([&](const std::string& path) {
        const bool loaded = t.grid.Load(path);
        EXPECT_EQ(t.grid.GetItemText(1, 1), "kept");
        return loaded;
    });
}

}  // namespace
