/*
 * Tests CFileDialogST, a file-dialog wrapper that fills a caller's char buffer the way a runtime
 * open-file record does. Path splitting, the start-folder choice and reading a zero-separated
 * multiple-choice buffer are checked without a window. The modal tests arm a zero-delay timer
 * before DoModal or SelectFolder, so the timer fires inside the modal loop. It then accepts or
 * rejects whatever file dialog is active. Cancelling must leave the buffer and the earlier results
 * as they were.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <cstring>
#include <string>

#include "controls/file_dialog.h"
#include "support/ui/controls_support.h"

namespace {

// The extension starts at the last dot of the name alone, so dots in folders are ignored and
// "set.tar.gz" keeps "set.tar" as its name. A drive appears only for a "C:" prefix.
TEST(FileDialogPaths, SplitLikeTheRuntime) {
    struct Case {
        const char* path;
        const char* drive;
        const char* dir;
        const char* name;
        const char* ext;
    } cases[] = {
        {"/home/user/presets/live.voxa", "", "/home/user/presets/", "live", ".voxa"},
        {"C:\\Data\\set.tar.gz", "C:", "\\Data\\", "set.tar", ".gz"},
        {"noext", "", "", "noext", ""},
        {"/dir.with.dot/file", "", "/dir.with.dot/", "file", ""},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        const auto p = CFileDialogST::SplitPath(c.path);
        EXPECT_EQ(p.drive, c.drive) << c.path;
        EXPECT_EQ(p.dir, c.dir) << c.path;
        EXPECT_EQ(p.name, c.name) << c.path;
        EXPECT_EQ(p.ext, c.ext) << c.path;
    }
}

// ExistingFolder climbs to the nearest existing folder. A trailing slash is dropped, a file gives
// its folder, a missing branch gives the deepest existing parent, and an empty path gives the home
// folder.
TEST(FileDialogPaths, StartFolderIsOneThatExists) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path();
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("a/b")));
    QFile file(root + QStringLiteral("/a/file.qpjs"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const struct {
        QString given;
        QString start;
    } cases[] = {
        {root + QStringLiteral("/a/b"), root + QStringLiteral("/a/b")},
        {root + QStringLiteral("/a/b/"), root + QStringLiteral("/a/b")},
        {root + QStringLiteral("/a/Documents"), root + QStringLiteral("/a")},
        {root + QStringLiteral("/x/y/z"), root},
        {root + QStringLiteral("/a/file.qpjs"), root + QStringLiteral("/a")},
        {QString(), QDir::homePath()},
    };
    // Comparing as std::string makes a failure print readable paths.
    for (const auto& c : cases) EXPECT_EQ(ExistingFolder(c.given).toStdString(), c.start.toStdString()) << c.given.toStdString();
}

TEST(FileDialogPaths, MultipleChoiceJoinsFolderAndNamesOnce) {
    using namespace std::string_literals;
    // The s suffix keeps the embedded zeros that a plain literal would cut at the first one.
    struct Case {
        std::string buffer;  // as the dialog leaves it, zero-separated
        std::vector<std::string> paths;
    } cases[] = {
        {"C:\\\0a.txt\0b.txt\0"s, {"C:\\a.txt", "C:\\b.txt"}},
        {"/tmp/sets\0one.voxa\0two.voxa\0"s, {"/tmp/sets/one.voxa", "/tmp/sets/two.voxa"}},
        {"/tmp/sets/only.voxa\0"s, {"/tmp/sets/only.voxa"}},
    };
    for (const auto& c : cases) {
        // Zero-filling leaves a second zero after the copied text, which ends the list of names.
        char buffer[FileDialogBufferSize] = {};
        std::memcpy(buffer, c.buffer.data(), c.buffer.size());
        // With the multiple-choice flag, the first field is the folder and each later field a
        // name. A separator is added only when the folder lacks one: "C:\" gives "C:\a.txt",
        // "/tmp/sets" gives "/tmp/sets/one.voxa". A single field is taken as a whole path.
        CFileDialogST dlg(true, nullptr, buffer, OfnAllowMultiSelect, nullptr, nullptr);
        std::vector<std::string> got;
        // GetNextPathName moves pos on and sets it to -1 after the last path; the cap of ten stops
        // a runaway loop.
        int pos = dlg.GetStartPosition();
        while (pos >= 0 && got.size() < 10) got.push_back(dlg.GetNextPathName(pos).toStdString());
        EXPECT_EQ(got, c.paths) << c.buffer.c_str();
    }
    // Without the multiple-choice flag the buffer is one path.
    char single[FileDialogBufferSize] = "/a/b c.txt";
    // Without the flag, spaces do not split the buffer, and the title, extension and folder come
    // from the one path.
    CFileDialogST one(true, nullptr, single, 0, nullptr, nullptr);
    int pos = one.GetStartPosition();
    EXPECT_EQ(one.GetNextPathName(pos), QStringLiteral("/a/b c.txt"));
    EXPECT_EQ(pos, -1);
    EXPECT_EQ(one.GetFileExt(), QStringLiteral(".txt"));
    EXPECT_EQ(one.GetFileTitle(), QStringLiteral("b c"));
    EXPECT_EQ(one.GetFileDir(), QStringLiteral("/a/"));
}

TEST(FileDialogPaths, AChoiceThatDoesNotFitLeavesTheBuffersAlone) {
    // Widens the protected StoreChoice so the test can call it directly.
    struct Probe : CFileDialogST {
        Probe(char* buffer) : CFileDialogST(true, nullptr, buffer, OfnAllowMultiSelect, nullptr, nullptr) {}
        using CFileDialogST::StoreChoice;
    };
    char buffer[FileDialogBufferSize] = "before";
    Probe dlg(buffer);
    const QString longName = QStringLiteral("/tmp/") + QString(300, QLatin1Char('x'));
    // A name too long for the buffer, or too many names together, is refused before anything is
    // written, so "before" survives both.
    EXPECT_FALSE(dlg.StoreChoice({longName}));
    QStringList many;
    for (int i = 0; i < 40; ++i) many << QStringLiteral("/tmp/sets/preset-%1.voxa").arg(i);
    EXPECT_FALSE(dlg.StoreChoice(many));
    EXPECT_STREQ(buffer, "before");
    EXPECT_TRUE(dlg.StoreChoice({QStringLiteral("/tmp/sets/a.voxa"), QStringLiteral("/tmp/sets/b.voxa")}));
    int pos = dlg.GetStartPosition();
    EXPECT_EQ(dlg.GetNextPathName(pos), QStringLiteral("/tmp/sets/a.voxa"));
    EXPECT_EQ(dlg.GetNextPathName(pos), QStringLiteral("/tmp/sets/b.voxa"));
    EXPECT_EQ(pos, -1);
}

// Answers the next modal file dialog: picks the path, or cancels when it is empty.
void AnswerNextDialog(const QString& path) {
    // The zero-delay timer fires only once the event loop runs, which is inside the dialog's modal
    // loop, so the dialog is then the active modal widget. The path is captured by value because
    // this function returns first.
    QTimer::singleShot(0, [path] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dlg) return;
        if (path.isEmpty()) {
            dlg->reject();
        } else {
            dlg->selectFile(path);
            static_cast<QDialog*>(dlg)->accept();
        }
    });
}

TEST(FileDialogModal, CancelLeavesTheBuffersAndAChoiceFillsThem) {
    ControlsApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("live.voxa"));
    {
        QFile f(file);
        // The file must exist before the dialog is answered, because of OfnFileMustExist.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    char buffer[FileDialogBufferSize] = "untouched";
    // The filter string pairs a label and a pattern, each ended by a zero, with the literal's own
    // zero closing the list.
    CFileDialogST dlg(true, "voxa", buffer, OfnFileMustExist, "Preset files (*.voxa)\0*.voxa\0All files\0*\0", nullptr);
    AnswerNextDialog(QString());
    EXPECT_EQ(dlg.DoModal(), DialogCancelled);
    // A cancelled run leaves the buffer and the file name empty of any choice.
    EXPECT_STREQ(buffer, "untouched");
    EXPECT_EQ(dlg.GetFileName(), QString());

    AnswerNextDialog(file);
    EXPECT_EQ(dlg.DoModal(), DialogChosen);
    EXPECT_EQ(dlg.GetPathName(), file);
    EXPECT_EQ(dlg.GetFileName(), QStringLiteral("live.voxa"));
    EXPECT_EQ(dlg.GetFileTitle(), QStringLiteral("live"));
    EXPECT_EQ(dlg.Record().structSize, 88u);

    // A default-built dialog is enough for choosing a folder; the reference capture holds because
    // the timer fires while SelectFolder still runs.
    CFileDialogST folder;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!d) return;
        d->setDirectory(dir.path());
        d->selectFile(dir.path());
        static_cast<QDialog*>(d)->accept();
    });
    EXPECT_EQ(folder.SelectFolder(QStringLiteral("Folder"), dir.path(), 0, nullptr), DialogChosen);
    EXPECT_EQ(folder.GetSelectedFolder(), dir.path());
    AnswerNextDialog(QString());
    EXPECT_EQ(folder.SelectFolder(QStringLiteral("Folder"), dir.path(), 0, nullptr), DialogCancelled);
    // A cancelled folder choice keeps the folder chosen before.
    EXPECT_EQ(folder.GetSelectedFolder(), dir.path());
}

}  // namespace
