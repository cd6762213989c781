// The view's preset-file commands: dialogs and folders, the roads after a read, the name a file
// title gives, failures, and the default data of a factory reset.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "model/default_image.h"
#include "model/input_choice.h"
#include "model/ktv_data.h"
#include "model/names.h"
#include "presets/default_data.h"
#include "files/file_bytes.h"
#include "presets/preset_commands.h"
#include "presets/preset_fakes.h"
#include "presets/preset_fixtures.h"
#include "support/other_user.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh world, an empty folder of its own under the test temp folder, and a file
// writer with a fixed clock. Written files therefore do not depend on when the test runs.
class PresetCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetPresetWorld();
        // The folder is named after the test and removed first, so files left by an earlier run
        // cannot satisfy a read.
        dir = ::testing::TempDir() + "/preset-commands-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
        commands.File().SetClock(FixedTime);
    }
    std::string LiveName() const { return FieldToString(LiveParameterImage, PresetNameSize); }
    // A single file of other data at path.
    void WriteSingle(const std::string& path, std::uint32_t seed)
    {
        // The data come from a separate CPresetJsonFile, so a later read must take them from the
        // file. The ASSERT inside this void helper only returns from the helper, so the calling
        // test goes on after a failed write.
        auto data = FilledData(seed);
        CPresetJsonFile other;
        const auto bytes = other.WriteSingleBytes(*data);
        ASSERT_TRUE(WriteFileReplacing(path, bytes.data(), bytes.size()));
    }

    std::string dir;
    FakeCommandHost host;
    FakeLinkPort link;
    PresetCommands commands{host, link};
};

// CompleteExtension adds ".qpjs" unless the path already ends with it in any letter case, so
// "x.txt" becomes "x.txt.qpjs". The title drops only the last extension of the chosen name: "My
// tune.v2.qpjs" gives "My tune.v2". A dot in a folder name such as "/a.b" is not an extension, and
// a file at the root has "/" as its folder.
TEST(PresetPaths, ExtensionsTitlesAndFolders)
{
    const struct {
        const char* chosen;
        const char* completed;
        const char* title;
        const char* folder;
    } cases[] = {
        {"/a/x.txt", "/a/x.txt.qpjs", "x", "/a"},
        {"/a/x", "/a/x.qpjs", "x", "/a"},
        {"/a/x.qpjs", "/a/x.qpjs", "x", "/a"},
        {"/a/x.QPJS", "/a/x.QPJS", "x", "/a"},
        {"/a.b/c", "/a.b/c.qpjs", "c", "/a.b"},
        {"/a/My tune.v2.qpjs", "/a/My tune.v2.qpjs", "My tune.v2", "/a"},
        {"/x.qpjs", "/x.qpjs", "x", "/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompleteExtension(c.chosen, "qpjs"), c.completed) << c.chosen;
        EXPECT_EQ(FileTitleOf(c.chosen), c.title) << c.chosen;
        EXPECT_EQ(FolderOf(c.chosen), c.folder) << c.chosen;
    }
}

// A single save opens dialog kind 1 at the remembered folder, which the fake reports as
// "/folder1", and stores the model into the image before writing. The live name "Before" and
// ImageChangedFlag 1 are set first so the test can see the file take the old name and the flag
// drop afterwards.
TEST_F(PresetCommandsTest, ASingleSaveWritesTheFileAndNamesTheLiveDataAfterIt)
{
    StringToField(LiveParameterImage, PresetNameSize, "Before");
    ImageChangedFlag = 1;
    host.chosen = dir + "/Club night.txt";
    EXPECT_EQ(commands.SaveSinglePresetFile(), 1);
    EXPECT_EQ(host.dialogs, std::vector<std::string>{"1 save /folder1 qpjs"});
    EXPECT_EQ(host.steps, std::vector<std::string>{"Store"});  // no folder remembered
    // The file carries the name that was live before the save; the title is the live name after it.
    CPresetJsonFile reader;
    auto data = FilledData(1);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(dir + "/Club night.txt.qpjs", bytes));
    // A non-zero result counts as a read; FilledData(1) only gives the reader a target to
    // overwrite.
    ASSERT_NE(reader.ReadSingleBytes(bytes.data(), bytes.size(), *data), 0u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data->live.data())), "Before");
    // The title comes from the name as chosen, so neither the typed ".txt" nor the added ".qpjs"
    // stays in "Club night".
    EXPECT_EQ(LiveName(), "Club night");
    EXPECT_EQ(host.display, "Club night");
    EXPECT_TRUE(host.displayChecked);
    EXPECT_EQ(ShownPresetName.Get(), "Club night");
    // A successful save marks the new name as waiting to be sent and clears ImageChangedFlag.
    EXPECT_EQ(PresetNameSendPending, 1);
    EXPECT_EQ(ImageChangedFlag, 0);
}

