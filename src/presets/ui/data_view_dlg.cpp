/*
 * Builds the parameter-table dialog from its template, fills a read-only table with row labels and
 * column headings in the current language, and prints or exports that table. Printing hands the
 * table widget to a list printer job; exporting asks for a file, creates its folder, copies every
 * heading and cell text out of the table and gives them to the spreadsheet writer. Both paths
 * report a failure through ShowFailure, which picks English or Chinese text from LanguageFlag.
 * OnInitDialog relies on the widgets the constructor looked up, so it runs after construction, and
 * the export and print read whatever the table shows at that moment.
 */
#include "presets/ui/data_view_dlg.h"

#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include "files/file_place.h"
#include "files/path_parts.h"
#include "model/file_problem_text.h"
#include "model/shared_state.h"
#include "model/ui_text.h"
#include "platform/gui/dialog_look.h"
#include "platform/gui/dialog_template.h"
#include "platform/os/spreadsheet_writer.h"
#include "presets/parameter_table.h"
#include "presets/ui/dialog_support.h"
#include "presets/ui/list_ctrl_print.h"
#include "protocol/view_port.h"

std::string& StartupDirectory()
{
    // A function-local static is set on the first call only, so this keeps the working directory
    // of that moment even if the current directory changes later; the reference lets callers
    // change it.
    static std::string folder = QDir::currentPath().toStdString();
    return folder;
}

namespace {

constexpr const char* ExportTable = "VOXA218K";

// A print or an export that failed says so in the prompt box of the language, with the reason in
// the same language.
void ShowFailure(const char* english, const char* chinese, const FileProblem& problem)
{
    // The flag is read once so that the prefix text and the notice argument agree; any nonzero
    // value selects the Chinese texts.
    const int language = LanguageFlag.load();
    const bool inChinese = language != 0;
    // The message is the prefix followed by the reason in the same language, for example "Export
    // error! " and then FileProblemText's description of the problem.
    MainViewPort().ShowNotice((inChinese ? UiText(chinese) : std::string(english)) + FileProblemText(problem, language),
                              inChinese ? -2 : -3);
}

DialogTemplate Template102()
{
    DialogTemplate t;
    t.id = CDataViewDlg::TemplateId;
    t.dlu = QSize(377, 247);
    t.fontFace = QStringLiteral("System");
    t.fontPoints = 8;
    t.controls = {
        {CDataViewDlg::PrintId, QStringLiteral("BUTTON"), QStringLiteral("打印"), QRect(16, 7, 50, 12), 0},
        {CDataViewDlg::ListId, QStringLiteral("SysListView32"), QStringLiteral("List1"), QRect(7, 21, 365, 218), 0},
        {CDataViewDlg::ExportId, QStringLiteral("BUTTON"), QStringLiteral("导出Excel"), QRect(130, 7, 50, 12), 0},
    };
    return t;
}

}  // namespace

CDataViewDlg::CDataViewDlg(QWidget* parent) : QDialog(parent)
{
    // Only the list id gets a widget from this factory, a QTableWidget; the casts below rely on
    // the print and export ids being BUTTON controls in the template.
    BuildDialog(this, Template102(), [](const DialogControl& c, QWidget* p) -> QWidget* {
        if (c.id == ListId) return new QTableWidget(p);
        return nullptr;
    });
    print_ = static_cast<QPushButton*>(GetDlgItem(this, PrintId));
    export_ = static_cast<QPushButton*>(GetDlgItem(this, ExportId));
    list_ = static_cast<QTableWidget*>(GetDlgItem(this, ListId));
    ApplyDialogLook(this, 8);
    setWindowTitle(QStringLiteral("参数值显示"));
    // No row numbers and no in-place editing: the table only shows values.
    list_->verticalHeader()->hide();
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Column dividers cannot be dragged.
    list_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    connect(print_, &QPushButton::clicked, this, [this] { OnPrintButton(); });
    connect(export_, &QPushButton::clicked, this, [this] { OnExportButton(); });
}

bool CDataViewDlg::OnInitDialog()
{
    // 0 gives the English texts; any other value gives the Chinese ones.
    const int language = LanguageFlag.load();
    // The Simplified Chinese texts serve both Chinese scripts.
    rowLabels_ = ParameterRowLabels(language);
    const auto headings = ParameterColumnHeadings(language);
    columnHeadings_.assign(headings.begin(), headings.end());
    setWindowTitle(language != 0 ? QStringLiteral("参数值显示") : QStringLiteral("Report"));
    print_->setText(language != 0 ? QStringLiteral("打印") : QStringLiteral("Print"));
    export_->setText(language != 0 ? QStringLiteral("导出Excel") : QStringLiteral("Export Excel"));
    list_->setShowGrid(true);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    QPalette palette = list_->palette();
    palette.setColor(QPalette::Base, QColor(247, 247, 255));
    palette.setColor(QPalette::Text, QColor(0, 0, 255));
    list_->setPalette(palette);
    // FillAllChannels writes column 0 from rowHeadings_ by index up to ParameterTableRows, so the
    // label list must have at least that many entries.
    rowHeadings_ = rowLabels_;
    FillTable();
    return true;
}

void CDataViewDlg::FillTable() { LoadTableValues(); }

