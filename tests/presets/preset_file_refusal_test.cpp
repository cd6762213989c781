// Preset files come from other people's machines. Every file below is refused, with the reason
// the reader gives, and leaves the program's images, system rows and lock state exactly as they
// were. The accepted oddities the formats allow follow in a second table.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <fstream>

#include "files/file_bytes.h"
#include "presets/preset_fixtures.h"

namespace {

using Edit = std::function<void(cJSON*)>;

// The value under "data": one group in single files, an array of groups in complete files.
cJSON* Data(cJSON* root) { return cJSON_GetObjectItem(root, "data"); }
// The live group: data itself in single files, data[0] in complete files.
cJSON* Group(cJSON* root, bool complete) { return complete ? cJSON_GetArrayItem(Data(root), 0) : Data(root); }
// Row arrays sit under the same key twice, for example output.output.
cJSON* Rows(cJSON* group, const char* key) { return cJSON_GetObjectItem(cJSON_GetObjectItem(group, key), key); }
// system sits at the root in complete files and inside data in single files.
cJSON* System(cJSON* root, bool complete) { return cJSON_GetObjectItem(complete ? root : Data(root), "system"); }

void Remove(cJSON* object, const char* key) { cJSON_DeleteItemFromObject(object, key); }
void Replace(cJSON* object, const char* key, cJSON* with) { cJSON_ReplaceItemInObject(object, key, with); }
void Append(cJSON* array, int value) { cJSON_AddItemToArray(array, cJSON_CreateNumber(value)); }
// Builds a new array of n copies of value; attaching it to a tree hands the array over to that
// tree.
cJSON* Numbers(int n, int value = 1)
{
    cJSON* a = cJSON_CreateArray();
    for (int i = 0; i < n; ++i) Append(a, value);
    return a;
}

// One refused file: how to make it from a good file, and the error the reader must report.
struct Hostile {
    // The test instance's name; cases for single files start with S and those for complete files
    // with C.
    const char* name;
    bool complete;
    // The value LastError must hold after the refusal.
    PresetFileError error;
    Edit edit;                                              // on the tree of a good file
    std::function<std::vector<std::uint8_t>(std::vector<std::uint8_t>)> bytes;  // or on its bytes
};

// Builds every refused case. Most are made for both formats, a few only for one.
std::vector<Hostile> HostileFiles()
{
    using E = PresetFileError;
    std::vector<Hostile> h;
    // Tree cases leave bytes empty, so the test applies the edit through EditedFile.
    auto tree = [&h](const char* n, bool c, E e, Edit edit) { h.push_back({n, c, e, std::move(edit), {}}); };
    // Raw cases leave edit empty and transform the good file's bytes directly.
    auto raw = [&h](const char* n, bool c, E e, std::function<std::vector<std::uint8_t>(std::vector<std::uint8_t>)> f) {
        h.push_back({n, c, e, {}, std::move(f)});
    };
    // Each shared case is made once per format, and the S/C prefix keeps the instance names
    // unique.
    for (bool c : {false, true}) {
        // Not a file of ours at all.
        raw(c ? "CEmpty" : "SEmpty", c, E::NotJson, [](auto) { return std::vector<std::uint8_t>{}; });
        // Passes the already scrambled bytes through FileBytes once more; the reader must refuse
        // the result as not JSON.
        raw(c ? "CPlainJson" : "SPlainJson", c, E::NotJson, [](auto b) { return FileBytes(std::string(b.begin(), b.end())); });
        // Half a file ends inside the JSON text.
        raw(c ? "CTruncated" : "STruncated", c, E::NotJson, [](auto b) { b.resize(b.size() / 2); return b; });
        // Seeded noise of the same length.
        raw(c ? "CGarbage" : "SGarbage", c, E::NotJson, [](auto b) {
            ByteSource(99).Fill(b.data(), b.size());
            return b;
        });
        // Position 40 XOR 40 is zero. The text then holds a zero byte mid-document and is refused
        // rather than read up to that byte.
        raw(c ? "CZeroInside" : "SZeroInside", c, E::NotJson, [](auto b) {
            b[40] = static_cast<std::uint8_t>(40);  // a zero byte once unscrambled
            return b;
        });
        // Headers.
        tree(c ? "CNoKld" : "SNoKld", c, E::BadHeader, [](cJSON* r) { Remove(r, "kld"); });
        tree(c ? "CNoClient" : "SNoClient", c, E::BadHeader, [](cJSON* r) { Remove(r, "client"); });
        tree(c ? "CNoDataInfo" : "SNoDataInfo", c, E::BadHeader, [](cJSON* r) { Remove(r, "data_info"); });
        // A single key missing inside a header object is also BadHeader.
        tree(c ? "CKldKeyMissing" : "SKldKeyMissing", c, E::BadHeader,
             [](cJSON* r) { Remove(cJSON_GetObjectItem(r, "kld"), "company_web"); });
        // A header text field given as a number is refused.
        tree(c ? "CClientTextNotString" : "SClientTextNotString", c, E::BadHeader,
             [](cJSON* r) { Replace(cJSON_GetObjectItem(r, "client"), "company_qq", cJSON_CreateNumber(7)); });
        // A header number field given as numeric text is refused; types are not converted.
        tree(c ? "CInfoNumberAsText" : "SInfoNumberAsText", c, E::BadHeader,
             [](cJSON* r) { Replace(cJSON_GetObjectItem(r, "data_info"), "data_head_data", cJSON_CreateString("94")); });
        // A header given as a string instead of an object is refused.
        tree(c ? "CKldNotObject" : "SKldNotObject", c, E::BadHeader, [](cJSON* r) { Replace(r, "kld", cJSON_CreateString("KLD")); });
        // A missing fileType has its own error, NoFileType, rather than BadHeader.
        tree(c ? "CNoFileType" : "SNoFileType", c, E::NoFileType, [](cJSON* r) { Remove(r, "fileType"); });
        // A fileType that is not a string counts as missing.
        tree(c ? "CFileTypeNumber" : "SFileTypeNumber", c, E::NoFileType, [](cJSON* r) { Replace(r, "fileType", cJSON_CreateNumber(1)); });
        // Brand, machine and type.
        tree(c ? "CBrandBlank" : "SBrandBlank", c, E::WrongBrand,
             [](cJSON* r) { Replace(cJSON_GetObjectItem(r, "client"), "company_brand", cJSON_CreateString("17 ")); });
        // A brand value other than the one the reader expects gives WrongBrand.
        tree(c ? "CBrand18" : "SBrand18", c, E::WrongBrand,
             [](cJSON* r) { Replace(cJSON_GetObjectItem(r, "client"), "company_brand", cJSON_CreateString("18")); });
        // A lower-case machine type is refused: values compare with case, although keys match in
        // any case.
        tree(c ? "CMachineLower" : "SMachineLower", c, E::WrongMachine,
             [](cJSON* r) { Replace(cJSON_GetObjectItem(r, "data_info"), "data_machine_type", cJSON_CreateString("voxa218k")); });
        // Each format carries the other format's type name.
        tree(c ? "CTypeSwapped" : "STypeSwapped", c, E::WrongFileType,
             [c](cJSON* r) { Replace(r, "fileType", cJSON_CreateString(c ? "single" : "complete")); });
        // Structure.
        tree(c ? "CNoData" : "SNoData", c, E::MissingData, [](cJSON* r) { Remove(r, "data"); });
        // Every array the group needs, and each object wrapping one, must be present; otherwise
        // MissingData.
        tree(c ? "CNoGroupName" : "SNoGroupName", c, E::MissingData, [c](cJSON* r) { Remove(Group(r, c), "group_name"); });
        tree(c ? "CNoMusic" : "SNoMusic", c, E::MissingData, [c](cJSON* r) { Remove(Group(r, c), "music"); });
        tree(c ? "CNoInnerMusic" : "SNoInnerMusic", c, E::MissingData,
             [c](cJSON* r) { Remove(cJSON_GetObjectItem(Group(r, c), "music"), "music"); });
        tree(c ? "CNoOutput" : "SNoOutput", c, E::MissingData, [c](cJSON* r) { Remove(Group(r, c), "output"); });
        tree(c ? "CNoInnerOutput" : "SNoInnerOutput", c, E::MissingData,
             [c](cJSON* r) { Remove(cJSON_GetObjectItem(Group(r, c), "output"), "output"); });
        // The system object may not be missing.
        tree(c ? "CNoSystem" : "SNoSystem", c, E::MissingData, [c](cJSON* r) { Remove(c ? r : Data(r), "system"); });
        // One missing system row is enough for MissingData.
        tree(c ? "CSystemKeyMissing" : "SSystemKeyMissing", c, E::MissingData, [c](cJSON* r) { Remove(System(r, c), "system_data"); });
        // A row that is a string, inside the first twelve rows, is MissingData. Extra rows past
        // the twelfth are skipped instead.
        tree(c ? "CRowNotArray" : "SRowNotArray", c, E::MissingData,
             [c](cJSON* r) { cJSON_ReplaceItemInArray(Rows(Group(r, c), "output"), 4, cJSON_CreateString("x")); });
        // Rows given as an object rather than an array are refused.
        tree(c ? "CMusicRowsObject" : "SMusicRowsObject", c, E::MissingData,
             [c](cJSON* r) { Replace(cJSON_GetObjectItem(Group(r, c), "music"), "music", cJSON_CreateObject()); });
        // Elements must be JSON numbers: the text "1" is BadElement.
        tree(c ? "CElementText" : "SElementText", c, E::BadElement,
             [c](cJSON* r) { cJSON_ReplaceItemInArray(cJSON_GetArrayItem(Rows(Group(r, c), "output"), 11), 295, cJSON_CreateString("1")); });
        // A null element is refused.
        tree(c ? "CElementNull" : "SElementNull", c, E::BadElement,
             [c](cJSON* r) { cJSON_ReplaceItemInArray(cJSON_GetObjectItem(Group(r, c), "group_name"), 0, cJSON_CreateNull()); });
        // An array nested where a number belongs is refused.
        tree(c ? "CSystemElementArray" : "SSystemElementArray", c, E::BadElement,
             [c](cJSON* r) { cJSON_ReplaceItemInArray(cJSON_GetObjectItem(System(r, c), "system_data"), 0, Numbers(2)); });
        // Sizes beyond the fields.
        tree(c ? "CNameOf17" : "SNameOf17", c, E::Oversized, [c](cJSON* r) { Append(cJSON_GetObjectItem(Group(r, c), "group_name"), 65); });
        // Input rows are replaced by one row of 289 numbers, which is refused as Oversized.
        tree(c ? "CInputRowOf289" : "SInputRowOf289", c, E::Oversized,
             [c](cJSON* r) { Replace(cJSON_GetObjectItem(Group(r, c), "music"), "music", [] {
                 cJSON* rows = cJSON_CreateArray();
                 cJSON_AddItemToArray(rows, Numbers(289));
                 return rows;
             }()); });
        // One number past the 296 an output row holds.
        tree(c ? "COutputRowOf297" : "SOutputRowOf297", c, E::Oversized,
             [c](cJSON* r) { Append(cJSON_GetArrayItem(Rows(Group(r, c), "output"), 6), 1); });
        // system_data holds at most 8 values.
        tree(c ? "CLevelRowOf9" : "SLevelRowOf9", c, E::Oversized, [c](cJSON* r) { Append(cJSON_GetObjectItem(System(r, c), "system_data"), 1); });
        // 99 mode-table values are refused even though the file normally carries only 50.
        tree(c ? "CModeTableOf99" : "SModeTableOf99", c, E::Oversized,
             [c](cJSON* r) { Replace(System(r, c), "sound_delay_field", Numbers(99)); });
        // 17 speaker values exceed the 16 of the two speaker rows.
        tree(c ? "CSpeakerRowsOf17" : "SSpeakerRowsOf17", c, E::Oversized,
             [c](cJSON* r) { Append(cJSON_GetObjectItem(System(r, c), "system_spk_type"), 1); });
        // cur_password_data holds at most 8 values.
        tree(c ? "CCurrentRowOf9" : "SCurrentRowOf9", c, E::Oversized,
             [c](cJSON* r) { Append(cJSON_GetObjectItem(System(r, c), "cur_password_data"), 1); });
    }
    // Single files: a fifth input row has no row to go into.
    tree("SFiveInputRows", false, E::Oversized, [](cJSON* r) { cJSON_AddItemToArray(Rows(Data(r), "music"), Numbers(112)); });
    // Single files may not name the sibling model; complete files may.
    tree("SMachineSibling", false, E::WrongMachine,
         [](cJSON* r) { Replace(cJSON_GetObjectItem(r, "data_info"), "data_machine_type", cJSON_CreateString("VOXA216K")); });
    // Complete files: machine-preset groups and their count.
    tree("CEightGroups", true, E::Oversized, [](cJSON* r) { cJSON_AddItemToArray(Data(r), cJSON_Duplicate(cJSON_GetArrayItem(Data(r), 1), 1)); });
    // A fifth input row in a preset group is refused, whereas in the live group of a complete file
    // it is skipped.
    tree("CPresetGroupFiveInputRows", true, E::Oversized,
         [](cJSON* r) { cJSON_AddItemToArray(Rows(cJSON_GetArrayItem(Data(r), 4), "music"), Numbers(112)); });
    // Every group, down to the seventh, is checked for its arrays.
    tree("CLastGroupNoName", true, E::MissingData, [](cJSON* r) { Remove(cJSON_GetArrayItem(Data(r), 6), "group_name"); });
    // A group that is an array instead of an object is refused.
    tree("CGroupNotObject", true, E::MissingData, [](cJSON* r) { cJSON_ReplaceItemInArray(Data(r), 3, Numbers(3)); });
    // In complete files data must be an array.
    tree("CDataNotArray", true, E::MissingData, [](cJSON* r) { Replace(r, "data", cJSON_CreateObject()); });
    // An empty system object lacks every row.
    tree("CSystemObjectWithoutRows", true, E::MissingData, [](cJSON* r) { Replace(r, "system", cJSON_CreateObject()); });
    // An older array-form system longer than inputRow's 8 bytes is Oversized; five values are
    // accepted.
    tree("CLegacySystemOf9", true, E::Oversized, [](cJSON* r) { Replace(r, "system", Numbers(9)); });
    // A system that is neither object nor array is MissingData.
    tree("CSystemString", true, E::MissingData, [](cJSON* r) { Replace(r, "system", cJSON_CreateString("x")); });
    return h;
}

class HostilePresetFile : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostilePresetFile, IsRefusedAndChangesNothing)
{
    const Hostile& c = GetParam();
    ResetPresetWorld();
    // A fresh file object per case, so header values taken from an earlier case cannot carry over.
    CPresetJsonFile file;
    file.SetClock(FixedTime);