// The box says why after its own words, in the same language.
TEST_F(PresetCommandsTest, AFailedSaveSaysSoByLanguage)
{
    // Each language runs both saves into a missing folder, and the complete save takes its path
    // from PresetFilePathA rather than from a dialog. Six boxes therefore come in order. Each
    // holds the command's own text, the path, then the reason, all in one language, with kind -3
    // for English and -2 otherwise.
    for (int language : {0, 1, 2}) {
        LanguageFlag = language;
        host.chosen = dir + "/no/such/folder/x.qpjs";
        EXPECT_EQ(commands.SaveSinglePresetFile(), 0);
        host.chosen = dir + "/no/such/folder/x.qpja";
        PresetFilePathA.Set(host.chosen);
        EXPECT_EQ(commands.WriteAllPresetsFile(), 0);
    }
    const std::string single = dir + "/no/such/folder/x.qpjs";
    const std::string complete = dir + "/no/such/folder/x.qpja";
    EXPECT_EQ(host.messages,
              (std::vector<Shown>{{"Save presets file error! " + single + ": cannot reach the file: no such file or folder", -3},
                                  {"Save all presets file error! " + complete + ": cannot reach the file: no such file or folder", -3},
                                  {"保存场景文件错误! " + single + ": 无法访问文件: 文件或文件夹不存在", -2},
                                  {"保存整机场景文件错误! " + complete + ": 无法访问文件: 文件或文件夹不存在", -2},
                                  {"保存場景文件錯誤! " + single + ": 無法訪問文件: 文件或文件夾不存在", -2},
                                  {"保存整機場景文件錯誤! " + complete + ": 無法訪問文件: 文件或文件夾不存在", -2}}));
    // No failed save marks a name to send.
    EXPECT_EQ(PresetNameSendPending, 0);
}

// A preset file that a run as root (sudo that keeps the user's home) saved in the user's folder is
// the user's: the user's own Save As over it succeeds. Where a save as the user still fails (a
// file made read-only), the box says why, in the user's language.
TEST_F(PresetCommandsTest, APresetSavedByRootInTheUsersFolderIsTheUsersToReplace)
{
    // Only root can hand a folder to another user and then act as that user, so other runs skip
    // this test.
    if (::geteuid() != 0) GTEST_SKIP() << "not running as root: there is no other user's folder to save in";
    const std::string folder = dir + "/user";
    fs::create_directories(folder);
    ::chmod(dir.c_str(), 0755);
    ::chmod(folder.c_str(), 0755);
    // The folder now belongs to OtherUser, and root's save into it must leave the file owned by
    // that user and group.
    GiveToOtherUser(folder);
    const std::string path = folder + "/Car.qpjs";
    host.chosen = path;
    ASSERT_EQ(commands.SaveSinglePresetFile(), 1);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, OtherUser);
    EXPECT_EQ(st.st_gid, OtherUser);

    // The lambda runs as the other user. Its codes 1 to 4 name the step that failed and 0 means
    // all passed; -1 means the switch to that user was not possible.
    const int code = RunAsOtherUser([&] {
        if (commands.SaveSinglePresetFile() != 1) return 1;
        if (!host.messages.empty()) return 2;
        // Read-only by the user's own choice: the user is told so.
        ::chmod(path.c_str(), 0444);
        // With write permission removed, a save in each of the two languages must return 0 and
        // show one box saying the file is read-only.
        for (int language : {0, 1}) {
            LanguageFlag = language;
            if (commands.SaveSinglePresetFile() != 0) return 3;
        }
        const std::vector<Shown> told{{"Save presets file error! " + path + ": the file is read-only", -3},
                                      {"保存场景文件错误! " + path + ": 文件不可写", -2}};
        return host.messages == told ? 0 : 4;
    });
    ASSERT_NE(code, -1) << "running as root without the right to become another user";
    EXPECT_EQ(code, 0) << (code == 1 ? "the user's save over root's file failed" : "the user was not told why");
    // After the run the file still belongs to the other user.
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, OtherUser);
}

