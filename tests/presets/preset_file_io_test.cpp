// Every preset-side file writer and reader on the one file road: a failed write (full disk, failing
// sync, read-only file, missing folder) keeps the earlier file and shows the road's message and
// why; a link planted under the companion's name is never written through; a pipe, a device, a
// folder or an unreadable file is refused at once.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "presets/default_data.h"
#include "files/file_bytes.h"
#include "presets/preset_commands.h"
#include "presets/preset_fakes.h"
#include "presets/preset_fixtures.h"
#include "support/file_cases.h"

namespace {

namespace fs = std::filesystem;

class PresetFileIo : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPresetWorld();
        commands.File().SetClock(FixedTime);
    }
    // A road's result, with its message checked: shown exactly when the road failed, its words
    // followed by the reason, which names the chosen file.
    bool Reported(int result, const char* message) {
        const bool ok = result == 1;
        if (ok) {
            EXPECT_TRUE(host.messages.empty());
        } else {
            EXPECT_EQ(host.messages.size(), 1u);
            if (!host.messages.empty()) {
                const std::string& text = host.messages.back().text;
                EXPECT_EQ(text.rfind(std::string(message) + " " + host.chosen + ": ", 0), 0u) << text;
            }
        }
        host.messages.clear();
        return ok;
    }

    FakeCommandHost host;
    FakeLinkPort link;
    PresetCommands commands{host, link};
};

TEST_F(PresetFileIo, TheSingleSaveKeepsTheEarlierFile) {
    ExpectWriterKeepsEarlierFile("show.qpjs", [&](const std::string& path) {
        host.chosen = path;
        return Reported(commands.SaveSinglePresetFile(), "Save presets file error!");
    });
}

TEST_F(PresetFileIo, TheCompleteSaveKeepsTheEarlierFile) {
    ExpectWriterKeepsEarlierFile("all.qpja", [&](const std::string& path) {
        host.chosen = path;
        if (commands.ChooseAllPresetsFile() != 1) return false;
        return Reported(commands.WriteAllPresetsFile(), "Save all presets file error!");
    });
}

TEST_F(PresetFileIo, TheFileObjectsWritersKeepTheEarlierFile) {
    ExpectWriterKeepsEarlierFile("show.qpjs", [&](const std::string& path) { return commands.File().SaveSingle(path); });
    ExpectWriterKeepsEarlierFile("all.qpja", [&](const std::string& path) { return commands.File().SaveComplete(path); });
}

// A preset file of the user saved over by a run under sudo stays the user's.
TEST_F(PresetFileIo, ASaveByRootKeepsTheUsersPresetFile) {
    ExpectWriterKeepsOwner("show.qpjs", [&](const std::string& path) { return commands.File().SaveSingle(path); });
    ExpectWriterKeepsOwner("all.qpja", [&](const std::string& path) { return commands.File().SaveComplete(path); });
}

TEST_F(PresetFileIo, TheDefaultDataKeepsTheEarlierFile) {
    // The documents folder is made when it is missing.
    ExpectWriterKeepsEarlierFile(
        DefaultDataFileName,
        [&](const std::string& path) {
            host.documents = fs::path(path).parent_path().string();
            return commands.WriteDefaultDataFile();
        },
        MissingFolder::IsMade);
}

TEST_F(PresetFileIo, TheReadersRefuseWhatIsNoFile) {
    const ProgramSnapshot before = ProgramSnapshot::Take();
    ExpectReaderRefusesOddFiles([&](const std::string& path) {
        host.chosen = path;
        return Reported(commands.ReadSinglePresetFile(), "Read presets file  error!");
    });
    ExpectReaderRefusesOddFiles([&](const std::string& path) {
        host.chosen = path;
        return Reported(commands.ReadAllPresetsFile(), "Read all presets file error!");
    });
    EXPECT_TRUE(ProgramSnapshot::Take() == before);
}

TEST_F(PresetFileIo, TheFactoryResetPassesOverADefaultDataFileThatIsNoFile) {
    const std::string folder = FreshFolder("documents");
    host.documents = folder;
    ASSERT_TRUE(commands.WriteDefaultDataFile());
    const std::string path = commands.DefaultDataPath();
    const ProgramSnapshot before = ProgramSnapshot::Take();
    // A pipe, then a folder, in the default data's place: the reset neither waits nor loads.
    fs::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    commands.LoadDefaultDataFile();
    EXPECT_TRUE(fs::is_fifo(path));
    fs::remove(path);
    fs::create_directory(path);
    commands.LoadDefaultDataFile();
    EXPECT_TRUE(ProgramSnapshot::Take() == before);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(link.calls.empty());
}

}  // namespace