    // A good file written from other data, the program then holding different data, locked.
    auto other = FilledData(5, true);
    // The good file is made from different, locked data.
    const std::vector<std::uint8_t> good = c.complete ? file.WriteCompleteBytes(*other) : file.WriteSingleBytes(*other);
    // Raw cases transform bytes; tree cases edit the parsed tree.
    const std::vector<std::uint8_t> bad = c.bytes ? c.bytes(good) : EditedFile(good, c.edit);

    // The program state is made to differ from the file in every area, including unlocked with
    // StateLockOpened set, so any partial load would show in the snapshot.
    ByteSource(77).Fill(LiveParameterImage, ImageSize);
    ByteSource(78).Fill(PresetImages, sizeof PresetImages);
    ByteSource(79).Fill(SystemRows.modeTable, ModeTableSize);
    SystemRows.currentPreset = 2;
    CurrentPresetRowTail.fill(9);
    StateFlags[StateDataLockOn] = 0;
    StateFlags[StateLockOpened] = 1;
    const ProgramSnapshot before = ProgramSnapshot::Take();

    // The overloads without a target read into the program's globals; a zero parts mask converts
    // to false.
    const bool read = c.complete ? file.ReadCompleteBytes(bad.data(), bad.size()) : file.ReadSingleBytes(bad.data(), bad.size());
    EXPECT_FALSE(read);
    EXPECT_EQ(file.LastError(), c.error);
    // A refused file must change no image, row or lock flag at all.
    EXPECT_TRUE(ProgramSnapshot::Take() == before);
}