// host.chosen is empty, so each of the six commands opens its one dialog, sees a cancel and
// returns 0 before remembering a folder, loading or sending.
TEST_F(PresetCommandsTest, CancelledDialogsChangeNothing)
{
    const ProgramSnapshot before = ProgramSnapshot::Take();
    EXPECT_EQ(commands.SaveSinglePresetFile(), 0);
    EXPECT_EQ(commands.ReadSinglePresetFile(), 0);
    EXPECT_EQ(commands.ReadAllPresetsFile(), 0);
    EXPECT_EQ(commands.ChooseAllPresetsFile(), 0);
    EXPECT_EQ(commands.SaveOutputMapFile(), 0);
    EXPECT_EQ(commands.ReadOutputMapFile(), 0);
    EXPECT_EQ(host.dialogs.size(), 6u);
    EXPECT_TRUE(host.steps.empty());
    EXPECT_TRUE(link.calls.empty());
    EXPECT_TRUE(ProgramSnapshot::Take() == before);
}

TEST_F(PresetCommandsTest, ASingleReadLoadsTheModelNamesItAndSendsTheImage)
{
    WriteSingle(dir + "/Tuned.qpjs", 5);
    host.chosen = dir + "/Tuned.qpjs";
    // Source 5 is set first so the test can see the read recompute the source from the input row
    // the file brought.
    CurrentInputSource = 5;
    EXPECT_EQ(commands.ReadSinglePresetFile(), 1);
    // The current source follows the input row after a single read as after a complete one.
    EXPECT_NE(CurrentInputSource, 5);
    EXPECT_EQ(CurrentInputSource, InputSourceFromByte(SystemRows.inputRow[0]));
    EXPECT_EQ(host.dialogs, std::vector<std::string>{"1 open /folder1 qpjs"});
    // The read remembers its folder before anything else. Its source step carries no send flag, so
    // the input row reaches the device only through the system items sent after the image.
    EXPECT_EQ(host.steps,
              (std::vector<std::string>{"Folder 1 " + dir, "EchoHold", "Load", "LinkState", "Speakers", "AfterLoad",
                                        "Source " + std::to_string(InputSourceFromByte(SystemRows.inputRow[0])),
                                        "FixSelection", "LockStateChanged"}));
    // The input and option rows the file brought go to the device with the image.
    EXPECT_EQ(link.calls, (std::vector<std::string>{"SendLiveImage 0 mute", "SendSystemItem 2 0", "SendSystemItem 8 0"}));
    // After a read the live name is the file title, and it waits to be sent.
    EXPECT_EQ(LiveName(), "Tuned");
    EXPECT_EQ(PresetNameSendPending, 1);
}

