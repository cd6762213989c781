// The output-map file commands of the running view: a map saved to a file reads back into the
// speaker rows and the crossover table, the folder is remembered, and a file that is short, of
// another kind, too long or carries a value the program does not know is refused with the read
// error and changes nothing.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <cstring>
#include <vector>

#include "model/document_archives.h"
#include "model/ktv_data.h"
#include "model/ktv_out_data.h"
#include "model/parameter_image.h"
#include "model/shared_state.h"
#include "model/system_rows.h"
#include "presets/preset_commands.h"
#include "presets/ui/preset_view_commands.h"
#include "shell/view_presets.h"
#include "support/ui/app_rig.h"
#include "support/ui/controls_support.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Each test starts the app rig and swaps the file chooser for a lambda, so a test picks a file by
// setting chosen_ instead of using a dialog. Every request the chooser gets is recorded in asked_.
// An empty chosen_ makes the chooser answer false, which the commands see as a cancelled dialog.
class OutputMapFile : public ::testing::Test, protected WithControlsApp {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(rig_.Start());
        presets_ = &static_cast<ViewPresetCommands&>(rig_.View().Presets()).Presets();
        // The bool argument is ignored. The path is set even when chosen_ is empty, and only the
        // return value tells the command whether a file was picked.
        presets_->fileChooser = [this](int kind, bool, const std::string& folder, const std::string& extension,
                                       std::string& path) {
            asked_.push_back({kind, folder, extension});
            path = chosen_;
            return !chosen_.empty();
        };
    }
    // This only joins the name to the temporary folder. It creates nothing, so a later Write or
    // Save decides whether the file exists.
    std::string Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)).toStdString(); }
    // A file that cannot be opened reads as an empty vector, the same as an empty file. That is
    // why callers that need content assert the size or non-emptiness.
    static Bytes Read(const std::string& path) {
        QFile f(QString::fromStdString(path));
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QByteArray all = f.readAll();
        return Bytes(all.begin(), all.end());
    }
    static void Write(const std::string& path, const Bytes& bytes) {
        QFile f(QString::fromStdString(path));
        // A failed ASSERT here leaves only this helper. The calling test is marked failed but
        // carries on, for example to the Load of that path.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())),
                  static_cast<qint64>(bytes.size()));
    }
    // What a map read may change.
    struct Map {
        // Both speaker rows, one after the other, 2 * SystemRowSize bytes in all.
        Bytes rows;
        std::array<CrossoverRecord, OutputRowCount> table;
        // Each CrossoverRecord is compared with memcmp over sizeof(CrossoverRecord), so two
        // records are equal only when every byte of them matches.
        bool operator==(const Map& o) const {
            if (rows != o.rows) return false;
            for (std::size_t j = 0; j < table.size(); ++j)
                if (std::memcmp(&table[j], &o.table[j], sizeof(CrossoverRecord)) != 0) return false;
            return true;
        }
    };
    // Takes a snapshot of all that a map read may change: speakerRow1, then speakerRow2, then the
    // model's crossover table.
    Map Current() {
        Map m;
        m.rows.resize(2 * SystemRowSize);
        std::memcpy(m.rows.data(), SystemRows.speakerRow1, SystemRowSize);
        std::memcpy(m.rows.data() + SystemRowSize, SystemRows.speakerRow2, SystemRowSize);
        m.table = rig_.View().Model().GetCrossoverTable();
        return m;
    }
    // Reads the channel's whole record and changes only hpFreq before loading it back, so the
    // other fields keep their values. hz is narrowed to int16.
    void SetHighPass(int channel, int hz) {
        CKTV_OutData* out = rig_.View().Model().GetOutput(channel);
        CrossoverRecord r;
        out->GetCrossover(r);
        r.hpFreq = static_cast<std::int16_t>(hz);
        out->LoadCrossover(r);
    }
    // Both commands answer 1 when done and 0 when refused or cancelled.
    int Save(const std::string& path) {
        chosen_ = path;
        return presets_->Commands().SaveOutputMapFile();
    }
    int Load(const std::string& path) {
        chosen_ = path;
        return presets_->Commands().ReadOutputMapFile();
    }

    struct Asked {
        int kind;
        std::string folder, extension;
    };
    QTemporaryDir dir_;
    AppRig rig_;
    PresetViewCommands* presets_ = nullptr;
    std::string chosen_;
    std::vector<Asked> asked_;
};