// Instances are named after Hostile::name.
INSTANTIATE_TEST_SUITE_P(All, HostilePresetFile, ::testing::ValuesIn(HostileFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- accepted, with the formats' own rules

class PresetFileOddities : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetPresetWorld();
        file.SetClock(FixedTime);
    }
    // Writes source, edits the tree and reads it into a copy of target.
    unsigned Read(bool complete, const PresetFileData& source, const Edit& edit, PresetFileData& target)
    {
        // Writing rewrites its input's lock record, so the file is written from a copy and source
        // stays as the caller built it.
        auto copy = std::make_unique<PresetFileData>(source);
        const auto good = complete ? file.WriteCompleteBytes(*copy) : file.WriteSingleBytes(*copy);
        const auto bytes = EditedFile(good, edit);
        return complete ? file.ReadCompleteBytes(bytes.data(), bytes.size(), target) : file.ReadSingleBytes(bytes.data(), bytes.size(), target);
    }
    CPresetJsonFile file;
};

// Rows past the twelfth are skipped in both formats, even when they are not arrays.
TEST_F(PresetFileOddities, ExtraOutputRowsAreSkippedEverywhere)
{
    for (bool complete : {false, true}) {
        auto source = FilledData(1);
        auto target = FilledData(2);
        ASSERT_NE(Read(complete, *source, [complete](cJSON* r) {
            cJSON* rows = Rows(Group(r, complete), "output");
            // A thirteenth full row of sevens, then a fourteenth item that is a string.
            cJSON_AddItemToArray(rows, Numbers(296, 7));
            cJSON_AddItemToArray(rows, cJSON_CreateString("not even a row"));
        }, *target), 0u) << complete << " " << static_cast<int>(file.LastError());
        EXPECT_TRUE(CarriedGroupEqual(target->live.data(), source->live.data()));
    }
}