TEST_F(PresetCommandsTest, AFailedReadSaysSoAndLeavesEverything)
{
    {
        // The block keeps the junk vector local, so the same name can hold the junk file's path
        // further down.
        std::vector<std::uint8_t> junk(300, 'x');
        ASSERT_TRUE(WriteFileReplacing(dir + "/junk.qpjs", junk.data(), junk.size()));
    }
    WriteSingle(dir + "/single.qpjs", 7);
    // For each language three reads fail: 300 bytes of 'x', a complete file that does not exist,
    // and a single file read as a complete one. None of them may change the program.
    for (int language : {0, 1}) {
        LanguageFlag = language;
        const ProgramSnapshot before = ProgramSnapshot::Take();
        host.chosen = dir + "/junk.qpjs";
        EXPECT_EQ(commands.ReadSinglePresetFile(), 0);
        host.chosen = dir + "/junk.qpja";
        EXPECT_EQ(commands.ReadAllPresetsFile(), 0);
        host.chosen = dir + "/single.qpjs";
        EXPECT_EQ(commands.ReadAllPresetsFile(), 0);
        EXPECT_TRUE(ProgramSnapshot::Take() == before);
    }
    // Each box says why after its own words, in the same language.
    const std::string junk = dir + "/junk.qpjs";
    const std::string missing = dir + "/junk.qpja";
    const std::string single = dir + "/single.qpjs";
    // Boxes follow language and then failure order, with the reason after the path and ": ".
    // English texts carry kind -3 and Chinese texts -2.
    EXPECT_EQ(host.messages,
              (std::vector<Shown>{{"Read presets file  error! " + junk + ": not a preset file of this program, or a damaged one", -3},
                                  {"Read all presets file error! " + missing + ": the file cannot be read: no such file or folder", -3},
                                  {"Read all presets file error! " + single + ": a preset file of the other kind (single or complete)", -3},
                                  {"读场景文件错误! " + junk + ": 不是本程序的场景文件, 或文件已损坏", -2},
                                  {"读整机场景文件错误! " + missing + ": 无法读取文件: 文件或文件夹不存在", -2},
                                  {"读整机场景文件错误! " + single + ": 场景文件类型不符 (单个或整机)", -2}}));
    // The reads remember their folders; nothing else ran.
    for (const std::string& step : host.steps) EXPECT_EQ(step.rfind("Folder ", 0), 0u) << step;
    EXPECT_TRUE(link.calls.empty());
}

TEST_F(PresetCommandsTest, ACompleteReadTakesTheSourcesWithinTheirRangesAndSendsEverything)
{
    auto data = FilledData(6);
    data->tables.inputRow[0] = 200;   // no such source
    data->tables.optionRow[4] = 0xFF;  // no second source
    CPresetJsonFile other;
    const auto bytes = other.WriteCompleteBytes(*data);
    ASSERT_TRUE(WriteFileReplacing(dir + "/all.qpja", bytes.data(), bytes.size()));
    // The choice starts at 2 so the test can see the read move it to 6 along with the current
    // source.
    InputChoiceRecord.CurrentChoice = 2;
    StringToField(data->live.data(), PresetNameSize, "Custom");
    host.chosen = dir + "/all.qpja";
    // Despite the out-of-range input byte, the read returns 1 and ends with source 6. A complete
    // read adds stereo and panel-refresh steps that a single read lacks, and it sends everything
    // in one call.
    EXPECT_EQ(commands.ReadAllPresetsFile(), 1);
    EXPECT_EQ(CurrentInputSource, 6);
    EXPECT_EQ(InputChoiceRecord.CurrentChoice, 6);
    EXPECT_EQ(host.steps, (std::vector<std::string>{"Folder 2 " + dir, "EchoHold", "Load", "Source 6", "Stereo", "LinkState",
                                                    "Speakers", "AfterLoad", "Refresh", "FixSelection", "LockStateChanged"}));
    EXPECT_EQ(link.calls, std::vector<std::string>{"SendAllPresets"});
    EXPECT_EQ(PresetNameSendPending, 1);
}

