#include "platform/gui/print_file.h"

#include <QPrinter>

#include <cerrno>

#include "files/file_bytes.h"
#include "platform/gui/pdf_whole.h"

namespace {
// A printed list of the program's tables runs to a few pages; far beyond that is no print of ours.
constexpr std::size_t MaxPrintFileSize = 256u << 20;
}

PrintFileRedirect::PrintFileRedirect(QPrinter& printer)
    : printer_(printer), target_(printer.outputFileName()), scratch_("voxa-print") {
    if (target_.isEmpty()) return;
    // A print to a file is a PDF, whatever the chosen file's name ends with. Without a memory file
    // the print has nowhere safe to go: it goes nowhere (an empty name would send it to a printer
    // instead), and Finish reports the failure.
    printer_.setOutputFormat(QPrinter::PdfFormat);
    printer_.setOutputFileName(scratch_.Name().empty() ? QStringLiteral("/dev/null") : QString::fromStdString(scratch_.Name()));
}

PrintFileRedirect::~PrintFileRedirect() {
    if (!target_.isEmpty()) printer_.setOutputFileName(target_);
}

bool PrintFileRedirect::Finish(bool printed) {
    problem_ = {};
    if (target_.isEmpty()) return printed;
    if (!printed) return Fail(FileProblemKind::PrinterStopped);
    if (scratch_.Name().empty()) return Fail(FileProblemKind::NoScratchFile, scratch_.Error());
    std::vector<std::uint8_t> bytes;
    FileReadError error = FileReadError::None;
    if (!ReadWholeFile(scratch_.Get(), bytes, MaxPrintFileSize, error))
        return Fail(FileProblemKind::CannotRead, error == FileReadError::TooLarge ? EFBIG : EIO);
    // The printer does not tell when its file ran out of room: a file that stops short of its end
    // must never take the place of a good one.
    if (!PdfIsWhole(bytes)) return Fail(FileProblemKind::PrintIncomplete);
    return WriteFileReplacing(target_.toStdString(), bytes.data(), bytes.size(), problem_);
}

bool PrintFileRedirect::Fail(FileProblemKind kind, int error) {
    problem_ = {kind, target_.toStdString(), error};
    return false;
}