TEST_F(PresetFileOddities, AFifthInputRowOfTheLiveGroupIsSkipped)
{
    auto source = FilledData(3);
    auto target = FilledData(4);
    const auto before = *target;
    // A fifth input row, full of nines, in the live group of a complete file.
    ASSERT_NE(Read(true, *source, [](cJSON* r) { cJSON_AddItemToArray(Rows(Group(r, true), "music"), Numbers(112, 9)); }, *target), 0u);
    EXPECT_TRUE(CarriedGroupEqual(target->live.data(), source->live.data()));
    EXPECT_TRUE(UncarriedGroupEqual(target->live.data(), before.live.data()));
}

// Each short array overwrites only its own leading bytes; the rest keeps the target's content.
TEST_F(PresetFileOddities, ShortArraysFillOnlyTheirFirstBytes)
{
    auto source = FilledData(5);
    auto target = FilledData(6);
    const auto before = *target;
    ASSERT_NE(Read(false, *source, [](cJSON* r) {
        // Three 'A's (65) replace the 16-byte name, leaving its other 13 bytes untouched.
        Replace(Data(r), "group_name", Numbers(3, 65));
        cJSON* rows = Rows(Data(r), "output");
        // Row 5 shrinks to ten ones, so only bytes 0..9 of that row change.
        cJSON_ReplaceItemInArray(rows, 5, Numbers(10, 1));
        while (cJSON_GetArraySize(rows) > 7) cJSON_DeleteItemFromArray(rows, 7);
        // Two threes fill levelRow[0..1] only.
        Replace(System(r, false), "system_data", Numbers(2, 3));
    }, *target), 0u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(target->live.data()), 3), "AAA");
    EXPECT_EQ(std::memcmp(target->live.data() + 3, before.live.data() + 3, 13), 0);
    EXPECT_EQ(target->live[OutputRowStart(5) + 9], 1);
    EXPECT_EQ(target->live[OutputRowStart(5) + 10], before.live[OutputRowStart(5) + 10]);
    // After truncation the file has only rows 0..6, so rows 7..11 keep their old bytes.
    EXPECT_EQ(std::memcmp(target->live.data() + OutputRowStart(7), before.live.data() + OutputRowStart(7), 5 * OutputRowSize), 0);
    EXPECT_EQ(target->tables.levelRow[1], 3);
    EXPECT_EQ(target->tables.levelRow[2], before.tables.levelRow[2]);
}