TEST_F(PresetCommandsTest, SaveAllPresetsChoosesItsFileThenWritesItAfterTheRead)
{
    // SaveAllPresets itself only asks the device for all presets; choosing and writing the file
    // are separate calls made after that read.
    commands.SaveAllPresets();
    EXPECT_EQ(link.calls, std::vector<std::string>{"ReadAllPresets"});
    host.chosen = dir + "/everything";
    // The chosen name is completed to ".qpja", kept in PresetFilePathA, and its folder is
    // remembered under kind 2.
    EXPECT_EQ(commands.ChooseAllPresetsFile(), 1);
    EXPECT_EQ(PresetFilePathA.Get(), dir + "/everything.qpja");
    EXPECT_EQ(host.steps, std::vector<std::string>{"Folder 2 " + dir});
    // PresetFilePathB gets a non-empty value so the test can see the write clear it.
    PresetFilePathB.Set("old");
    // Filling PresetImages from ByteSource(9) gives the six presets content unlike the reset
    // world, so matching bytes after the reload must have come from the file.
    ByteSource(9).Fill(PresetImages, sizeof PresetImages);
    EXPECT_EQ(commands.WriteAllPresetsFile(), 1);
    EXPECT_EQ(PresetFilePathB.Get(), "");
    const ProgramSnapshot written = ProgramSnapshot::Take();
    // Resetting before loading means nothing left in memory can pass the comparison; slot s starts
    // at s * ImageSize.
    ResetPresetWorld();
    ASSERT_TRUE(commands.File().LoadComplete(dir + "/everything.qpja"));
    const ProgramSnapshot read = ProgramSnapshot::Take();
    for (int s = 0; s < 6; ++s) EXPECT_TRUE(CarriedGroupEqual(read.presets.data() + s * ImageSize, written.presets.data() + s * ImageSize));
}

// OnPresetNameChanged shows "Custom" in the display language and marks the name to send.
TEST_F(PresetCommandsTest, NameDisplays)
{
    commands.OnPresetNameChanged();
    EXPECT_EQ(host.display, "Custom");
    LanguageFlag = 2;
    commands.OnPresetNameChanged();
    EXPECT_EQ(host.display, "自定義");
    EXPECT_EQ(PresetNameSendPending, 1);

    const struct {
        const char* live;
        int current;
        int language;
        const char* shown;
        bool checked;
    } cases[] = {{"", 0, 1, "", false},       {"Custom", 0, 1, "自定义", true}, {"Custom", 2, 1, "Custom", true},
                 {"Custom", 0, 0, "Custom", true}, {"Stage", 0, 1, "Stage", true}};
    // The cases show "Custom" translated only when no machine preset is current and the language
    // is not 0. An empty live name shows "" unchecked, and any other name shows as stored and
    // checked.
    for (const auto& c : cases) {
        StringToField(LiveParameterImage, PresetNameSize, c.live);
        SystemRows.currentPreset = static_cast<std::uint8_t>(c.current);
        LanguageFlag = c.language;
        commands.ShowPresetName();
        EXPECT_EQ(host.display, c.shown) << c.live << c.current << c.language;
        EXPECT_EQ(host.displayChecked, c.checked);
    }
    StringToField(LiveParameterImage, PresetNameSize, "Custom");
    LanguageFlag = 1;
    PresetNameSendPending = 0;
    // ShowLiveNameOrCustom translates like ShowPresetName and marks the name to send, while
    // ShowLivePresetName shows the stored name untranslated.
    commands.ShowLiveNameOrCustom();
    EXPECT_EQ(host.display, "自定义");
    EXPECT_EQ(PresetNameSendPending, 1);
    commands.ShowLivePresetName();
    EXPECT_EQ(host.display, "Custom");
}

// ---- factory default data

