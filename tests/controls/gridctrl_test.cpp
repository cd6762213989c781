// The grid widget on the offscreen platform, driven with synthetic mouse, key and wheel input:
// the machine-preset list's grid (attached to its dialog item, 7 rows, 2 columns, one fixed of
// each) and a larger scrolling grid. Checks what the owner receives, the scroll bars, the
// clipboard, pixels of the painted grid and a printed PDF.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "controls/combo_grid_ctrl.h"
#include "core/reset_all.h"
#include "model/shared_state.h"
#include "platform/gui/control_messages.h"
#include "support/file_cases.h"
#include "platform/gui/dialog_template.h"
#include "resources/skin.h"
#include "support/ui/controls_support.h"
#include "support/ui/grid_fakes.h"
#include "support/ui/print_faults.h"

namespace {

// The dialog item id the preset grid attaches to. Notification headers and the low word of each
// posted WM_COMMAND are checked against it.
constexpr int GridItemId = 2724;

// The owner's view of the grid: its notifications (decoded during the call) and its commands.
struct OwnerLog {
    // Takes over the window's onMessage handler and records only WM_NOTIFY messages. It captures
    // this, so the log must stay alive while the window can still deliver notifications.
    explicit OwnerLog(RecordingWindow& window) {
        window.onMessage = [this](const RecordedMessage& m) {
            if (m.msg == WM_NOTIFY) {
                // lParam points at a GRIDNOTIFY that is only read inside this call, which is why
                // code, row and column are copied out at once rather than keeping the pointer.
                const auto* n = reinterpret_cast<const GRIDNOTIFY*>(m.lParam);
                notes.push_back({n->hdr.code, n->row, n->col});
                ids.push_back(n->hdr.id);
            }
        };
    }
    // Filters the notes by notification code and keeps their order of arrival, so a test can
    // compare a whole sequence, such as exactly one FOCUSLEAVE for cell (1,1).
    std::vector<RecordedNotify> Of(int code) const {
        std::vector<RecordedNotify> out;
        for (const auto& n : notes)
            if (n.code == code) out.push_back(n);
        return out;
    }
    std::vector<RecordedNotify> notes;
    // One sender id is pushed for each notification, alongside its entry in notes.
    std::vector<unsigned> ids;
};

// The cell is looked up with EXPECT rather than ASSERT, so a failed lookup marks the test failed
// but still returns a point. The midpoint is rounded down by integer division: for example, left
// 10 and right 91 give x 50.
QPoint CentreOf(const GridModel& grid, int row, int col) {
    GridRect r;
    EXPECT_TRUE(grid.GetCellRect(row, col, r));
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Returns -1 when the file cannot be opened or does not begin with the PDF header. Otherwise it
// counts page objects by scanning the raw bytes, so it depends on the dictionaries being written
// as "/Type /Page" with a single space.
int PdfPages(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QByteArray pdf = file.readAll();
    if (!pdf.startsWith("%PDF")) return -1;
    int pages = 0;
    // Each search restarts one byte after the last match, so every occurrence is visited once.
    for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0; at = pdf.indexOf("/Type /Page", at + 1))
        if (pdf.mid(at, 12) != "/Type /Pages") ++pages;
    return pages;
}

class PresetGridWidget : public ::testing::Test, protected WithControlsApp {
protected:
    // Builds a dialog holding a placeholder widget with the grid's item id, then attaches grid_ to
    // that item. Every preset-grid test starts with the focus and the selection on cell (1,1).
    void SetUp() override {
        InstallSkin();
        ResetAll();
        dialog_.resize(420, 240);
        dialog_.setWindowTitle(QStringLiteral("Machine presets"));
        auto* item = new QWidget(&dialog_);
        // The item's rectangle is given in dialog units and converted with the base units of
        // 9-point Arial. The attach test repeats the same conversion to check that the grid took
        // exactly this place.
        item->setGeometry(DialogUnitsToPixels(QRect(21, 4, 201, 92), BaseUnitsFor(QStringLiteral("Arial"), 9)));
        SetDlgCtrlID(item, GridItemId);
        // ASSERT inside SetUp stops the test before its body runs if the item cannot be found or
        // attached.
        ASSERT_TRUE(DDX_GridControl(&dialog_, GridItemId, grid_));
        SetUpPresetGrid(grid_);
        grid_.SetGridFont({"Arial", 16, 400});
        // The focus cell and the one-cell selection are both set to (1,1) so they agree. The key
        // tests count their moves from this row.
        grid_.SetFocusCellAt(1, 1);
        grid_.SetSelectedRange(1, 1, 1, 1);
        grid_.EnsureVisible(1, 1);
        dialog_.show();
        // The window is activated and waited on because synthetic key clicks only reach the
        // focused widget once its window is active.
        QApplication::setActiveWindow(&dialog_);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog_));
        grid_.setFocus();
        // The log is created, and the recorded messages are cleared, only after setup. Focus
        // changes made while building the grid therefore do not show up in any test.
        log_ = std::make_unique<OwnerLog>(dialog_);
        dialog_.messages.clear();
    }
    // LanguageFlag is put back because the right-click test changes it for each language it
    // checks.
    void TearDown() override { LanguageFlag = 0; }

    RecordingWindow dialog_;
    CComboGridCtrl grid_;
    std::unique_ptr<OwnerLog> log_;
};

