/*
 * Wraps a non-native QFileDialog behind a description record whose path buffers are plain char
 * arrays. The constructors fill the record and point the file buffer at the caller's array or at
 * an internal one. DoModal turns the record's flags, filter, folder and preset name into Qt
 * settings, then writes the choice back through StoreChoice. The path getters all re-parse that
 * buffer, and GetStartPosition with GetNextPathName walks a multiple choice laid out as folder,
 * names and a closing zero. SelectFolder is separate and fills only its own folder buffer.
 */
#include "controls/file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// "Text (*.txt)\0*.txt\0All\0*.*\0\0" or "Text|*.txt|All|*.*||" into Qt's "Text (*.txt);;All (*.*)".
QString ToQtFilter(const std::string& filter) {
    // Zeros and bars both split, so each pair of separators yields an empty part.
    std::vector<std::string> parts;
    std::string cur;
    for (char c : filter) {
        if (c == '\0' || c == '|') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    // Keeps trailing text that has no separator after it.
    if (!cur.empty()) parts.push_back(cur);
    QStringList out;
    // Parts are read in pairs of description and pattern. Example: "Text|*.txt;*.log|" becomes
    // "Text (*.txt *.log)".
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        // An empty description ends the list, which is how the doubled end marker stops it.
        if (parts[i].empty()) break;
        QString patterns = QString::fromStdString(parts[i + 1]);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << QString::fromStdString(parts[i]) + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

bool EndsWithSeparator(const std::string& s) { return !s.empty() && (s.back() == '/' || s.back() == '\\'); }

// Length of the zero-terminated text at p, never reading past end.
std::size_t BoundedLength(const char* p, const char* end) {
    // Returns the full span when no zero is found before end.
    const char* q = p;
    while (q < end && *q != '\0') ++q;
    return std::size_t(q - p);
}

}  // namespace

QString ExistingFolder(const QString& folder) {
    if (folder.isEmpty()) return QDir::homePath();
    QFileInfo at(QDir::cleanPath(QDir(folder).absolutePath()));
    // Climbs towards the root. Example: a missing /a/b/c yields /a/b when that is a folder.
    while (!at.isDir()) {
        const QString parent = at.absolutePath();
        // At the root a path is its own parent, so the home folder is used.
        if (parent == at.absoluteFilePath()) return QDir::homePath();
        at = QFileInfo(parent);
    }
    return at.absoluteFilePath();
}

CFileDialogST::CFileDialogST() {
    open_ = true;
    // The default dialog opens files, with zero flags and the internal buffers.
    ofn_.file = file_.data();
    ofn_.fileSize = FileDialogBufferSize;
    ofn_.fileTitle = fileTitle_.data();
    ofn_.fileTitleSize = FileDialogBufferSize;
}

CFileDialogST::CFileDialogST(bool openFileDialog, const char* defExt, char* fileName, std::uint32_t flags,
                             const char* filter, QWidget* owner) {
    open_ = openFileDialog;
    if (defExt) ofn_.defExt = defExt;
    // The caller's buffer is used in place and is taken to hold FileDialogBufferSize characters.
    ofn_.file = fileName ? fileName : file_.data();
    ofn_.fileSize = FileDialogBufferSize;
    ofn_.fileTitle = fileTitle_.data();
    ofn_.fileTitleSize = FileDialogBufferSize;
    // This constructor always adds OfnExplorer, so GetNextPathName splits on zeros for its
    // dialogs.
    ofn_.flags = flags | OfnExplorer;
    if (filter) {
        // "a|b|" lists end at their zero; "a\0b\0" lists end with two zero characters.
        const std::size_t first = std::strlen(filter);
        // An empty or barred filter is copied up to its first zero.
        if (first == 0 || std::memchr(filter, '|', first)) {
            ofn_.filter.assign(filter, first);
        } else {
            // Walks zero-terminated parts until two zeros meet. Example: "Text\0*.txt\0\0" stops
            // after *.txt and keeps 10 characters, without the final zeros.
            const char* p = filter + first;
            while (p[1] != '\0') p += 1 + std::strlen(p + 1);
            ofn_.filter.assign(filter, std::size_t(p - filter));
        }
    }
    ofn_.owner = owner;
}

CFileDialogST::~CFileDialogST() = default;

int CFileDialogST::DoModal() {
    ofn_.structSize = 88;
    QFileDialog dialog(ofn_.owner);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(open_ ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Multiple selection applies only to open dialogs.
    if (open_)
        dialog.setFileMode((ofn_.flags & OfnAllowMultiSelect) ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    else
        dialog.setFileMode(QFileDialog::AnyFile);
    // Without OfnOverwritePrompt a save dialog accepts an existing file without asking.
    if (!open_ && !(ofn_.flags & OfnOverwritePrompt)) dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!ofn_.defExt.empty()) dialog.setDefaultSuffix(QString::fromStdString(ofn_.defExt));
    const QString filter = ToQtFilter(ofn_.filter);
    if (!filter.isEmpty()) dialog.setNameFilter(filter);
    if (!ofn_.title.empty()) dialog.setWindowTitle(QString::fromStdString(ofn_.title));
    // The folder is passed through ExistingFolder so that a missing folder still opens somewhere.
    if (!ofn_.initialDir.empty()) dialog.setDirectory(ExistingFolder(QString::fromStdString(ofn_.initialDir)));
    // Any text already in the buffer, read no further than its size, becomes the proposed name.
    const std::size_t given = BoundedLength(ofn_.file, ofn_.file + ofn_.fileSize);
    if (given > 0) dialog.selectFile(QString::fromLocal8Bit(ofn_.file, qsizetype(given)));
    if (dialog.exec() != QDialog::Accepted) return DialogCancelled;
    // An accepted choice too long for the buffers counts as cancelled.
    return StoreChoice(dialog.selectedFiles()) ? DialogChosen : DialogCancelled;
}

bool CFileDialogST::StoreChoice(const QStringList& files) {
    if (files.isEmpty()) return false;
    std::string buffer;
    // A single choice is the full path and one zero.
    if (files.size() == 1) {
        buffer = files.front().toLocal8Bit().toStdString();
        buffer.push_back('\0');
    } else {
        // A multiple choice: the folder, then each name, each zero-terminated, and one more zero.
        buffer = QFileInfo(files.front()).absolutePath().toLocal8Bit().toStdString();
        buffer.push_back('\0');
        for (const QString& f : files) {
            buffer += QFileInfo(f).fileName().toLocal8Bit().toStdString();
            buffer.push_back('\0');
        }
        buffer.push_back('\0');
    }
    // The title is the first chosen file's name.
    const std::string title = QFileInfo(files.front()).fileName().toLocal8Bit().toStdString();
    // Both sizes are checked before either copy, so nothing is written on failure.
    if (int(buffer.size()) > ofn_.fileSize || int(title.size()) + 1 > ofn_.fileTitleSize) return false;
    std::memcpy(ofn_.file, buffer.data(), buffer.size());
    std::memcpy(ofn_.fileTitle, title.c_str(), title.size() + 1);
    return true;
}

QString CFileDialogST::GetPathName() const {
    return QString::fromLocal8Bit(ofn_.file, qsizetype(BoundedLength(ofn_.file, ofn_.file + ofn_.fileSize)));
}

QString CFileDialogST::GetFileName() const {
    return QString::fromLocal8Bit(ofn_.fileTitle,
                                  qsizetype(BoundedLength(ofn_.fileTitle, ofn_.fileTitle + ofn_.fileTitleSize)));
}

CFileDialogST::PathParts CFileDialogST::SplitPath(const std::string& path) {
    PathParts parts;
    std::size_t pos = 0;
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
        parts.drive = path.substr(0, 2);
        pos = 2;
    }
    const std::size_t slash = path.find_last_of("/\\");
    std::size_t nameStart = pos;
    // A separator is only looked for after the drive.
    if (slash != std::string::npos && slash >= pos) {
        parts.dir = path.substr(pos, slash + 1 - pos);
        nameStart = slash + 1;
    }
    const std::string last = path.substr(nameStart);
    // Example: "C:\d\a.tar.gz" gives drive "C:", dir "\d\", name "a.tar" and ext ".gz"; ".rc"
    // gives an empty name.
    const std::size_t dot = last.find_last_of('.');
    if (dot != std::string::npos) {
        parts.name = last.substr(0, dot);
        parts.ext = last.substr(dot);
    } else {
        parts.name = last;
    }
    return parts;
}

QString CFileDialogST::GetFileTitle() const {
    return QString::fromLocal8Bit(SplitPath(GetPathName().toLocal8Bit().toStdString()).name);
}

QString CFileDialogST::GetFileExt() const {
    return QString::fromLocal8Bit(SplitPath(GetPathName().toLocal8Bit().toStdString()).ext);
}

QString CFileDialogST::GetFileDir() const {
    const PathParts p = SplitPath(GetPathName().toLocal8Bit().toStdString());
    return QString::fromLocal8Bit(p.drive + p.dir);
}

QString CFileDialogST::GetFileDrive() const {
    return QString::fromLocal8Bit(SplitPath(GetPathName().toLocal8Bit().toStdString()).drive);
}

int CFileDialogST::GetStartPosition() const { return 0; }

QString CFileDialogST::GetNextPathName(int& position) const {
    const char* base = ofn_.file;
    const char* end = base + ofn_.fileSize;
    // A position outside the buffer ends the walk with an empty name.
    if (position < 0 || position >= ofn_.fileSize) {
        position = -1;
        return {};
    }
    const bool explorer = (ofn_.flags & OfnExplorer) != 0;
    // Without OfnExplorer, names are split on spaces.
    const char sep = explorer ? '\0' : ' ';
    // The element starting at p, up to its separator (and never past the buffer or a zero).
    auto element = [&](const char* p) {
        const char* q = p;
        while (q < end && *q != sep && *q != '\0') ++q;
        return std::string(p, std::size_t(q - p));
    };

    if (position == 0) {
        // Without multiple selection, the first call returns the whole path and ends the walk.
        if (!(ofn_.flags & OfnAllowMultiSelect)) {
            position = -1;
            return GetPathName();
        }
        const std::string folder = element(base);
        const char* next = base + folder.size() + 1;
        // A multiple-selection dialog with one choice holds only a path and a zero, so that path
        // is returned whole.
        if (next >= end || *next == '\0') {
            position = -1;
            return GetPathName();
        }
        position = int(next - base);
    }

    const std::string folder = element(base);
    const char* p = base + position;
    const std::string name = element(p);
    const char* after = p + name.size() + 1;
    // Example: for "/d\0a\0b\0\0", position 3 yields "/d/a" and moves to 5; position 5 yields
    // "/d/b" and ends with -1.
    position = (after >= end || *after == '\0') ? -1 : int(after - base);
    std::string full = folder;
    // Adds a slash unless the folder already ends with a separator.
    if (!EndsWithSeparator(full)) full.push_back('/');
    full += name;
    return QString::fromLocal8Bit(full);
}

int CFileDialogST::SelectFolder(const QString& title, const QString& startFolder, std::uint32_t, QWidget* owner) {
    QFileDialog dialog(owner, title);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (!startFolder.isEmpty()) dialog.setDirectory(startFolder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return DialogCancelled;
    // The folder is stored with native separators. It must fit in the buffer with its zero, or the
    // call counts as cancelled.
    const std::string folder = QDir::toNativeSeparators(dialog.selectedFiles().front()).toLocal8Bit().toStdString();
    if (int(folder.size()) + 1 > FileDialogBufferSize) return DialogCancelled;
    std::memcpy(const_cast<char*>(folder_.data()), folder.c_str(), folder.size() + 1);
    return DialogChosen;
}

QString CFileDialogST::GetSelectedFolder() const {
    return QString::fromLocal8Bit(folder_.data(), qsizetype(BoundedLength(folder_.data(), folder_.data() + folder_.size())));
}
