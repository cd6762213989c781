#pragma once
// The file dialog of the preset roads. A save names the file it will write before it asks: the
// typed name gets the road's extension first, so typing "Club" where "Club.qpjs" exists asks
// whether to replace that file, and No keeps the dialog open with the file untouched. The dialog
// always starts in a folder that exists, with no name typed.
#include <QFileDialog>

#include <functional>
#include <string>

class PresetFileDialog : public QFileDialog {
public:
    // confirmReplace(path) asks before an existing file is replaced: true replaces it.
    PresetFileDialog(QWidget* owner, bool save, const std::string& folder, const std::string& extension,
                     std::function<bool(const std::string&)> confirmReplace);

    // Runs the dialog: true with the chosen path (a save's with its extension), false when
    // cancelled.
    bool Choose(std::string& path);

protected:
    void accept() override;

private:
    std::string Completed(const QString& chosen) const;

    std::string extension_;
    std::function<bool(const std::string&)> confirmReplace_;
};
