// The document: a new one has no title, and the archive formats go to and from real files,
// refusing what is not a whole file of the format without changing anything or leaving a file
// behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "shell/tuner_doc.h"
#include "support/file_cases.h"
#include "support/model_world.h"

namespace {

using Format = CTunerDoc::Format;

class Document : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModelWorld();
        ASSERT_TRUE(dir.isValid());
        doc.Model().LoadFromImage(LiveParameterImage, 0);
    }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    static QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void Write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    QTemporaryDir dir;
    CTunerDoc doc;
};

TEST_F(Document, ANewDocumentHasNoTitle) {
    doc.SetTitle(QStringLiteral("old"));
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_TRUE(doc.Title().isEmpty());
}

TEST_F(Document, EveryFormatGoesToAFileAndBack) {
    SystemRows.modeTable[96] = 3;
    const struct { Format format; const char* magic; } formats[] = {
        {Format::AllPresets, ArchiveAllPresetsFile}, {Format::Preset, ArchivePresetFile},
        {Format::Mode, ArchiveModeFile}, {Format::OutputMap, ArchiveOutputMapFile}};
    for (const auto& f : formats) {
        const QString path = Path(f.magic);
        ASSERT_EQ(doc.StoreFile(f.format, path), ArchiveResult::Done) << f.magic;
        const QByteArray bytes = Read(path);
        EXPECT_EQ(static_cast<std::size_t>(bytes.size()), ArchiveFileSize(f.magic)) << f.magic;
        EXPECT_EQ(bytes.mid(1, static_cast<int>(std::strlen(f.magic))), QByteArray(f.magic));
        EXPECT_EQ(doc.LoadFile(f.format, path), ArchiveResult::Done) << f.magic;
    }
}

TEST_F(Document, FilesThatAreNotWholeAreRefusedAndChangeNothing) {
    const QString good = Path("good");
    ASSERT_EQ(doc.StoreFile(Format::Preset, good), ArchiveResult::Done);
    const QByteArray bytes = Read(good);
    const QString cut = Path("cut"), longer = Path("longer"), huge = Path("huge");
    Write(cut, bytes.left(bytes.size() / 2));
    Write(longer, bytes + QByteArray(1, '\0'));
    {
        // A large file (sparse, so the test stays small) is refused without being read.
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(1) << 30));
    }
    const struct { QString path; ArchiveResult result; } cases[] = {
        {cut, ArchiveResult::Truncated}, {longer, ArchiveResult::Oversized}, {huge, ArchiveResult::Oversized},
        {Path("missing"), ArchiveResult::Unreadable}, {dir.path(), ArchiveResult::Unreadable}};
    // What is in memory now differs from the files.
    doc.Model().GetOutput(1)->SetGain(77);
    doc.Model().StoreToImage();
    const std::vector<std::uint8_t> live(LiveParameterImage, LiveParameterImage + ImageSize);
    for (const auto& c : cases) {
        EXPECT_EQ(doc.LoadFile(Format::Preset, c.path), c.result) << c.path.toStdString();
        EXPECT_TRUE(std::equal(live.begin(), live.end(), LiveParameterImage)) << c.path.toStdString();
        EXPECT_EQ(doc.Model().GetOutput(1)->GetGain(), 77);
    }
}

TEST_F(Document, AStoreThatCannotBeWrittenLeavesNoFileAndARefusedStoreKeepsTheOldOne) {
    const QString nowhere = dir.filePath(QStringLiteral("no-such-folder/preset"));
    EXPECT_EQ(doc.StoreFile(Format::Preset, nowhere), ArchiveResult::Unwritable);
    EXPECT_FALSE(QFile::exists(nowhere));

    const QString mode = Path("mode");
    SystemRows.modeTable[96] = 1;
    ASSERT_EQ(doc.StoreFile(Format::Mode, mode), ArchiveResult::Done);
    const QByteArray first = Read(mode);
    // A selected mode past the table: nothing to store, the file stays as it was.
    SystemRows.modeTable[96] = 9;
    EXPECT_EQ(doc.StoreFile(Format::Mode, mode), ArchiveResult::BadModeRow);
    EXPECT_EQ(Read(mode), first);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no part file left behind";
}

}  // namespace

namespace {

// Every archive format on the one file road: a failed store keeps the earlier file, and a reader
// refuses a pipe, a device, a folder and an unreadable file at once.
TEST_F(Document, EveryFormatKeepsTheEarlierFileAndRefusesWhatIsNoFile) {
    SystemRows.modeTable[96] = 2;
    for (const Format format : {Format::AllPresets, Format::Preset, Format::Mode, Format::OutputMap}) {
        SCOPED_TRACE(static_cast<int>(format));
        ExpectWriterKeepsEarlierFile("archive", [&](const std::string& path) {
            return StoreArchiveFile(format, doc.Model(), QString::fromStdString(path)) == ArchiveResult::Done;
        });
        ExpectReaderRefusesOddFiles([&](const std::string& path) {
            const ArchiveResult r = LoadArchiveFile(format, doc.Model(), QString::fromStdString(path));
            EXPECT_EQ(r, ArchiveResult::Unreadable);
            return r == ArchiveResult::Done;
        });
    }
}

}  // namespace