TEST(DefaultData, IsACompleteFileOfTheStartUpImageWithSixNamedPresets)
{
    // The default bytes must read as a complete file with every table part set and the data lock
    // off.
    ResetPresetWorld();
    const std::vector<std::uint8_t>& bytes = DefaultDataBytes();
    // DefaultDataBytes hands out one shared buffer, so its address is the same on each call.
    EXPECT_EQ(&bytes, &DefaultDataBytes());
    CPresetJsonFile reader;
    auto data = FilledData(1, true);
    const unsigned parts = reader.ReadCompleteBytes(bytes.data(), bytes.size(), *data);
    ASSERT_NE(parts, 0u);
    EXPECT_EQ(parts & PresetPart::AllTables, PresetPart::AllTables);
    EXPECT_EQ(data->lockOn, 0);
    // The output rows are the start-up rows except for the speaker position, which is the one the
    // file's own speaker rows give the channel (channels 1..8 in row 1, 9..12 in row 2).
    for (int j = 0; j < OutputRowCount; ++j) {
        const std::uint8_t* row = data->live.data() + OutputRowStart(j);
        for (int b = 0; b < OutputRowSize; ++b) {
            if (b != OutRow::SpeakerPosition) {
                EXPECT_EQ(row[b], DefaultOutputRows[j][b]) << "row " << j << " byte " << b;
            }
        }
        // For example, j = 3 takes speakerRow1[3] and j = 9 takes speakerRow2[1].
        const std::uint8_t speakerRowByte = j < 8 ? data->tables.speakerRow1[j] : data->tables.speakerRow2[j - 8];
        EXPECT_EQ(row[OutRow::SpeakerPosition], speakerRowByte) << "row " << j;
    }
    // Each preset is named PRESET1 to PRESET6 and carries the same output rows as the live image.
    for (int s = 1; s <= 6; ++s) {
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(data->Preset(s))), "PRESET" + std::to_string(s));
        EXPECT_EQ(std::memcmp(data->Preset(s) + OutputRowOffset, data->live.data() + OutputRowOffset, OutputRowCount * OutputRowSize), 0);
    }
    EXPECT_EQ(data->tables.inputRow, DefaultInputRow);
    EXPECT_EQ(data->tables.levelRow, DefaultLevelRow);
    EXPECT_EQ(data->tables.optionRow, DefaultOptionRow);
    EXPECT_EQ(data->tables.speakerRow1, (std::array<std::uint8_t, 8>{22, 23, 6, 12, 14, 17, 13, 16}));
    EXPECT_EQ(data->tables.speakerRow2, (std::array<std::uint8_t, 8>{21, 0, 0, 0, 0, 0, 0, 0}));
    // The machine type info field must hold the expected type text.
    EXPECT_EQ(reader.dataInfo[InfoMachineType].text, "VOXA218K");
}

