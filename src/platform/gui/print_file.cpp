#include "platform/gui/print_file.h"

#include <QPrinter>
#include <QTemporaryDir>

#include "files/file_bytes.h"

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
    if (target_.isEmpty()) return printed;
    if (!printed || !scratch_->isValid()) return false;
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(printer_.outputFileName().toStdString(), bytes, MaxPrintFileSize)) return false;
    return WriteFileReplacing(target_.toStdString(), bytes.data(), bytes.size());
}