TEST_F(OutputMapFile, AMapSavedReadsBackIntoTheSpeakerRowsAndTheCrossoverTable) {
    // The 16 values fill both rows, so the second copy stays inside the vector only while
    // SystemRowSize is at most 8.
    const Bytes positions = {22, 23, 6, 12, 14, 17, 13, 16, 21, 1, 7, 0, 0, 0, 0, 0};
    std::memcpy(SystemRows.speakerRow1, positions.data(), SystemRowSize);
    std::memcpy(SystemRows.speakerRow2, positions.data() + SystemRowSize, SystemRowSize);
    // Channel 3's high-pass set to 120 shows up in entry 3 of the saved snapshot, which proves the
    // save read the live table.
    SetHighPass(3, 120);

    // The save completes the extension and remembers the folder.
    ASSERT_EQ(Save(Path("car")), 1);
    const std::string file = Path("car.jssh");
    ASSERT_EQ(Read(file).size(), ArchiveFileSize(ArchiveOutputMapFile));
    ASSERT_FALSE(asked_.empty());
    EXPECT_EQ(asked_.back().kind, FolderOutputMaps);
    EXPECT_EQ(asked_.back().extension, "jssh");
    EXPECT_EQ(rig_.Settings().ReadFolder(FolderOutputMaps), dir_.path().toStdString());
    const Map saved = Current();
    EXPECT_EQ(saved.table[3].hpFreq, 120);

    // Another map in memory, then the file again.
    std::memset(SystemRows.speakerRow1, 0, SystemRowSize);
    // The table is emptied, so the comparison below can pass only if the read restored it from the
    // file.
    rig_.View().Model().SetCrossoverTable({});
    ASSERT_EQ(Load(file), 1);
    EXPECT_TRUE(Current() == saved);
    // A good read raises no message box.
    EXPECT_TRUE(rig_.boxes.empty());
}

TEST_F(OutputMapFile, ABadFileIsRefusedWithTheReadErrorAndChangesNothing) {
    ASSERT_EQ(Save(Path("good.jssh")), 1);
    const Bytes good = Read(Path("good.jssh"));
    ASSERT_FALSE(good.empty());
    // Each built case differs from a good file in exactly one way, so the refusal can only come
    // from that one change.
    const auto with = [&](std::size_t at, std::uint8_t value) {
        Bytes b = good;
        b[at] = value;
        return b;
    };
    Bytes longer = good;
    longer.push_back(0);
    const struct { const char* name; Bytes bytes; } cases[] = {
        {"empty", {}},
        {"short", Bytes(good.begin(), good.end() - 1)},
        {"longer", longer},
        {"header", with(11, 'X')},                      // "TUNER00_MaX"
        {"position 25", with(12 + 2, 25)},              // channel 3's speaker position
        {"crossover type 7", with(28 + 8 * 5 + 3, 7)},  // channel 6's high-pass type
    };
    // The map in memory differs from the file's.
    SystemRows.speakerRow1[2] = 9;
    // The memory is made to differ from the file, so a read that wrongly applied even part of a
    // bad file would change the snapshot.
    SetHighPass(5, 250);
    rig_.View().Model().SaveCrossoverTable();
    const Map before = Current();
    // A copy of the parameter image is kept as well, to show a refused read touches it no more
    // than it touches the rows and table.
    const Bytes live(LiveParameterImage, LiveParameterImage + ImageSize);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The boxes are cleared for each case, so every case must raise exactly one box of its
        // own.
        rig_.boxes.clear();
        const std::string path = Path(c.name);
        Write(path, c.bytes);
        EXPECT_EQ(Load(path), 0);
        ASSERT_EQ(rig_.boxes.size(), 1u);
        EXPECT_EQ(rig_.boxes[0].text, "Read output map error!");
        EXPECT_TRUE(Current() == before);
        EXPECT_TRUE(Bytes(LiveParameterImage, LiveParameterImage + ImageSize) == live);
    }
    rig_.boxes.clear();
    // A file that does not exist gives the same read error as a bad one.
    EXPECT_EQ(Load(Path("missing.jssh")), 0);
    ASSERT_EQ(rig_.boxes.size(), 1u);
    EXPECT_EQ(rig_.boxes[0].text, "Read output map error!");
}

TEST_F(OutputMapFile, AFolderThatCannotBeWrittenGivesTheSaveError) {
    // The folder under the temporary one is never made, so the file cannot be created, and no part
    // of one is left behind.
    EXPECT_EQ(Save(Path("no-such-folder/map.jssh")), 0);
    ASSERT_EQ(rig_.boxes.size(), 1u);
    EXPECT_EQ(rig_.boxes[0].text, "Save output map error!");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("no-such-folder/map.jssh"))));
}

TEST_F(OutputMapFile, ACancelledDialogDoesNothing) {
    // An empty chosen_ makes the chooser answer false, so both commands give 0 without a box.
    EXPECT_EQ(Save(std::string()), 0);
    EXPECT_EQ(Load(std::string()), 0);
    EXPECT_TRUE(rig_.boxes.empty());
}

}  // namespace
