/*
 * Sets up a non-native file dialog for opening or saving preset files with one extension. In save
 * mode, accept() first completes the typed name with the extension and, if that file exists, asks
 * confirmReplace_; a false answer keeps the dialog open. Choose runs the dialog and returns the
 * completed path.
 */
#include "presets/ui/preset_file_dialog.h"

#include <QFileInfo>

#include "controls/file_dialog.h"
#include "presets/preset_commands.h"
#include "presets/ui/dialog_support.h"

PresetFileDialog::PresetFileDialog(QWidget* owner, bool save, const std::string& folder, const std::string& extension,
                                   std::function<bool(const std::string&)> confirmReplace)
    : QFileDialog(owner), extension_(extension), confirmReplace_(std::move(confirmReplace))
{
    // The program's own dialog on every desktop: a platform dialog would decide about replacing
    // a file before the extension is added.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The question is asked here, about the completed name.
    setOption(QFileDialog::DontConfirmOverwrite, true);
    setDefaultSuffix(Qs(extension));
    // For the extension "qpjs" the filter reads ".qpjs (*.qpjs)".
    setNameFilter(QStringLiteral(".%1 (*.%1)").arg(Qs(extension)));
    setDirectory(ExistingFolder(Qs(folder)));
}

std::string PresetFileDialog::Completed(const QString& chosen) const
{
    const std::string path = chosen.toStdString();
    // Only a save's name is completed; an opened path is returned as chosen.
    return acceptMode() == QFileDialog::AcceptSave ? CompleteExtension(path, extension_) : path;
}

void PresetFileDialog::accept()
{
    const QStringList files = selectedFiles();
    // A directory is skipped, so opening a folder asks nothing; with no confirmReplace_, an
    // existing file is replaced without asking.
    if (acceptMode() == QFileDialog::AcceptSave && !files.isEmpty() && !QFileInfo(files.front()).isDir()) {
        const std::string path = Completed(files.front());
        if (QFileInfo::exists(Qs(path)) && confirmReplace_ && !confirmReplace_(path)) return;
    }
    QFileDialog::accept();
}

bool PresetFileDialog::Choose(std::string& path)
{
    if (exec() != QDialog::Accepted) return false;
    const QStringList files = selectedFiles();
    // An empty selection counts as a cancel.
    if (files.isEmpty() || files.front().isEmpty()) return false;
    path = Completed(files.front());
    return true;
}