TEST_F(PresetGridWidget, TakesThePlaceOfItsDialogItemOnce) {
    // After attaching, looking up the item id finds the grid itself, and the grid reports the same
    // control id.
    EXPECT_EQ(GetDlgItem(&dialog_, GridItemId), &grid_);
    EXPECT_EQ(grid_.ControlId(), GridItemId);
    const QRect placed = grid_.geometry();
    EXPECT_EQ(placed, DialogUnitsToPixels(QRect(21, 4, 201, 92), BaseUnitsFor(QStringLiteral("Arial"), 9)));
    EXPECT_TRUE(DDX_GridControl(&dialog_, GridItemId, grid_));  // already attached: nothing happens
    EXPECT_EQ(grid_.geometry(), placed);
    // Attaching also registers a drop target and creates a title tip, which stays hidden until it
    // is needed.
    EXPECT_TRUE(grid_.DropTarget().IsRegistered());
    EXPECT_TRUE(grid_.TitleTip().IsCreated());
    EXPECT_FALSE(grid_.TitleTip().isVisible());
    CGridCtrl other;
    // An id with no dialog item fails and leaves the other grid unattached.
    EXPECT_FALSE(DDX_GridControl(&dialog_, 9999, other));  // no such item
    EXPECT_FALSE(other.IsAttached());
}

TEST_F(PresetGridWidget, ClickSelectsTheNameNotifiesAndPostsAClick) {
    // The click lands in column 0, the fixed column of row 3. The focus and the selection still
    // move to the name column (3,1).
    QTest::mouseClick(grid_.viewport(), Qt::LeftButton, {}, CentreOf(grid_, 3, 0));
    EXPECT_EQ(grid_.GetFocusCell(), CGridCellId(3, 1));
    EXPECT_EQ(grid_.GetSelectedCellRange(), CGridCellRange(3, 1, 3, 1));
    // The owner is told that the focus left the old cell (1,1) and entered (3,1), with one
    // notification of each.
    EXPECT_EQ(log_->Of(GRIDN_FOCUSLEAVE), (std::vector<RecordedNotify>{{GRIDN_FOCUSLEAVE, 1, 1}}));
    EXPECT_EQ(log_->Of(GRIDN_FOCUSENTER), (std::vector<RecordedNotify>{{GRIDN_FOCUSENTER, 3, 1}}));
    for (unsigned id : log_->ids) EXPECT_EQ(id, unsigned(GridItemId));
    // Take removes the messages it returns; the later check after the heading click finds exactly
    // one, which depends on this.
    const auto clicks = dialog_.Take({WM_COMMAND});
    ASSERT_EQ(clicks.size(), 1u);
    // The command packs the notification code into the high word and the item id into the low
    // word, as in (BN_CLICKED << 16) | 2724.
    EXPECT_EQ(clicks[0].wParam, (BN_CLICKED << 16) | GridItemId);

    // The heading row does not react, but its release still clicks.
    QTest::mouseClick(grid_.viewport(), Qt::LeftButton, {}, CentreOf(grid_, 0, 1));
    EXPECT_EQ(grid_.GetFocusCell(), CGridCellId(3, 1));
    // Exactly one click command here, since the earlier one was already taken.
    EXPECT_EQ(dialog_.Take({WM_COMMAND}).size(), 1u);
}

