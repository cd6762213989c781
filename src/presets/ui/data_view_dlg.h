#pragma once
// The parameter table (template 102): channel parameters in a report list, printed with the list
// printer or exported into a new spreadsheet workbook (.xlsx, one sheet "VOXA218K"). Nothing in
// the program opens it, and even opened its fill step leaves the list empty; the fuller fill
// routine, which nothing calls, shows the model's records.
#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "files/file_problem.h"
#include "presets/ui/printer_job.h"

class CKTV_Data;
class QPrinter;
class QPushButton;
class QTableWidget;

// The folder the program started in; the export offers <it>/MusicFile/VOXA218K.
std::string& StartupDirectory();

class CDataViewDlg : public QDialog {
public:
    static constexpr int TemplateId = 102;
    static constexpr int PrintId = 1366, ListId = 1367, ExportId = 1369, CloseCommand = 1368;

    explicit CDataViewDlg(QWidget* parent = nullptr);

    bool OnInitDialog();
    void FillTable();
    void LoadTableValues() {}
    // Ten columns, 174 rows, the model's records (nothing calls it).
    void FillAllChannels();
    // Prints the list; a print that fails (a printed file that could not be written whole among
    // them) says so in a prompt box with its reason.
    void OnPrintButton();
    void OnExportButton();
    // Writes the list into a new workbook; nothing happens for an empty list or a cancelled file.
    // A failure (a folder that cannot be made or reached among them) says so in a prompt box with
    // its reason, naming the chosen file or the part of its path that failed.
    void ExportToExcel(QTableWidget& list, const std::string& table);
    // False when the user cancelled.
    bool ChooseExportFile(std::string& path);
    // Creates the folders along the path; false, saying why, when it cannot. A file already there
    // stays until the export replaces it.
    static bool PrepareExportPath(const std::string& path, FileProblem& problem);

    CKTV_Data* m_pData = nullptr;
    QTableWidget* List() const { return list_; }
    QPushButton* PrintButton() const { return print_; }
    QPushButton* ExportButton() const { return export_; }
    const std::vector<std::string>& RowHeadings() const { return rowHeadings_; }

    // The export's file dialog and the printer dialog; tests answer them here.
    std::function<bool(const std::string& start, std::string& path)> exportChooser;
    std::function<bool(QPrinter&, PrintInfo&)> printDialog;

private:
    QPushButton* export_ = nullptr;
    QPushButton* print_ = nullptr;
    QTableWidget* list_ = nullptr;
    std::vector<std::string> rowHeadings_;
    std::vector<std::string> rowLabels_;
    std::vector<std::string> columnHeadings_;
};
