#pragma once
// A print job that runs the whole printing sequence itself: the printer dialog, the printer, the
// document and the page loop. A subclass lays out its pages in OnBeginPrinting and prints each in
// OnPrint.
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <string>

#include "files/file_problem.h"

class QPainter;
class QPrinter;

struct PrintInfo {
    int minPage = 1;
    int maxPage = 0xFFFF;  // no page count known yet
    int fromPage = 0;      // 0: from the first, to the last
    int toPage = 0;
    int currentPage = 1;
    bool continuePrinting = true;
    QRect drawRect;        // the printable area in device units, origin at its top left
};

class CPrinterJob {
public:
    CPrinterJob();
    virtual ~CPrinterJob();
    CPrinterJob(const CPrinterJob&) = delete;
    CPrinterJob& operator=(const CPrinterJob&) = delete;

    // Runs the job.
    virtual void Print();
    virtual void OnPrint(QPainter& painter, PrintInfo& info);
    virtual void OnEndPrinting(QPainter* painter, PrintInfo& info);
    virtual void OnBeginPrinting(QPainter& painter, PrintInfo& info);
    virtual bool OnPreparePrinting(PrintInfo& info, bool skipDialog);

    // The printer dialog over the information's page range; false when not confirmed.
    bool DoPreparePrinting(PrintInfo& info);
    // Without a page count only the first page prints.
    void OnPrepareDC(PrintInfo& info);

    QPrinter& Printer() { return *printer_; }
    const QPrinter& Printer() const { return *printer_; }
    int PagesPrinted() const { return pagesPrinted_; }
    // Whether the last run that got past the dialog failed: the document could not be started, a
    // page failed, or the chosen file could not be written (it then stays as it was).
    bool Failed() const { return failed_; }
    // Why it failed, for the user's language to word.
    const FileProblem& Failure() const { return problem_; }

    // The document name the print queue shows.
    QString jobName = QStringLiteral("senza nome");
    // The printer dialog; tests answer it (choosing a PDF file, say) instead of a window.
    std::function<bool(QPrinter& printer, PrintInfo& info)> printDialog;

private:
    std::unique_ptr<QPrinter> printer_;
    int pagesPrinted_ = 0;
    bool failed_ = false;
    FileProblem problem_;
};