TEST_F(PresetGridWidget, KeysMoveTheFocusAndDeleteOnlyTellsTheOwner) {
    QTest::keyClick(&grid_, Qt::Key_Up);
    // Up from the first preset row (row 1) wraps to row 6, the last of the seven rows, because row
    // 0 is fixed.
    EXPECT_EQ(grid_.GetFocusCell(), CGridCellId(6, 1));
    QTest::keyClick(&grid_, Qt::Key_Down);
    QTest::keyClick(&grid_, Qt::Key_Down);
    // Down from row 6 wraps to row 1, and a second Down reaches row 2. The selection follows the
    // focus.
    EXPECT_EQ(grid_.GetFocusCell(), CGridCellId(2, 1));
    EXPECT_TRUE(grid_.IsCellSelected(2, 1));
    QTest::keyClick(&grid_, Qt::Key_Tab);  // the grid keeps Tab: it moves a row on
    EXPECT_EQ(grid_.GetFocusCell(), CGridCellId(3, 1));
    EXPECT_TRUE(grid_.hasFocus());
    // Only the notes are cleared, so the comparison below sees only what the Delete key produced.
    log_->notes.clear();
    QTest::keyClick(&grid_, Qt::Key_Delete);
    // Delete sends GRIDN_CELLCLEARED for the focus cell and nothing else.
    EXPECT_EQ(log_->Of(GRIDN_CELLCLEARED), (std::vector<RecordedNotify>{{GRIDN_CELLCLEARED, 3, 1}}));
    EXPECT_EQ(grid_.GetItemText(3, 1), "");  // the third preset has no name
    QTest::keyClick(&grid_, Qt::Key_Up);
    QTest::keyClick(&grid_, Qt::Key_Delete);
    // Row 2 still holds its name after Delete, which shows the grid leaves the text alone and only
    // informs the owner.
    EXPECT_EQ(grid_.GetItemText(2, 1), "Jazz");
    QTest::keyClick(&grid_, Qt::Key_A);  // typing starts no edit in the preset list
    EXPECT_EQ(grid_.ActiveEditor(), nullptr);
}