// Stored bytes are the low eight bits of the integer part, for example -1 gives 255 and 3.9 gives
// 3. 1e10 gives 255 and -1e10 gives 0, which are the low bytes of INT_MAX and INT_MIN, the values
// cJSON's valueint takes for out-of-range numbers.
TEST_F(PresetFileOddities, NumbersKeepTheLowEightBitsOfTheirIntegerValue)
{
    const struct {
        double value;
        int stored;
    } cases[] = {{0, 0}, {255, 255}, {256, 0}, {257, 1}, {-1, 255}, {-256, 0}, {3.9, 3}, {-0.5, 0}, {1e10, 255}, {-1e10, 0}};
    auto source = FilledData(7);
    for (const auto& c : cases) {
        auto target = FilledData(8);
        ASSERT_NE(Read(false, *source, [&c](cJSON* r) {
            cJSON_ReplaceItemInArray(cJSON_GetObjectItem(Data(r), "group_name"), 0, cJSON_CreateNumber(c.value));
        }, *target), 0u);
        EXPECT_EQ(target->live[0], c.stored) << c.value;
    }
}

// Only 0x20 means open; 0x21, 0x00 and 0xFF all lock.
TEST_F(PresetFileOddities, AnyMarkerButOpenMeansLocked)
{
    const struct {
        int marker;
        int lockOn;
    } cases[] = {{0x20, 0}, {0x21, 1}, {0x00, 1}, {0xFF, 1}};
    for (const auto& c : cases) {
        auto source = FilledData(9);
        // The target starts in the opposite lock state, so lockOn must come from the file.
        auto target = FilledData(10, c.lockOn == 0);
        const int row0 = OutputRowStart(0);
        ASSERT_NE(Read(false, *source, [&](cJSON* r) {
            cJSON_ReplaceItemInArray(cJSON_GetArrayItem(Rows(Data(r), "output"), 0), 288, cJSON_CreateNumber(c.marker));
        }, *target), 0u);
        EXPECT_EQ(target->lockOn, c.lockOn) << c.marker;
        // The marker byte is stored exactly as read.
        EXPECT_EQ(target->live[LockMarkerOffset], c.marker);
        EXPECT_EQ(target->live[LrLinkFlagOffset], source->live[LrLinkFlagOffset]);
        // The source is written open, so its bytes are plain in the file. A locking marker makes
        // the reader XOR them with 0x83; for example 0xFF as marker returns byte 7 as source ^
        // 0x83.
        const int expected = c.lockOn ? source->live[row0 + 7] ^ 0x83 : source->live[row0 + 7];
        EXPECT_EQ(target->live[row0 + 7], expected) << c.marker;
    }
}