void CDataViewDlg::FillAllChannels()
{
    // clear() drops the items and header items; the counts set just below decide the table's
    // shape.
    list_->clear();
    list_->setColumnCount(ParameterTableColumns);
    list_->setRowCount(ParameterTableRows);
    for (int c = 0; c < ParameterTableColumns; ++c) {
        // A missing heading becomes an empty header text, so fewer headings than columns is
        // allowed.
        auto* heading = new QTableWidgetItem(Qs(columnHeadings_.size() > static_cast<std::size_t>(c) ? columnHeadings_[c] : std::string()));
        heading->setTextAlignment(Qt::AlignCenter);
        list_->setHorizontalHeaderItem(c, heading);
        list_->setColumnWidth(c, ParameterColumnWidths[static_cast<std::size_t>(c)]);
    }
    for (int r = 0; r < ParameterTableRows; ++r) list_->setItem(r, 0, new QTableWidgetItem(Qs(rowHeadings_[static_cast<std::size_t>(r)])));
    // Without a model only the headings and the label column are filled.
    if (m_pData == nullptr) return;
    // Column k + 1 shows record k; the records past the ninth column have no column.
    for (int k = 0; k + 1 < ParameterTableColumns; ++k) {
        // cells is indexed by row without a size check, so each column must supply at least
        // ParameterTableRows texts.
        const std::vector<std::string> cells = ParameterColumn(*m_pData, k);
        for (int r = 0; r < ParameterTableRows; ++r) {
            auto* item = new QTableWidgetItem(Qs(cells[static_cast<std::size_t>(r)]));
            item->setTextAlignment(Qt::AlignCenter);
            list_->setItem(r, k + 1, item);
        }
    }
}

void CDataViewDlg::OnPrintButton()
{
    CListCtrlPrint job;
    job.headerText = QStringLiteral("This is the report of the file\r\nMultiline!\r\n");
    job.footerText = QStringLiteral("Just a huar for the footers\r\neventually multiline too ..");
    job.pageFormat = QStringLiteral("Page %d of %d");
    // The job reads the table widget itself, so it prints exactly what the list shows now.
    job.list = list_;
    job.printDialog = printDialog;
    job.Print();
    // The failure is checked only after Print returns, and its reason is shown in the user's
    // language.
    if (job.Failed()) ShowFailure("Print error! ", "打印错误! ", job.Failure());
}

void CDataViewDlg::OnExportButton() { ExportToExcel(*list_, ExportTable); }

bool CDataViewDlg::ChooseExportFile(std::string& path)
{
    // Built from StartupDirectory, so the offered folder does not follow later changes of the
    // working directory.
    const std::string start = StartupDirectory() + "/MusicFile/VOXA218K";
    // When set, exportChooser takes the place of the file dialog; its false is a cancel.
    if (exportChooser) {
        if (!exportChooser(start, path)) return false;
    } else {
        QFileDialog dialog(this, LanguageFlag.load() != 0 ? QStringLiteral("导出") : QStringLiteral("Load"), Qs(start),
                           QStringLiteral("Excel (*.xlsx)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // A name typed without a suffix gets .xlsx appended.
        dialog.setDefaultSuffix(QStringLiteral("xlsx"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
        path = dialog.selectedFiles().front().toStdString();
    }
    // An empty path counts as a cancel even when the chooser answered true.
    return !path.empty();
}

bool CDataViewDlg::PrepareExportPath(const std::string& path, FileProblem& problem)
{
    // The folders are made as every folder the program writes in is: walked part by part, through
    // no link the rule refuses (files/file_place.h), so a link of another user's on the way makes
    // nothing where it leads. An earlier file of the name stays until the new workbook replaces it
    // whole: deleting it first would lose it to any failure of the export.
    Descriptor folder;
    // Only the parent folder is reached or made here; the workbook itself is written later by the
    // spreadsheet writer.
    return ReachFolder(ParentFolder(path), folder, problem, true);
}

void CDataViewDlg::ExportToExcel(QTableWidget& list, const std::string& table)
{
    // An empty table returns before any file dialog is shown.
    if (list.rowCount() == 0) return;
    std::string path;
    if (!ChooseExportFile(path)) return;
    FileProblem problem;
    // A folder that cannot be made is reported before anything is written.
    if (!PrepareExportPath(path, problem)) {
        ShowFailure("Export error! ", "导出错误! ", problem);
        return;
    }
    // One heading per column, empty where a column has no header item, so the sheet's heading row
    // is as wide as its data rows.
    std::vector<std::string> headings;
    for (int c = 0; c < list.columnCount(); ++c) {
        const QTableWidgetItem* h = list.horizontalHeaderItem(c);
        headings.push_back(h != nullptr ? h->text().toStdString() : std::string());
    }
    std::vector<std::vector<std::string>> rows;
    rows.reserve(static_cast<std::size_t>(list.rowCount()));
    // Every row is copied as text with the same column count; a cell without an item becomes an
    // empty string.
    for (int r = 0; r < list.rowCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < list.columnCount(); ++c) {
            const QTableWidgetItem* item = list.item(r, c);
            row.push_back(item != nullptr ? item->text().toStdString() : std::string());
        }
        rows.push_back(std::move(row));
    }
    // The writer fills problem on failure, and the reason is shown like a folder failure.
    if (!SpreadsheetWriter::WriteTable(path, table, headings, rows, &problem)) ShowFailure("Export error! ", "导出错误! ", problem);
}
