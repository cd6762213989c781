#pragma once
// A small wrapper around the open-file, save-file and folder dialogs, with helpers that split the
// chosen path into drive, folder, name and extension. Results follow the dialog convention:
// 1 when the user chose something, 2 when the dialog was cancelled.
#include <QString>
#include <array>
#include <cstdint>
#include <string>

class QWidget;

// Flags in the values the callers pass.
constexpr std::uint32_t OfnReadOnly = 0x00000001;
constexpr std::uint32_t OfnOverwritePrompt = 0x00000002;
constexpr std::uint32_t OfnAllowMultiSelect = 0x00000200;
constexpr std::uint32_t OfnPathMustExist = 0x00000800;
constexpr std::uint32_t OfnFileMustExist = 0x00001000;
constexpr std::uint32_t OfnExplorer = 0x00080000;

constexpr int FileDialogBufferSize = 260;
constexpr int DialogChosen = 1;
constexpr int DialogCancelled = 2;

// The folder a file dialog starts in: the given one when it is there, else the nearest of its
// parents that is, else the home folder. A dialog handed a folder that is missing would offer its
// last part as the file name instead.
QString ExistingFolder(const QString& folder);

class CFileDialogST {
public:
    // What the dialog is asked to do; the constructor fills it.
    struct Description {
        std::uint32_t structSize = 0;  // 88, or 76 on systems older than version 5
        QWidget* owner = nullptr;
        std::string filter;            // pairs "text\0pattern\0...\0" or "text|pattern|...|"
        char* file = nullptr;          // the chosen path (or folder and names of a multiple choice)
        int fileSize = 0;
        char* fileTitle = nullptr;
        int fileTitleSize = 0;
        std::uint32_t flags = 0;
        std::string defExt;
        std::string title;
        std::string initialDir;
    };

    CFileDialogST();
    CFileDialogST(bool openFileDialog, const char* defExt, char* fileName, std::uint32_t flags,
                  const char* filter, QWidget* owner);
    virtual ~CFileDialogST();
    CFileDialogST(const CFileDialogST&) = delete;
    CFileDialogST& operator=(const CFileDialogST&) = delete;

    virtual int DoModal();

    QString GetPathName() const;
    QString GetFileName() const;
    QString GetFileTitle() const;
    QString GetFileExt() const;
    QString GetFileDir() const;
    QString GetFileDrive() const;

    // Positions are offsets into the file buffer; -1 is "none".
    int GetStartPosition() const;
    QString GetNextPathName(int& position) const;

    int SelectFolder(const QString& title, const QString& startFolder, std::uint32_t flags, QWidget* owner);
    QString GetSelectedFolder() const;

    Description& Record() { return ofn_; }
    bool IsOpenDialog() const { return open_; }

    // Splits a path the way the C runtime does: "X:" drive, folder with its trailing separator,
    // name and extension (with its dot, taken from the last dot of the last component).
    struct PathParts {
        std::string drive, dir, name, ext;
    };
    static PathParts SplitPath(const std::string& path);

protected:
    // Copies the chosen names into the buffers; false when they do not fit (buffers untouched).
    bool StoreChoice(const QStringList& files);

private:
    Description ofn_;
    bool open_ = true;
    std::array<char, FileDialogBufferSize> file_{};
    std::array<char, FileDialogBufferSize> fileTitle_{};
    std::array<char, FileDialogBufferSize> folder_{};
};