TEST_F(PresetFileOddities, KeysMatchInAnyLetterCase)
{
    auto source = FilledData(11);
    auto target = FilledData(12);
    ASSERT_NE(Read(false, *source, [](cJSON* r) {
        for (cJSON* c = r->child; c; c = c->next) {
            // The replacement keys have the same lengths as the originals, so strcpy fits into the
            // existing strings.
            if (std::string(c->string) == "kld") std::strcpy(c->string, "KLD");
            if (std::string(c->string) == "fileType") std::strcpy(c->string, "FILETYPE");
        }
    }, *target), 0u) << static_cast<int>(file.LastError());
    EXPECT_TRUE(CarriedGroupEqual(target->live.data(), source->live.data()));
}

// The complete format accepts the sibling model's machine type.
TEST_F(PresetFileOddities, CompleteFilesMayNameTheSiblingModel)
{
    auto source = FilledData(13);
    auto target = FilledData(14);
    EXPECT_NE(Read(true, *source, [](cJSON* r) {
        Replace(cJSON_GetObjectItem(r, "data_info"), "data_machine_type", cJSON_CreateString("VOXA216K"));
    }, *target), 0u);
}

// An array-form system of five values fills inputRow[0..4] only; the other tables stay and only
// the InputRow bit is set.
TEST_F(PresetFileOddities, TheOlderSystemLayoutFillsTheSourceRowOnly)
{
    auto source = FilledData(15);
    auto target = FilledData(16);
    const auto before = *target;
    const unsigned parts = Read(true, *source, [](cJSON* r) {
        cJSON* legacy = cJSON_CreateArray();
        for (int v : {3, 0, 50, 51, 52}) Append(legacy, v);
        Replace(r, "system", legacy);
    }, *target);
    ASSERT_NE(parts, 0u);
    EXPECT_EQ(parts & PresetPart::AllTables, PresetPart::InputRow);
    EXPECT_EQ(target->tables.inputRow, (std::array<std::uint8_t, 8>{3, 0, 50, 51, 52, before.tables.inputRow[5],
                                                                   before.tables.inputRow[6], before.tables.inputRow[7]}));
    EXPECT_EQ(target->tables.levelRow, before.tables.levelRow);
}