TEST_F(PresetCommandsTest, AFactoryResetWritesTheDefaultDataFileThenReadsIt)
{
    // The documents folder does not exist yet, so the reset must create it before writing.
    host.documents = dir + "/Documents";  // not there yet
    ByteSource(2).Fill(PresetImages, sizeof PresetImages);
    // A lock marker and lock flag are set and preset 4 is current, so the test can see the reset
    // clear the flag and the current preset.
    LiveParameterImage[LockMarkerOffset] = 0x21;
    StateFlags[StateDataLockOn] = 1;
    ImageChangedFlag = 0;
    SystemRows.currentPreset = 4;  // recalled before the reset
    commands.LoadDefaultDataFile();
    // The file goes to a fixed name under the documents folder, and its bytes are exactly the
    // built-in default data.
    const std::string path = dir + "/Documents/VOXT216K_Default_Data_202303.qpra";
    EXPECT_EQ(commands.DefaultDataPath(), path);
    std::vector<std::uint8_t> onDisk;
    ASSERT_TRUE(ReadWholeFile(path, onDisk));
    EXPECT_EQ(onDisk, DefaultDataBytes());
    EXPECT_EQ(host.steps, (std::vector<std::string>{"EchoHold", "Load", "Source 1", "Stereo", "LinkState", "Speakers",
                                                    "AfterLoad", "Refresh", "LockStateChanged"}));
    // The default data are no machine preset, and the device is told so after them.
    EXPECT_EQ(link.calls, (std::vector<std::string>{"SendAllPresets", "SendSystemItem 52 0"}));
    // After the load the current preset is 0, ImageChangedFlag is raised and the data lock is off.
    // Slot 3, at 2 * ImageSize, holds "PRESET3" again.
    EXPECT_EQ(SystemRows.currentPreset, 0);
    EXPECT_EQ(ImageChangedFlag, 1);
    EXPECT_EQ(StateFlags[StateDataLockOn], 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(PresetImages + 2 * ImageSize)), "PRESET3");

    // A later reset reuses the file while it is there, and writes it again when it is gone.
    std::memcpy(PresetImages + 2 * ImageSize, "MINE\0", 5);
    // Slot 3 is renamed "MINE" and saved over the default file, so a reset that ends with "MINE"
    // shows the file on disk was reused rather than rewritten.
    ASSERT_TRUE(commands.File().SaveComplete(path));
    commands.LoadDefaultDataFile();
    EXPECT_EQ(std::string(reinterpret_cast<char*>(PresetImages + 2 * ImageSize)), "MINE");
    // Once the file is removed, the reset writes the built-in bytes again and "PRESET3" comes
    // back.
    fs::remove(path);
    commands.LoadDefaultDataFile();
    EXPECT_EQ(std::string(reinterpret_cast<char*>(PresetImages + 2 * ImageSize)), "PRESET3");
}

TEST_F(PresetCommandsTest, ADefaultDataFileThatDoesNotReadPassesSilently)
{
    // WriteDefaultDataFile writes the file at DefaultDataPath, and the file is then replaced with
    // 10 bytes that do not read.
    host.documents = dir;
    commands.WriteDefaultDataFile();
    std::vector<std::uint8_t> junk(10, 0x55);
    ASSERT_TRUE(WriteFileReplacing(commands.DefaultDataPath(), junk.data(), junk.size()));
    const ProgramSnapshot before = ProgramSnapshot::Take();
    // The load starts the echo hold and then stops quietly, with no change, no box and no link
    // call.
    commands.LoadDefaultDataFile();
    EXPECT_TRUE(ProgramSnapshot::Take() == before);
    EXPECT_EQ(host.steps, std::vector<std::string>{"EchoHold"});
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(link.calls.empty());

    // A second command object shares the host and link but has no documents folder; it also stops
    // after the echo hold.
    PresetCommands noDocuments(host, link);
    host.documents.clear();
    host.steps.clear();
    noDocuments.LoadDefaultDataFile();
    EXPECT_EQ(host.steps, std::vector<std::string>{"EchoHold"});
}

TEST_F(PresetCommandsTest, OutputMapFilesGoThroughTheDocument)
{
    // The output map save opens dialog kind 3 with extension "jssh", remembers the folder, and
    // hands the completed path to the host to write.
    host.chosen = dir + "/map";
    EXPECT_EQ(commands.SaveOutputMapFile(), 1);
    EXPECT_EQ(host.dialogs.back(), "3 save /folder3 jssh");
    EXPECT_EQ(host.steps, (std::vector<std::string>{"Folder 3 " + dir, "WriteMap " + dir + "/map.jssh"}));
    // With mapOk false both host map calls fail, so each command returns 0 and shows its own
    // English box.
    host.mapOk = false;
    host.chosen = dir + "/map.jssh";
    EXPECT_EQ(commands.ReadOutputMapFile(), 0);
    EXPECT_EQ(commands.SaveOutputMapFile(), 0);
    EXPECT_EQ(host.messages, (std::vector<Shown>{{"Read output map error!", -3}, {"Save output map error!", -3}}));
}

}  // namespace
