#include "platform/gui/print_file.h"

#include <QPrinter>
#include <QTemporaryDir>

#include "files/file_bytes.h"
#include "platform/gui/pdf_whole.h"

namespace {
// A printed list of the program's tables runs to a few pages; far beyond that is no print of ours.
constexpr std::size_t MaxPrintFileSize = 256u << 20;
}

PrintFileRedirect::PrintFileRedirect(QPrinter& printer) : printer_(printer), target_(printer.outputFileName()) {
    if (target_.isEmpty()) return;
    scratch_ = std::make_unique<QTemporaryDir>();
    // Without a private folder the print has nowhere safe to go: it goes nowhere (an empty name
    // would send it to a printer instead), and Finish reports the failure.
    printer_.setOutputFileName(scratch_->isValid() ? scratch_->filePath(QStringLiteral("print.pdf")) : QStringLiteral("/dev/null"));
}

PrintFileRedirect::~PrintFileRedirect() {
    if (!target_.isEmpty()) printer_.setOutputFileName(target_);
}

bool PrintFileRedirect::Finish(bool printed) {
    problem_ = {};
    if (target_.isEmpty()) return printed;
    if (!printed) return Fail(FileProblemKind::PrinterStopped, target_.toStdString());
    if (!scratch_->isValid()) return Fail(FileProblemKind::NoScratchFolder);
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(printer_.outputFileName().toStdString(), bytes, MaxPrintFileSize))
        return Fail(FileProblemKind::CannotRead, printer_.outputFileName().toStdString());
    // The printer does not tell when its file ran out of room: a file that stops short of its end
    // must never take the place of a good one.
    if (printer_.outputFormat() == QPrinter::PdfFormat && !PdfIsWhole(bytes))
        return Fail(FileProblemKind::PrintIncomplete, target_.toStdString());
    return WriteFileReplacing(target_.toStdString(), bytes.data(), bytes.size(), problem_);
}

bool PrintFileRedirect::Fail(FileProblemKind kind, const std::string& path) {
    problem_ = {kind, path, 0};
    return false;
}