// Without system_play_type the optionRow bit stays clear and optionRow keeps its content, while
// the other rows are still read.
TEST_F(PresetFileOddities, CompleteFilesMayLackThePlayTypeRow)
{
    auto source = FilledData(17);
    auto target = FilledData(18);
    const auto before = *target;
    const unsigned parts = Read(true, *source, [](cJSON* r) { Remove(System(r, true), "system_play_type"); }, *target);
    ASSERT_NE(parts, 0u);
    EXPECT_EQ(parts & PresetPart::OptionRow, 0u);
    EXPECT_EQ(target->tables.optionRow, before.tables.optionRow);
    EXPECT_EQ(target->tables.levelRow, source->tables.levelRow);
}

// Three groups set the live group and presets 1 and 2; presets 3..6 stay as they were.
TEST_F(PresetFileOddities, FewerGroupsFillOnlyThemselves)
{
    auto source = FilledData(19);
    auto target = FilledData(20);
    const auto before = *target;
    const unsigned parts = Read(true, *source, [](cJSON* r) {
        while (cJSON_GetArraySize(Data(r)) > 3) cJSON_DeleteItemFromArray(Data(r), 3);
    }, *target);
    EXPECT_EQ(parts & ~PresetPart::AllTables, PresetPart::LiveGroup | PresetPart::PresetGroup(1) | PresetPart::PresetGroup(2));
    EXPECT_TRUE(CarriedGroupEqual(target->Preset(2), source->Preset(2)));
    EXPECT_TRUE(std::equal(target->Preset(3), target->Preset(3) + ImageSize, before.Preset(3)));
}

// dataInfo[4].number becomes 1 only for JSON true; false, null, the number 1 and the text "true"
// all give 0.
TEST_F(PresetFileOddities, TheEncryptionFlagIsTrueOnlyForTrue)
{
    const struct {
        const char* name;
        cJSON* (*make)();
        int flag;
    } cases[] = {{"true", [] { return cJSON_CreateTrue(); }, 1},
                 {"false", [] { return cJSON_CreateFalse(); }, 0},
                 {"null", [] { return cJSON_CreateNull(); }, 0},
                 {"one", [] { return cJSON_CreateNumber(1); }, 0},
                 {"text", [] { return cJSON_CreateString("true"); }, 0}};
    for (const auto& c : cases) {
        auto target = FilledData(21);
        ASSERT_NE(Read(false, *FilledData(22), [&c](cJSON* r) {
            Replace(cJSON_GetObjectItem(r, "data_info"), "data_encryption_bool", c.make());
        }, *target), 0u) << c.name;
        EXPECT_EQ(file.dataInfo[4].number, c.flag) << c.name;
    }
}

