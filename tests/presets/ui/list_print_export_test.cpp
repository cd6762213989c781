// The colour list, the list printer (to PDF files, read back with poppler's tools) and the
// parameter table with its spreadsheet export (read back from the workbook's XML).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "core/reset_all.h"
#include "model/default_image.h"
#include "model/ktv_data.h"
#include "model/shared_state.h"
#include "platform/gui/gdi.h"
#include "presets/parameter_table.h"
#include "presets/ui/data_view_dlg.h"
#include "presets/ui/list_ctrl_cl.h"
#include "presets/ui/list_ctrl_print.h"
#include "support/file_cases.h"
#include "support/recording_view_port.h"
#include "support/ui/controls_support.h"

namespace {

// Runs the program and returns its standard output read as UTF-8. If the program does not finish
// within 60 seconds, or cannot start, the result is an empty string, so a missing tool fails the
// checks instead of hanging the test. Standard error is never read.
QString Run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads the page count from pdfinfo's "Pages:" line; mid(6) skips those six characters, so "Pages:
// 3" gives 3. It returns -1 when no such line appears, for example when the tool is missing or
// timed out, and no expected count is ever -1.
int PdfPages(const QString& pdf)
{
    const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
    for (const QString& line : info.split('\n'))
        if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
}

// -layout keeps the columns of a page together and "-" sends the text to standard output.
// pdftotext separates pages with form feeds, which the page test splits on.
QString PdfText(const QString& pdf) { return Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}); }

// Every file lives under one folder of the test temp directory, made again on each call so no test
// needs setup. Only that folder is made: for "new/folder/table.xlsx" the subfolders are left for
// the code under test to create.
QString TempPath(const QString& name)
{
    const QString dir = QString::fromStdString(::testing::TempDir()) + QStringLiteral("/list-print-export");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name;
}

// ResetAll runs both before and after each test, so shared state that a test changes, such as
// LanguageFlag, never reaches the next test. The port records the notices that the failed-export
// test counts.
class ListsAndPrinting : public ::testing::Test, protected WithControlsApp {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
    RecordingViewPort port;
};

// ---- colour list

TEST_F(ListsAndPrinting, ColumnsKeepOneHeadingAndOneCodeEach)
{
    CListCtrlCl list;
    // InsertColumn answers the index it used, and -1 for a negative index. The third argument is
    // an alignment code: by the expectations below, 0 gives left, 2 gives centre and 1 gives
    // right.
    EXPECT_EQ(list.InsertColumn(0, QStringLiteral("Args"), 0, 110), 0);
    EXPECT_EQ(list.InsertColumn(1, QStringLiteral("CH1"), 2, 90), 1);
    EXPECT_EQ(list.InsertColumn(2, QStringLiteral("CH2"), 1, 90), 2);
    EXPECT_EQ(list.InsertColumn(-1, QStringLiteral("x")), -1);
    EXPECT_EQ(list.Header()->Texts().Heading(1), "CH1");
    EXPECT_EQ(list.Header()->Texts().Alignment(0), CellAlign::Left);
    EXPECT_EQ(list.Header()->Texts().Alignment(1), CellAlign::Centre);
    EXPECT_EQ(list.Header()->Texts().Alignment(2), CellAlign::Right);
    EXPECT_EQ(list.columnWidth(0), 110);
    // After clearing, the count is 0, and column 2 reads back the default alignment rather than
    // its old right alignment. The header's sections keep their Fixed resize mode.
    EXPECT_TRUE(list.ClearHeadings());
    EXPECT_EQ(list.Header()->Texts().Count(), 0);
    EXPECT_EQ(list.Header()->Texts().Alignment(2), CellAlign::Centre);  // no stale code
    EXPECT_EQ(list.Header()->sectionResizeMode(0), QHeaderView::Fixed);
}