TEST_F(PresetGridWidget, RightClickOpensTheMenuAndPostsTheCommandToTheOwner) {
    // Each case pairs a language with the three menu texts expected for it, in menu order.
    struct Case {
        int language;
        std::vector<QString> texts;
    } cases[] = {
        {0, {QStringLiteral("Load Machine Preset(&E)"), QStringLiteral("Save As Machine Preset(&I)"),
             QStringLiteral("Delete Machine Preset(&D)")}},
        {1, {QString::fromUtf8("加载 机器预置场景(&E)"), QString::fromUtf8("另存为 机器预置场景(&I)"),
             QString::fromUtf8("删除 机器预置场景(&D)")}},
        {2, {QString::fromUtf8("加載 机器預置場景(&E)"), QString::fromUtf8("另存為 机器預置場景(&I) "),
             QString::fromUtf8("删除 机器预置场景(&D)")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The flag is set before the grid is built, for the reason given on the grid's own line.
        LanguageFlag = c.language;
        CGridCtrl grid(7, 2, 1, 1, &dialog_);  // the menu's first two texts are chosen when it is built
        grid.Create(QRect(0, 0, 300, 180), &dialog_, 77);
        std::vector<QString> shown;
        // The tracker stands in for running the popup. It records the texts of every action and
        // returns CommandDelete as if the user had picked it, so nothing blocks.
        grid.MenuTracker = [&](QMenu& menu, const QPoint&) {
            for (QAction* a : menu.actions()) shown.push_back(a->text());
            return CGridCtrl::CommandDelete;
        };
        // Messages from creating this grid are dropped, so only the command chosen from the menu
        // is counted.
        dialog_.messages.clear();
        QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, CentreOf(grid, 4, 1));
        EXPECT_EQ(shown, c.texts);
        // A right click records the clicked cell and selects it as a one-cell range.
        EXPECT_EQ(grid.GetRightClickedCell(), CGridCellId(4, 1));
        EXPECT_EQ(grid.GetSelectedCellRange(), CGridCellRange(4, 1, 4, 1));
        const auto commands = dialog_.Take({WM_COMMAND});
        ASSERT_EQ(commands.size(), 1u);
        // Unlike the click command, the menu choice arrives as the bare command value in wParam.
        EXPECT_EQ(commands[0].wParam, CGridCtrl::CommandDelete);
    }
}

TEST_F(PresetGridWidget, DoubleClickTellsTheOwnerWhichPreset) {
    // The window system's order: press, release, double click, release.
    QTest::mouseClick(grid_.viewport(), Qt::LeftButton, {}, CentreOf(grid_, 5, 1));
    QTest::mouseDClick(grid_.viewport(), Qt::LeftButton, {}, CentreOf(grid_, 5, 1));
    QTest::mouseRelease(grid_.viewport(), Qt::LeftButton, {}, CentreOf(grid_, 5, 1));
    // The press, double click and release sequence yields exactly one NM_DBLCLK for cell (5,1).
    EXPECT_EQ(log_->Of(NM_DBLCLK), (std::vector<RecordedNotify>{{NM_DBLCLK, 5, 1}}));
    EXPECT_EQ(grid_.GetFocusCell(), CGridCellId(5, 1));
    // In the preset grid a double click opens no editor. In the editing grid of the in-place
    // editor tests, it does.
    EXPECT_EQ(grid_.ActiveEditor(), nullptr);
}

TEST_F(PresetGridWidget, PaintsTheSelectedRowInHighlightAndTheLinesInTheListColour) {
    // Clicking row 2 selects it, and the viewport is then grabbed as it is painted.
    QTest::mouseClick(grid_.viewport(), Qt::LeftButton, {}, CentreOf(grid_, 2, 1));
    const QImage image = grid_.viewport()->grab().toImage();
    GridRect selected, plain;
    ASSERT_TRUE(grid_.GetCellRect(2, 1, selected));
    ASSERT_TRUE(grid_.GetCellRect(4, 1, plain));
    // Samples are taken a few pixels inside the cell so they miss the grid lines on its edges. The
    // selected cell shows the highlight colour and an unselected one shows the window colour.
    EXPECT_EQ(PixelAt(image, selected.left + 3, selected.top + 2), ToQColor(SysColor::Highlight));
    EXPECT_EQ(PixelAt(image, plain.left + 3, plain.top + 2), ToQColor(SysColor::Window));
    EXPECT_EQ(PixelAt(image, plain.left + 10, plain.bottom), ToQColor(0x00FF9933));  // the row's grid line
    GridRect number;
    ASSERT_TRUE(grid_.GetCellRect(4, 0, number));
    // The fixed number column is painted in the grid's fixed background colour, not the window
    // colour.
    EXPECT_EQ(PixelAt(image, number.left + 2, number.top + 2), ToQColor(grid_.GetFixedBkColor()));
}

TEST_F(PresetGridWidget, PrintsTheListOnOnePage) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("presets.pdf")));
    // The printer is set up for PDF output into a temporary directory that is removed when the
    // test ends.
    ASSERT_TRUE(grid_.PrintTo(printer));
    // The grid's own page count for its printable body height and the pages actually found in the
    // PDF agree, at one page for the seven preset rows.
    EXPECT_EQ(grid_.CountPrintPages(grid_.PrintBodyHeight()), 1);
    EXPECT_EQ(PdfPages(printer.outputFileName()), 1);
}

// Printing to a file on the one file road: a print that cannot be written keeps the earlier file.
TEST_F(PresetGridWidget, APrintToAFileThatFailsKeepsTheEarlierFile) {
    // The lambda reports through its return value whether the print succeeded. When it did, the
    // file must hold exactly one page.
    ExpectWriterKeepsEarlierFile("presets.pdf", [&](const std::string& path) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(path));
        const bool printed = grid_.PrintTo(printer);
        // PrintTo leaves the printer's output file name as it was given.
        EXPECT_EQ(printer.outputFileName().toStdString(), path);
        if (printed) {
            EXPECT_EQ(PdfPages(printer.outputFileName()), 1);
        }
        return printed;
    });
}