// Header values are taken over from the file before any check, so a refused file leaves them.
TEST_F(PresetFileOddities, ARefusedFileStillHandsOnItsHeaderValues)
{
    auto source = FilledData(23);
    auto target = FilledData(24);
    // The unknown machine type gets the file refused, yet its header values are kept.
    EXPECT_EQ(Read(false, *source, [](cJSON* r) {
        Replace(cJSON_GetObjectItem(r, "client"), "company_name", cJSON_CreateString("Other shop"));
        Replace(cJSON_GetObjectItem(r, "data_info"), "data_machine_type", cJSON_CreateString("VOXA999"));
    }, *target), 0u);
    EXPECT_EQ(file.clientHeader[4], "Other shop");
    // The next write carries the refused file's header values, machine type included.
    JsonTree next = ParseFile(file.WriteSingleBytes(*FilledData(25)));
    EXPECT_STREQ(cJSON_GetObjectItem(cJSON_GetObjectItem(next.get(), "client"), "company_name")->valuestring, "Other shop");
    EXPECT_STREQ(cJSON_GetObjectItem(cJSON_GetObjectItem(next.get(), "data_info"), "data_machine_type")->valuestring, "VOXA999");
    // fileType is taken over as well.
    EXPECT_EQ(file.fileType, "single");
}

// ---- files that cannot be read or written

TEST_F(PresetFileOddities, MissingAndOversizedFilesAreUnreadable)
{
    const std::string dir = ::testing::TempDir();
    const ProgramSnapshot before = ProgramSnapshot::Take();
    // A missing path is Unreadable.
    EXPECT_FALSE(file.LoadSingle(dir + "/no-such-file.qpjs"));
    EXPECT_EQ(file.LastError(), PresetFileError::Unreadable);
    // A folder given as the file is refused.
    EXPECT_FALSE(file.LoadComplete(dir));  // a folder
    std::vector<std::uint8_t> bytes;
    {
        // Seeking to MaxPresetFileSize and writing one byte makes a sparse file one byte over the
        // limit.
        std::ofstream big(dir + "/big.qpja", std::ios::binary);
        big.seekp(static_cast<std::streamoff>(MaxPresetFileSize));
        big.put('x');
    }
    // ReadWholeFile refuses a file over the limit, and the load below fails the same way.
    EXPECT_FALSE(ReadWholeFile(dir + "/big.qpja", bytes));
    EXPECT_FALSE(file.LoadComplete(dir + "/big.qpja"));
    // None of the failed loads touched the program.
    EXPECT_TRUE(ProgramSnapshot::Take() == before);
}

TEST_F(PresetFileOddities, AWriteIntoNoFolderFails)
{
    // A file inside folders that do not exist is Unwritable.
    EXPECT_FALSE(file.SaveSingle(::testing::TempDir() + "/no/such/folder/a.qpjs"));
    EXPECT_EQ(file.LastError(), PresetFileError::Unwritable);
    // An empty path fails as well.
    EXPECT_FALSE(file.SaveComplete(""));
}

// A disk that fills up in the middle of a write: the write fails and the file that was there stays.
TEST_F(PresetFileOddities, AShortWriteFailsAndKeepsTheOldFile)
{
    const std::string path = ::testing::TempDir() + "/short.qpja";
    // A first good save gives the old file whose survival is checked.
    ASSERT_TRUE(file.SaveComplete(path));
    std::vector<std::uint8_t> old;
    ASSERT_TRUE(ReadWholeFile(path, old));

    // New preset bytes make the second save's content differ from the first.
    ByteSource(3).Fill(PresetImages, sizeof PresetImages);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, exceeding the size limit makes the write return an error instead of
    // ending the process.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Seven groups of twelve 296-number rows each go far past 4096 bytes, so the write is cut
    // short.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved1 = file.SaveComplete(path);
    // The limit and the signal handler are restored before any assertion could return early.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(saved1);
    std::vector<std::uint8_t> now;
    ASSERT_TRUE(ReadWholeFile(path, now));
    // The failed save leaves the earlier file byte for byte.
    EXPECT_EQ(now, old);
    std::vector<std::uint8_t> part;
    // No partly written ".~part" file remains next to it.
    EXPECT_FALSE(ReadWholeFile(path + ".~part", part));
}

}  // namespace