TEST_F(ListsAndPrinting, CellColoursFollowTheirEntries)
{
    CListCtrlCl list;
    for (int c = 0; c < 3; ++c) list.InsertColumn(c, QStringLiteral("c"), 0, 60);
    for (int r = 0; r < 4; ++r) list.InsertRow({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    list.SetDefaultTextColor(0x00112233);
    list.SetColumnBkColor(1, 0x000000FF);
    list.SetColumnBkColor(1, 0x0000FF00);  // the older entry wins
    list.SetRowBkColor(2, 0x00FF0000);
    list.SetColumnTextColor(2, 0x00445566);
    // Row entries outrank column entries: cell (2,1) takes the row 2 colour, not the column 1
    // colour. Cells with no entry fall back to the default text colour.
    EXPECT_EQ(list.CellBackground(0, 1), 0x000000FFu);
    EXPECT_EQ(list.CellBackground(2, 1), 0x00FF0000u);
    EXPECT_EQ(list.CellTextColour(0, 0), 0x00112233u);
    EXPECT_EQ(list.CellTextColour(0, 2), 0x00445566u);
    list.SetSingleCellBkColor(0, 3, 0x00ABCDEF);
    EXPECT_EQ(list.CellBackground(2, 0), ToColorValue(list.palette().color(QPalette::Base)));  // the row entries went
    EXPECT_EQ(list.CellBackground(3, 0), 0x00ABCDEFu);
    list.resize(200, 150);
    list.show();
    // The viewport is grabbed and sampled at the horizontal centre, one pixel above the bottom
    // edge of cell (3,0). This shows the stored colour is actually painted, not only reported by
    // CellBackground.
    const QImage picture = list.viewport()->grab().toImage();
    const QRect cell = list.visualRect(list.model()->index(3, 0));
    EXPECT_EQ(ToColorValue(picture.pixelColor(cell.center().x(), cell.bottom() - 1)), 0x00ABCDEFu);
}

TEST_F(ListsAndPrinting, RowHeightHeaderHeightAndKeys)
{
    CListCtrlCl list;
    list.InsertColumn(0, QStringLiteral("c"), 0, 60);
    for (int r = 0; r < 30; ++r) list.InsertRow({QString::number(r)});
    const int standard = list.rowHeight(0);
    // A height of 0 leaves the style's standard height. 18 applies to every row, which is checked
    // on row 5.
    list.SetRowHeight(0);
    EXPECT_EQ(list.rowHeight(0), standard);
    list.SetRowHeight(18);
    EXPECT_EQ(list.rowHeight(5), 18);
    const int header = list.Header()->sizeHint().height();
    list.SetHeaderHeight(1.5f);
    // The header height is scaled and then truncated by the int cast, so a 25-pixel header becomes
    // 37.
    EXPECT_EQ(list.Header()->sizeHint().height(), static_cast<int>(header * 1.5f));
    list.resize(200, 120);
    list.show();
    // Starting on row 20 in a 120-pixel-high view, PageDown, Down and Home are expected to leave
    // row 20 current, while PageUp must move above it.
    list.setCurrentCell(20, 0);
    QTest::keyClick(&list, Qt::Key_PageDown);
    QTest::keyClick(&list, Qt::Key_Down);
    QTest::keyClick(&list, Qt::Key_Home);
    EXPECT_EQ(list.currentRow(), 20);
    QTest::keyClick(&list, Qt::Key_PageUp);
    EXPECT_LT(list.currentRow(), 20);
}

TEST_F(ListsAndPrinting, TheHeaderPaintsItsGradient)
{
    CListCtrlCl list;
    list.InsertColumn(0, QString(), 0, 80);
    list.resize(200, 100);
    list.show();
    const QImage header = list.Header()->viewport()->grab().toImage();
    for (int k : {0, 5, 10}) {
        // Each header pixel row k has one expected colour from HeaderGradientColour. It is sampled
        // at x 40, inside the single 80-wide section, and at x 150, in the empty header space past
        // it.
        const std::uint32_t expected = HeaderGradientColour(180, 179, 179, 3, k);
        EXPECT_EQ(ToColorValue(header.pixelColor(40, k)), expected) << k;
        EXPECT_EQ(ToColorValue(header.pixelColor(150, k)), expected) << k;  // right of the last item too
    }
}

// ---- printing

// A list of `rows` rows and three columns of widths 100, 50, 50.
void FillList(QTableWidget& list, int rows)
{
    // Cells read "r<row>c<col>", so the page text test can tell which rows landed on which page.
    // Calling it again replaces the row count and every item.
    list.setColumnCount(3);
    list.setHorizontalHeaderLabels({QStringLiteral("Args"), QStringLiteral("CH1"), QStringLiteral("CH2")});
    list.setColumnWidth(0, 100);
    list.setColumnWidth(1, 50);
    list.setColumnWidth(2, 50);
    list.setRowCount(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 3; ++c) list.setItem(r, c, new QTableWidgetItem(QStringLiteral("r%1c%2").arg(r).arg(c)));
}

// Prints list to a PDF file; answers the job's page count.
int PrintToPdf(QTableWidget& list, const QString& pdf, int* rowsPerPage = nullptr, bool* asked = nullptr)
{
    // The old PDF is removed first, so a file found afterwards comes from this run.
    QFile::remove(pdf);
    CListCtrlPrint job;
    // The header and footer use CRLF line breaks across several lines. The page format takes two
    // numbers, the current page and the page count, which the page test finds as "Page 2 of 3".
    job.headerText = QStringLiteral("This is the report of the file\r\nMultiline!\r\n");
    job.footerText = QStringLiteral("Just a huar for the footers\r\neventually multiline too ..");
    job.pageFormat = QStringLiteral("Page %d of %d");
    job.list = &list;
    // The job calls this with its printer and print info before printing. Returning true lets the
    // job go on, here into a PDF at the given path.
    job.printDialog = [&](QPrinter& printer, PrintInfo& info) {
        if (asked) *asked = true;
        EXPECT_EQ(info.maxPage, 0xFFFF);  // the page count comes after the dialog
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    job.Print();
    if (rowsPerPage) *rowsPerPage = job.RowsPerPage();
    // Pages printed must equal the computed page count, so every counted page was actually
    // emitted.
    EXPECT_EQ(job.PagesPrinted(), job.PageCount());
    return job.PageCount();
}

TEST_F(ListsAndPrinting, PagesAreTheRowsDividedByRowsPerPageRoundedUp)
{
    QTableWidget list;
    FillList(list, 1);
    int perPage = 0;
    // One row gives one page and shows how many rows fit on a page. More than five is required so
    // the cases below are distinct.
    EXPECT_EQ(PrintToPdf(list, TempPath(QStringLiteral("one.pdf")), &perPage), 1);
    ASSERT_GT(perPage, 5);
    const struct {
        int rows, pages;
    } cases[] = {{perPage, 1}, {perPage + 1, 2}, {2 * perPage, 2}, {2 * perPage + 3, 3}};
    for (const auto& c : cases) {
        FillList(list, c.rows);
        const QString pdf = TempPath(QStringLiteral("rows%1.pdf").arg(c.rows));
        EXPECT_EQ(PrintToPdf(list, pdf), c.pages) << c.rows;
        EXPECT_EQ(PdfPages(pdf), c.pages) << c.rows;
    }
}

TEST_F(ListsAndPrinting, EveryPageCarriesItsHeaderNumberHeadingsAndFooter)
{
    QTableWidget list;
    FillList(list, 0);
    int perPage = 0;
    FillList(list, 1);
    PrintToPdf(list, TempPath(QStringLiteral("probe.pdf")), &perPage);
    // 2 × rows-per-page + 1 rows fill two pages and put exactly one row on the third.
    FillList(list, 2 * perPage + 1);
    const QString pdf = TempPath(QStringLiteral("three.pdf"));
    ASSERT_EQ(PrintToPdf(list, pdf), 3);
    // SkipEmptyParts drops the empty text after the last form feed. The size is only required to
    // be at least 3.
    const QStringList pages = PdfText(pdf).split(QChar('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 3);
    for (int p = 0; p < 3; ++p) {
        EXPECT_TRUE(pages[p].contains(QStringLiteral("This is the report of the file"))) << p;
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Page %1 of 3").arg(p + 1))) << p;
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Args"))) << p;
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Just a huar for the footers"))) << p;
    }
    EXPECT_TRUE(pages[0].contains(QStringLiteral("r0c0")));
    // The third page starts with row 2 × rows-per-page, the only row it holds, and must not repeat
    // the first page's rows.
    EXPECT_TRUE(pages[2].contains(QStringLiteral("r%1c2").arg(2 * perPage)));
    EXPECT_FALSE(pages[2].contains(QStringLiteral("r0c0")));
}

TEST_F(ListsAndPrinting, NothingToPrintAsksNothing)
{
    QTableWidget list;
    bool asked = false;
    const QString pdf = TempPath(QStringLiteral("empty.pdf"));
    // A table with no rows or columns returns before the dialog: the dialog is never called and no
    // file appears.
    PrintToPdf(list, pdf, nullptr, &asked);
    EXPECT_FALSE(asked);
    EXPECT_FALSE(QFile::exists(pdf));
    // Columns without width give no layout: nothing prints and nothing divides by zero.
    FillList(list, 4);
    CListCtrlPrint job;
    job.list = &list;
    for (int c = 0; c < 3; ++c) list.horizontalHeader()->resizeSection(c, 0);
    job.printDialog = [&](QPrinter& printer, PrintInfo&) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(TempPath(QStringLiteral("nowidth.pdf")));
        return true;
    };
    job.Print();
    EXPECT_EQ(job.PagesPrinted(), 0);
    // The job leaves a non-empty problem text explaining why nothing printed.
    EXPECT_FALSE(job.Problem().empty());
}

// ---- the parameter table

TEST_F(ListsAndPrinting, TheTableStartsEmptyAndItsButtonsDoNothing)
{
    CDataViewDlg dialog;
    bool asked = false;
    // Both callbacks set asked, so asked staying false after both clicks shows that an empty table
    // reaches neither the file chooser nor the print dialog.
    dialog.exportChooser = [&](const std::string&, std::string&) { return asked = true; };
    dialog.printDialog = [&](QPrinter&, PrintInfo&) { return asked = true; };
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Report");
    EXPECT_EQ(dialog.PrintButton()->text().toStdString(), "Print");
    EXPECT_EQ(dialog.List()->rowCount(), 0);
    EXPECT_EQ(dialog.List()->columnCount(), 0);
    QTest::mouseClick(dialog.PrintButton(), Qt::LeftButton);
    QTest::mouseClick(dialog.ExportButton(), Qt::LeftButton);
    EXPECT_FALSE(asked);
    LanguageFlag = 2;  // the Simplified texts serve Traditional Chinese too
    dialog.OnInitDialog();
    // OnInitDialog runs a second time and picks up the new language for the title, the buttons and
    // the row headings.
    EXPECT_EQ(dialog.windowTitle().toStdString(), "参数值显示");
    EXPECT_EQ(dialog.ExportButton()->text().toStdString(), "导出Excel");
    EXPECT_EQ(dialog.RowHeadings()[10], "均衡3类型");
}

TEST_F(ListsAndPrinting, RowLabelsByLanguage)
{
    const auto english = ParameterRowLabels(0);
    // The English labels come five rows per EQ band starting from row 0: band 15's gain is at 71
    // and its frequency at 72. The labels are compared exactly as the table spells them.
    ASSERT_EQ(english.size(), 174u);
    EXPECT_EQ(english[0], "EQ1 Type");
    EXPECT_EQ(english[5 * 14 + 1], "EQ15Gain");
    EXPECT_EQ(english[5 * 14 + 2], "EQ15req");
    EXPECT_EQ(english[5 * 30 + 3], "EQ31Q");
    EXPECT_EQ(english[5 * 13 + 2], "EQ14 Freq");
    EXPECT_EQ(english[155], "HPF_Type");
    EXPECT_EQ(english[170], "Threshold");
    EXPECT_EQ(english[171], "Attach");
    const auto chinese = ParameterRowLabels(1);
    // The Chinese labels are checked at their own indices, which for the same band's type run one
    // past the English ones (band 4 at 16, band 15 at 71). Index 95 is blank.
    EXPECT_EQ(chinese[13], "均衡3宽度");
    EXPECT_EQ(chinese[16], "均衡4类型");
    EXPECT_EQ(chinese[71], "均衡15类型");
    EXPECT_EQ(chinese[84], "相  位");
    EXPECT_EQ(chinese[93], "释放时间");
    EXPECT_EQ(chinese[95], "");
    // There are seven headings (parameter, then CH1 to CH6); index 7 is empty.
    EXPECT_EQ(ParameterColumnHeadings(0)[6], "CH6");
    EXPECT_EQ(ParameterColumnHeadings(1)[0], "参数");
    EXPECT_EQ(ParameterColumnHeadings(0)[7], "");
}

TEST_F(ListsAndPrinting, TheFullerFillShowsTheRecordsTexts)
{
    BuildDefaultImage();
    CKTV_Data model;
    model.LoadFromImage(LiveParameterImage, 0);
    // The record is loaded from the default live image, and output 0's delay is set to 192, which
    // the table must show as "2.0ms".
    model.GetOutput(0)->SetDelay(192);
    CDataViewDlg dialog;
    dialog.m_pData = &model;
    dialog.OnInitDialog();
    dialog.FillAllChannels();
    ASSERT_EQ(dialog.List()->rowCount(), 174);
    ASSERT_EQ(dialog.List()->columnCount(), 10);
    EXPECT_EQ(dialog.List()->columnWidth(0), 110);
    // The label column is 110 wide and every channel column 80.
    EXPECT_EQ(dialog.List()->columnWidth(3), 80);
    EXPECT_EQ(dialog.List()->item(5, 0)->text().toStdString(), "EQ2 Type");
    // Column 7 is output channel 1: its delay (2 ms), its gain; columns past 9 do not exist.
    EXPECT_EQ(dialog.List()->item(67, 7)->text().toStdString(), "2.0ms");
    EXPECT_EQ(dialog.List()->item(68, 7)->text().toStdString(), model.GetOutput(0)->FormatGain());
    EXPECT_EQ(dialog.List()->item(2, 7)->text().toStdString(), model.GetOutput(0)->GetBand(0)->FormatFreq());
    // Music inputs have no crossover rows; output channels 3 on show three bands.
    EXPECT_EQ(dialog.List()->item(58, 2)->text().toStdString(), "");
    // Column 9 shows band rows only for its first bands: row 14 is filled, row 20 is blank.
    EXPECT_EQ(dialog.List()->item(6 * 3 + 2, 9)->text().toStdString(), "");
    EXPECT_NE(dialog.List()->item(6 * 2 + 2, 9)->text().toStdString(), "");
}

// ---- export

QString Unzip(const QString& file, const QString& member) { return Run(QStringLiteral("unzip"), {QStringLiteral("-p"), file, member}); }

TEST_F(ListsAndPrinting, TheExportWritesAWorkbookWithTheSameCells)
{
    // Fixing the startup directory makes the chooser's starting path predictable for the final
    // check.
    StartupDirectory() = TempPath(QStringLiteral("start")).toStdString();
    CDataViewDlg dialog;
    dialog.OnInitDialog();
    QTableWidget& list = *dialog.List();
    list.setColumnCount(3);
    list.setHorizontalHeaderLabels({QStringLiteral("Args"), QStringLiteral("CH1"), QStringLiteral("CH2")});
    list.setRowCount(2);
    const QString cells[2][3] = {{QStringLiteral("EQ1 Gain"), QStringLiteral("it's 3.0dB"), QStringLiteral("均衡1增益")},
                                 {QStringLiteral("x"), QStringLiteral("y"), QString()}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) list.setItem(r, c, new QTableWidgetItem(cells[r][c]));
    const QString path = TempPath(QStringLiteral("new/folder/table.xlsx"));
    // "new" is removed first, so the export itself must create both missing folders before writing
    // the workbook.
    QDir(TempPath(QStringLiteral("new"))).removeRecursively();
    std::vector<std::string> starts;
    dialog.exportChooser = [&](const std::string& start, std::string& chosen) {
        starts.push_back(start);
        chosen = path.toStdString();
        return true;
    };
    QTest::mouseClick(dialog.ExportButton(), Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(path));
    const QString shared = Unzip(path, QStringLiteral("xl/sharedStrings.xml"));
    // Shared strings may hold the apostrophe escaped as &apos; or as is; either form passes.
    for (const QString& text : {QStringLiteral("Args"), QStringLiteral("CH2"), QStringLiteral("EQ1 Gain"),
                                QStringLiteral("it&apos;s 3.0dB"), QStringLiteral("均衡1增益")})
        EXPECT_TRUE(shared.contains(text) || shared.contains(QString(text).replace(QStringLiteral("&apos;"), QStringLiteral("'"))))
            << text.toStdString();
    const QString sheet = Unzip(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    // Row 1 holds the headings, so data row 0, column 2 is C2 and data row 1, column 1 is B3.
    // t="s" marks a cell that refers to a shared string.
    EXPECT_TRUE(sheet.contains(QStringLiteral("r=\"C2\" t=\"s\""))) << sheet.left(400).toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("r=\"B3\" t=\"s\"")));
    const QString workbook = Unzip(path, QStringLiteral("xl/workbook.xml"));
    EXPECT_TRUE(workbook.contains(QStringLiteral("<sheet name=\"VOXA218K\"")));
    EXPECT_TRUE(workbook.contains(QStringLiteral("name=\"VOXA218K\"")));

    // A second export replaces the file and offers the same starting path.
    QFile::resize(path, 10);
    // The file was cut to 10 bytes, so a larger size afterwards shows the second export rewrote it
    // instead of keeping the cut file.
    QTest::mouseClick(dialog.ExportButton(), Qt::LeftButton);
    EXPECT_GT(QFileInfo(path).size(), 10);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0], starts[1]);
    // The starting path is built from the startup directory, the same on every export.
    EXPECT_EQ(starts[0], StartupDirectory() + "/MusicFile/VOXA218K");
}

// The export and the print to a file on the one file road: a failed write (full disk, failing
// sync, read-only file, a folder that cannot be made) keeps the earlier file whole; the export
// says so, the print job records it.
TEST_F(ListsAndPrinting, AFailedExportKeepsTheEarlierWorkbookAndSaysSo)
{
    StartupDirectory() = TempPath(QStringLiteral("start")).toStdString();
    CDataViewDlg dialog;
    dialog.OnInitDialog();
    FillList(*dialog.List(), 3);
    ExpectWriterKeepsEarlierFile(
        "table.xlsx",
        [&](const std::string& path) {
            dialog.exportChooser = [&](const std::string&, std::string& chosen) {
                chosen = path;
                return true;
            };
            // Notices are cleared before each attempt, so only this attempt's messages are
            // counted.
            port.Clear();
            const std::vector<unsigned char> before = FileContent(path);
            QTest::mouseClick(dialog.ExportButton(), Qt::LeftButton);
            // An attempt counts as written only when the file changed and is not empty. Otherwise
            // exactly one notice must appear, and rfind at position 0 checks that it begins with
            // "Export error! ".
            const bool written = FileContent(path) != before && !FileContent(path).empty();
            // Every failure is told, a folder that cannot be made as much as a file that cannot
            // be written.
            const auto notices = port.Notices();
            EXPECT_EQ(notices.size(), written ? 0u : 1u);
            if (!written && !notices.empty()) {
                EXPECT_EQ(notices.front().first.rfind("Export error! ", 0), 0u) << notices.front().first;
            }
            return written;
        },
        MissingFolder::IsMade);
}

TEST_F(ListsAndPrinting, AFailedPrintToAFileKeepsTheEarlierFile)
{
    QTableWidget list;
    FillList(list, 30);
    ExpectWriterKeepsEarlierFile("list.pdf", [&](const std::string& path) {
        CListCtrlPrint job;
        job.list = &list;
        job.printDialog = [&](QPrinter& printer, PrintInfo&) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(path));
            return true;
        };
        job.Print();
        // The job keeps the file name that the dialog callback chose.
        EXPECT_EQ(job.Printer().outputFileName().toStdString(), path);
        if (!job.Failed()) {
            // A job that reports success must leave a readable PDF with at least one page. The
            // callback returns that success to ExpectWriterKeepsEarlierFile.
            EXPECT_GT(PdfPages(QString::fromStdString(path)), 0);
        }
        return !job.Failed();
    });
}

}  // namespace