// The printer's own file runs out of room half-way and the printer does not notice: the cut print
// never replaces the earlier one, and the grid says it failed.
TEST_F(PresetGridWidget, APrintCutShortByAFullDiskKeepsTheEarlierFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("presets.pdf")));
    const std::string path = printer.outputFileName().toStdString();
    // A first good print creates the earlier file that each cut-short print must leave untouched.
    ASSERT_TRUE(grid_.PrintTo(printer));
    // The bytes of the earlier file are saved so each cut-short attempt can be compared against
    // them exactly.
    const std::vector<unsigned char> earlier = FileContent(path);
    // The print carries the time, so its size varies a little from print to print.
    for (const rlim_t room : {rlim_t{1024}, static_cast<rlim_t>(earlier.size() / 2)}) {
        SCOPED_TRACE(room);
        bool printed = true;
        {
            // The limit lives only inside these braces, so the file is read back after it has been
            // lifted.
            FileRoom cut(room);
            printed = grid_.PrintTo(printer);
        }
        // The grid must report the failure, and the file must still match the earlier print byte
        // for byte.
        EXPECT_FALSE(printed);
        EXPECT_EQ(FileContent(path), earlier);
    }
    // After both cut-short attempts, the surviving file is still a one-page PDF.
    EXPECT_EQ(PdfPages(printer.outputFileName()), 1);
}

// A grid of many rows in a dialog-sized window.
class LargeGridWidget : public ::testing::Test, protected WithControlsApp {
protected:
    // Builds a 200-row, 8-column grid with one fixed row and one fixed column. Every cell holds
    // "r<row>c<col>", rows are 20 px high and columns 80 px wide.
    void SetUp() override {
        InstallSkin();
        ResetAll();
        dialog_.resize(600, 400);
        grid_ = new CGridCtrl(200, 8, 1, 1);
        ASSERT_TRUE(grid_->Create(QRect(10, 10, 500, 300), &dialog_, 300));
        for (int r = 0; r < 200; ++r)
            for (int c = 0; c < 8; ++c) grid_->SetItemText(r, c, "r" + std::to_string(r) + "c" + std::to_string(c));
        for (int r = 0; r < 200; ++r) grid_->SetRowHeight(r, 20);
        for (int c = 0; c < 8; ++c) grid_->SetColumnWidth(c, 80);
        // The scroll bars are reset after all the sizes are set, so their ranges come from these
        // sizes.
        grid_->ResetScrollBars();
        dialog_.show();
        QApplication::setActiveWindow(&dialog_);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog_));
        grid_->setFocus();
    }
    RecordingWindow dialog_;
    CGridCtrl* grid_ = nullptr;
};

TEST_F(LargeGridWidget, ScrollBarsShowTheModelAndMoveIt) {
    QScrollBar* bar = grid_->verticalScrollBar();
    EXPECT_TRUE(bar->isVisible());
    // The vertical bar's maximum is the grid's own scroll limit, and one page is the viewport
    // height less one 20 px row.
    EXPECT_EQ(bar->maximum(), grid_->GetScrollLimit(GridBar::Vertical));
    EXPECT_EQ(bar->pageStep(), grid_->viewport()->height() - 20);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // A single step scrolls by one 20 px row, so the first non-fixed row shown moves from 1 to 2
    // and the bar reads 20.
    EXPECT_EQ(grid_->GetTopleftNonFixedCell().row, 2);
    EXPECT_EQ(bar->value(), 20);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(bar->value(), grid_->GetScrollLimit(GridBar::Vertical));
    EXPECT_TRUE(grid_->IsCellVisible(199, 1));
    bar->setSliderPosition(205);  // a drag: the thumb's position is taken as it is
    EXPECT_EQ(grid_->GetScrollPos32(GridBar::Vertical), 205);
    // 205 px lies 5 px into row 11, because rows 1 to 10 take 200 px. The test expects row 12, the
    // first row not cut at its top.
    EXPECT_EQ(grid_->GetTopleftNonFixedCell().row, 12);

    QScrollBar* across = grid_->horizontalScrollBar();
    EXPECT_TRUE(across->isVisible());
    across->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // A horizontal page step moves the first shown non-fixed column past column 1.
    EXPECT_GT(grid_->GetTopleftNonFixedCell().col, 1);
}

