/*
 * Runs a whole print job on one high-resolution QPrinter that lives as long as the job. Print
 * resets the outcome and asks for the page range through OnPreparePrinting. It then opens a
 * painter behind a redirect that sends the output to a file, and walks the range, calling
 * OnPrepareDC and OnPrint for each page. At the end it finishes the redirect and records any
 * failure. The page hooks are empty here for a subclass to fill.
 */
#include "presets/ui/printer_job.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

#include "platform/gui/print_file.h"

CPrinterJob::CPrinterJob() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

CPrinterJob::~CPrinterJob() = default;

void CPrinterJob::OnPrint(QPainter&, PrintInfo&) {}
void CPrinterJob::OnEndPrinting(QPainter*, PrintInfo&) {}
void CPrinterJob::OnBeginPrinting(QPainter&, PrintInfo&) {}

// With skipDialog true, the job goes ahead on the information as given, with no dialog.
bool CPrinterJob::OnPreparePrinting(PrintInfo& info, bool skipDialog) { return skipDialog || DoPreparePrinting(info); }

bool CPrinterJob::DoPreparePrinting(PrintInfo& info)
{
    // A maximum below the minimum is raised to it, so the dialog's range is never inverted.
    if (info.maxPage < info.minPage) info.maxPage = info.minPage;
    // Clearing the range means a dialog closed with no range chosen reports 0 and 0, which Print
    // reads as the whole range.
    printer_->setFromTo(0, 0);
    // The hook replaces the dialog and the reading of its range; it must set info's pages itself.
    if (printDialog) return printDialog(*printer_, info);
    QPrintDialog dialog(printer_.get());
    dialog.setMinMax(info.minPage, info.maxPage);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    dialog.setOption(QAbstractPrintDialog::PrintToFile);
    if (dialog.exec() != QDialog::Accepted) return false;
    info.fromPage = printer_->fromPage();
    info.toPage = printer_->toPage();
    return true;
}

void CPrinterJob::OnPrepareDC(PrintInfo& info)
{
    // With the page count unknown (0xFFFF), page 1 prints and page 2 stops the loop.
    if (info.maxPage == 0xFFFF) info.continuePrinting = info.currentPage == 1;
}

void CPrinterJob::Print()
{
    pagesPrinted_ = 0;
    failed_ = false;
    problem_ = {};
    PrintInfo info;
    if (!OnPreparePrinting(info, false)) return;
    printer_->setDocName(jobName);
    // The file the user chose, for the messages: the printer names only its memory file meanwhile.
    const std::string chosen = printer_->outputFileName().toStdString();
    PrintFileRedirect toFile(*printer_);
    QPainter painter;
    if (!painter.begin(printer_.get())) {
        // The document cannot be started: nothing prints.
        failed_ = true;
        problem_ = {FileProblemKind::PrintNotStarted, chosen, 0};
        // A painter that never began is passed as null, so an override must check it.
        OnEndPrinting(nullptr, info);
        return;
    }
    // The area comes in device pixels; drawRect keeps only its size, with the origin at 0,0.
    const QRect paint = printer_->pageLayout().paintRectPixels(printer_->resolution());
    info.drawRect = QRect(0, 0, paint.width(), paint.height());
    OnBeginPrinting(painter, info);

    // Pages in the chosen range, cut to the pages worked out.
    const int first = std::clamp(info.fromPage > 0 ? info.fromPage : info.minPage, info.minPage, info.maxPage);
    const int last = std::clamp(info.toPage > 0 ? info.toPage : info.maxPage, info.minPage, info.maxPage);
    // For example, min 1, max 3, from 2, to 3 gives pages 2 and 3 (end 4); from 3 to 2 gives step
    // -1 and pages 3 then 2. With an unknown count, last is 0xFFFF and the loop runs until
    // OnPrepareDC stops it.
    const int step = last >= first ? 1 : -1;
    const int end = last == 0xFFFF ? 0xFFFF : last + step;
    bool error = false;
    for (info.currentPage = first; info.currentPage != end; info.currentPage += step) {
        OnPrepareDC(info);
        if (!info.continuePrinting) break;
        // Every page after the first starts with newPage, and a refused new page ends the loop as
        // an error.
        if (pagesPrinted_ > 0 && !printer_->newPage()) {
            error = true;
            break;
        }
        // Saving and restoring keeps one page's painter state from carrying into the next.
        painter.save();
        OnPrint(painter, info);
        painter.restore();
        ++pagesPrinted_;
    }
    if (error) printer_->abort();
    const bool ended = painter.end() && !error;
    // The redirect is told whether the document ended cleanly; a false result from Finish marks
    // the job failed.
    failed_ = !toFile.Finish(ended);
    // The redirect's own problem is kept when it has one; otherwise the failure is PrinterStopped,
    // with no path.
    if (failed_) problem_ = toFile.Problem().Failed() ? toFile.Problem() : FileProblem{FileProblemKind::PrinterStopped, {}, 0};
    OnEndPrinting(&painter, info);
}