TEST_F(LargeGridWidget, WheelScrollsByLines) {
    // Each wheel notch scrolls by the number of lines set here.
    grid_->SetWheelScrollLines(3);
    SendWheel(grid_->viewport(), -120);
    ProcessEvents();
    // A delta of -120 is one notch down, giving 3 rows: row 1 + 3 = row 4, and the bar reads 3 ×
    // 20 = 60.
    EXPECT_EQ(grid_->GetTopleftNonFixedCell().row, 4);
    EXPECT_EQ(grid_->verticalScrollBar()->value(), 60);
    SendWheel(grid_->viewport(), 240);
    ProcessEvents();
    // +240 is two notches up, or 6 rows. Starting from row 4, that would pass the top, so the grid
    // stops at row 1.
    EXPECT_EQ(grid_->GetTopleftNonFixedCell().row, 1);
}

TEST_F(LargeGridWidget, KeysScrollTheFocusCellIntoView) {
    grid_->SetFocusCellAt(1, 1);
    QTest::keyClick(grid_, Qt::Key_End);
    // End moves the focus to the last row and keeps the column. The grid scrolls until that row is
    // visible.
    EXPECT_EQ(grid_->GetFocusCell(), CGridCellId(199, 1));
    EXPECT_TRUE(grid_->IsCellVisible(199, 1));
    QTest::keyClick(grid_, Qt::Key_PageUp);
    EXPECT_TRUE(grid_->IsCellVisible(grid_->GetFocusCell()));
    QTest::keyClick(grid_, Qt::Key_Home);
    EXPECT_EQ(grid_->GetFocusCell(), CGridCellId(1, 1));
    // Home returns the focus to the first non-fixed row and scrolls the bar back to 0.
    EXPECT_EQ(grid_->verticalScrollBar()->value(), 0);
}

TEST_F(LargeGridWidget, CopyAndPasteThroughTheClipboard) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    grid_->SetFocusCellAt(2, 2);
    // The focus cell (2,2) is also the top-left corner of the 2×2 selection that is copied and
    // later pasted into.
    grid_->SetSelectedRange(2, 2, 3, 3);
    QTest::keyClick(grid_, Qt::Key_C, Qt::ControlModifier);
    // Columns are joined by a tab and rows by a newline, with no newline after the last row.
    EXPECT_EQ(clipboard->text(), QStringLiteral("r2c2\tr2c3\nr3c2\tr3c3"));

    // The pasted text is a tab-separated first row and a second row "c,d". The grid splits the
    // second row at the comma, so "c" goes to (3,2) and "d" to (3,3).
    clipboard->setText(QString::fromUtf8("预置\tb\nc,d"));
    QTest::keyClick(grid_, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid_->GetItemText(2, 2), "预置");
    EXPECT_EQ(grid_->GetItemText(3, 3), "d");
    // A pasted cell is marked modified.
    EXPECT_TRUE(grid_->GetModified(3, 3));

    grid_->SetSelectedRange(5, 1, 5, 1);
    QTest::keyClick(grid_, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("r5c1"));
    // Cut copies only the selected cell, then empties it.
    EXPECT_EQ(grid_->GetItemText(5, 1), "");
}

TEST_F(LargeGridWidget, PrintsEveryPageToAPdf) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Two row counts for the same grid: 7 rows, expected to fit on one A4 page, and all 200 rows,
    // expected to need more.
    struct Case {
        const char* name;
        int rows;
    } cases[] = {{"one.pdf", 7}, {"many.pdf", 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Shrinking the row count in place reuses the same grid for both cases.
        grid_->SetRowCount(c.rows);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setOutputFileName(dir.filePath(QString::fromLatin1(c.name)));
        ASSERT_TRUE(grid_->PrintTo(printer));
        // The expected count comes from the grid's own pagination, so the PDF must agree with it
        // rather than with a fixed number.
        const int expected = grid_->CountPrintPages(grid_->PrintBodyHeight());
        EXPECT_EQ(PdfPages(printer.outputFileName()), expected);
        EXPECT_EQ(expected == 1, c.rows == 7);
    }
}

}  // namespace
