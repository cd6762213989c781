// The two preset file formats: scrambling, layout, round trips (plain and locked) and the lock
// handling of the live output rows.
#include <gtest/gtest.h>

#include "files/file_bytes.h"
#include "presets/file_scramble.h"
#include "presets/preset_json_file.h"
#include "presets/preset_fixtures.h"

namespace {

class PresetFileFormat : public ::testing::Test {
protected:
    // Reset before each test, because the tests write straight into the program's globals
    // (LiveParameterImage, PresetImages, SystemRows, StateFlags, LockPassword), and a later test
    // would otherwise start from what an earlier one left behind.
    void SetUp() override
    {
        ResetPresetWorld();
        // A fixed clock makes the written upload-time text the same on every run, so the layout
        // test can match it exactly.
        file.SetClock(FixedTime);
    }
    // One file object per test. Its header values (clientHeader, dataInfo, fileType) live on
    // between writes and reads within that test.
    CPresetJsonFile file;
};

// With zero input the scrambled output is the pattern itself. Cases at 256 and 0x8000 show the
// pattern wraps to 0 at both boundaries, and 0x7FFF gives 0xFF.
TEST(FileScramble, EachByteTakesTheLowBitsOfItsPosition)
{
    // The buffer is 300 bytes longer than 0x8000, so positions past that boundary are checked too.
    std::vector<std::uint8_t> bytes(0x8000 + 300, 0);
    ScrambleFileBytes(bytes.data(), bytes.size());
    const struct {
        std::size_t at;
        int value;
    } cases[] = {{0, 0}, {1, 1}, {255, 255}, {256, 0}, {257, 1}, {0x7FFF, 0xFF}, {0x8000, 0}, {0x8001, 1}};
    // The position is streamed so that a failure names the byte.
    for (const auto& c : cases) EXPECT_EQ(bytes[c.at], c.value) << c.at;
    // Its own inverse, also over a part that starts inside a file.
    std::vector<std::uint8_t> text(1000);
    // The seeded source gives reproducible, non-trivial text for the inverse check.
    ByteSource(7).Fill(text.data(), text.size());
    std::vector<std::uint8_t> copy = text;
    // The third argument is where the part starts inside the file, so the pattern runs from 10 and
    // not from 0. Scrambling twice with the same start restores the text.
    ScrambleFileBytes(copy.data() + 10, 500, 10);
    ScrambleFileBytes(copy.data() + 10, 500, 10);
    EXPECT_EQ(copy, text);
    // A block of another size restarts its pattern at the block boundary.
    std::vector<std::uint8_t> small(12, 0);
    // The fourth argument is the block size. With 5, positions 0..11 give 0,1,2,3,4,0,1,2,3,4,0,1.
    ScrambleFileBytes(small.data(), small.size(), 0, 5);
    EXPECT_EQ(small, (std::vector<std::uint8_t>{0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1}));
}

// Single files are the formatted JSON text XORed byte by byte with their position's low eight
// bits. Bytes 0 and 256 therefore match the text unchanged, because both XOR with 0.
TEST_F(PresetFileFormat, SingleFileIsTheFormattedTextScrambledByPosition)
{
    auto data = FilledData(1);
    const std::vector<std::uint8_t> bytes = file.WriteSingleBytes(*data);
    // FileText reverses the scrambling, so text is the JSON the writer produced.
    const std::string text = FileText(bytes);
    // At least 300 characters are needed so that index 256 exists.
    ASSERT_GT(text.size(), 300u);
    EXPECT_EQ(bytes[0], text[0]);
    EXPECT_EQ(bytes[1], static_cast<std::uint8_t>(text[1] ^ 1));
    EXPECT_EQ(bytes[255], static_cast<std::uint8_t>(text[255] ^ 255));
    EXPECT_EQ(bytes[256], static_cast<std::uint8_t>(text[256]));
    // cJSON's formatted printer: tabs, line feeds, number arrays on one line; no terminating zero.
    EXPECT_EQ(text.rfind("{\n\t\"kld\":\t{\n\t\t\"company_brand\":\t\"KLD\",", 0), 0u) << text.substr(0, 60);
    EXPECT_NE(text.find("\"group_name\":\t["), std::string::npos);
    // No zero byte anywhere: the file ends at the closing brace rather than carrying C-string
    // termination.
    EXPECT_EQ(text.find('\0'), std::string::npos);
    EXPECT_EQ(text.back(), '}');
    EXPECT_NE(text.find("\"data_upload_time\":\t\"2024-03-07 09:05:03\""), std::string::npos);
    EXPECT_NE(text.find("\"data_encryption_bool\":\tfalse"), std::string::npos);
    // fileType is the last root key, so its value is followed directly by the closing brace.
    EXPECT_NE(text.find("\"fileType\":\t\"single\"\n}"), std::string::npos);
}

TEST_F(PresetFileFormat, SingleFileKeysAndArraySizesAreTheFormats)
{
    auto data = FilledData(2);
    JsonTree tree = ParseFile(file.WriteSingleBytes(*data));
    ASSERT_TRUE(tree);
    std::vector<std::string> rootKeys;
    // A cJSON object keeps its members as a linked list in insertion order, so walking child/next
    // records the order the writer used.
    for (cJSON* c = tree->child; c; c = c->next) rootKeys.emplace_back(c->string);
    EXPECT_EQ(rootKeys, (std::vector<std::string>{"kld", "client", "data_info", "data", "fileType"}));
    const cJSON* d = cJSON_GetObjectItem(tree.get(), "data");
    // The group name carries 16 bytes.
    EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(d, "group_name")), 16);
    const cJSON* music = cJSON_GetObjectItem(cJSON_GetObjectItem(d, "music"), "music");
    ASSERT_EQ(cJSON_GetArraySize(music), 4);
    // Four input rows of 112 numbers each.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(cJSON_GetArraySize(cJSON_GetArrayItem(music, i)), 112);
    const cJSON* output = cJSON_GetObjectItem(cJSON_GetObjectItem(d, "output"), "output");
    ASSERT_EQ(cJSON_GetArraySize(output), 12);
    // Twelve output rows of 296 numbers each.
    for (int j = 0; j < 12; ++j) EXPECT_EQ(cJSON_GetArraySize(cJSON_GetArrayItem(output, j)), 296);
    // Expected system keys in file order, each with its array length. The loop below compares them
    // position by position.
    const struct {
        const char* key;
        int size;
    } system[] = {{"cur_password_data", 8}, {"eff_group_name", 16}, {"out_led", 16},
                  {"pc_source_set", 8},     {"sound_delay_field", 50}, {"system_data", 8},
                  {"system_group_name", 16}, {"system_spk_type", 16}, {"system_play_type", 8}};
    const cJSON* sys = cJSON_GetObjectItem(d, "system");
    int k = 0;
    for (cJSON* c = sys->child; c; c = c->next, ++k) {
        // Stops before system[k] would be read past its nine entries if the file has extra keys.
        ASSERT_LT(k, 9);
        EXPECT_STREQ(c->string, system[k].key);
        EXPECT_EQ(cJSON_GetArraySize(c), system[k].size) << c->string;
    }
    // Catches a file with fewer than nine system keys.
    EXPECT_EQ(k, 9);
    // Input row i of the file is the first 112 bytes of the image's row i.
    EXPECT_EQ(Element(music, 2, 111), data->live[InputRowStart(2) + 111]);
    // Output row 11 byte 295 is the last carried output byte and sits at OutputRowStart(11) + 295
    // in the image.
    EXPECT_EQ(Element(output, 11, 295), data->live[OutputRowStart(11) + 295]);
    const cJSON* spk = cJSON_GetObjectItem(sys, "system_spk_type");
    // Entry 8 of the 16 speaker entries is the first byte of speakerRow2, so that row fills the
    // second half of the array.
    EXPECT_EQ(cJSON_GetArrayItem(spk, 8)->valueint, data->tables.speakerRow2[0]);
}

// Complete files put fileType before the data, move system to the root and make data an array of
// groups.
TEST_F(PresetFileFormat, CompleteFileHoldsTheSystemTablesAndSevenGroups)
{
    auto data = FilledData(3);
    JsonTree tree = ParseFile(file.WriteCompleteBytes(*data));
    ASSERT_TRUE(tree);
    std::vector<std::string> rootKeys;
    for (cJSON* c = tree->child; c; c = c->next) rootKeys.emplace_back(c->string);
    EXPECT_EQ(rootKeys, (std::vector<std::string>{"kld", "client", "data_info", "fileType", "system", "data"}));
    const cJSON* groups = cJSON_GetObjectItem(tree.get(), "data");
    // Group 0 is the live image; groups 1..6 are Preset(1)..Preset(6).
    ASSERT_EQ(cJSON_GetArraySize(groups), 7);
    for (int g = 0; g < 7; ++g) {
        const cJSON* group = cJSON_GetArrayItem(groups, g);
        // Groups in a complete file carry no system object of their own.
        EXPECT_EQ(cJSON_GetObjectItem(group, "system"), nullptr);
        // Chooses, for group g, the image the writer took it from.
        const std::uint8_t* image = g == 0 ? data->live.data() : data->Preset(g);
        EXPECT_EQ(cJSON_GetArrayItem(cJSON_GetObjectItem(group, "group_name"), 5)->valueint, image[5]) << g;
        const cJSON* output = cJSON_GetObjectItem(cJSON_GetObjectItem(group, "output"), "output");
        EXPECT_EQ(Element(output, 7, 100), image[OutputRowStart(7) + 100]) << g;
    }
}

// Round trips: what a file carries comes back byte for byte, what it does not carry keeps the
// reader's previous content.
struct RoundTripCase {
    // The name is also used as the test instance's name.
    const char* name;
    // True for the complete format, false for the single format.
    bool complete;
    // Fills the source with its lock on, so the lock record and the XORed rows are exercised.
    bool locked;
};

// Parameterised on RoundTripCase, with the same SetUp as the plain fixture.
class PresetRoundTrip : public PresetFileFormat, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(PresetRoundTrip, CarriedBytesComeBackExactly)
{
    const RoundTripCase& c = GetParam();
    auto source = FilledData(10, c.locked);
    // Copy taken before writing, to see exactly what the writer changes in its input.
    const auto before = *source;
    const std::vector<std::uint8_t> bytes = c.complete ? file.WriteCompleteBytes(*source) : file.WriteSingleBytes(*source);

    // The writer leaves the source as it was, but for the lock record it rewrites.
    EXPECT_TRUE(std::equal(source->live.begin(), source->live.begin() + LockMarkerOffset, before.live.begin()));
    // Everything after the 8-byte lock record (marker, link flag, six password bytes) must be
    // untouched.
    EXPECT_TRUE(std::equal(source->live.begin() + LockMarkerOffset + 8, source->live.end(),
                           before.live.begin() + LockMarkerOffset + 8));
    // The writer sets the marker to 0x21 for locked data and 0x20 for open data.
    EXPECT_EQ(source->live[LockMarkerOffset], c.locked ? 0x21 : 0x20);

    // The target has the opposite lock state, so its lockOn can only come out right from the file.
    auto target = FilledData(20, !c.locked);
    // Copy of the target, used to check that bytes the file does not carry keep their old values.
    const auto untouched = *target;
    const unsigned parts =
        c.complete ? file.ReadCompleteBytes(bytes.data(), bytes.size(), *target) : file.ReadSingleBytes(bytes.data(), bytes.size(), *target);
    // A zero parts mask means the read was refused. LastError is printed to show why.
    ASSERT_NE(parts, 0u) << static_cast<int>(file.LastError());
    std::string where;
    // CarriedGroupEqual compares only the bytes the format carries and writes the first mismatch
    // into where.
    EXPECT_TRUE(CarriedGroupEqual(target->live.data(), source->live.data(), &where)) << where;
    // Bytes outside the carried areas, such as input-row bytes past 112, keep the target's
    // previous content.
    EXPECT_TRUE(UncarriedGroupEqual(target->live.data(), untouched.live.data()));
    EXPECT_EQ(target->lockOn, c.locked ? 1 : 0);
    const PresetSystemTables& a = target->tables;
    const PresetSystemTables& b = source->tables;
    EXPECT_EQ(a.currentPresetRow, b.currentPresetRow);
    EXPECT_EQ(a.inputRow, b.inputRow);
    EXPECT_EQ(a.levelRow, b.levelRow);
    EXPECT_EQ(a.speakerRow1, b.speakerRow1);
    EXPECT_EQ(a.speakerRow2, b.speakerRow2);
    EXPECT_EQ(a.optionRow, b.optionRow);
    // sound_delay_field carries only the first 50 mode-table bytes. The rest must keep the
    // target's values.
    EXPECT_TRUE(std::equal(a.modeTable.begin(), a.modeTable.begin() + 50, b.modeTable.begin()));
    EXPECT_TRUE(std::equal(a.modeTable.begin() + 50, a.modeTable.end(), untouched.tables.modeTable.begin() + 50));
    // Complete files carry presets 1..6; single files must leave all six byte for byte.
    for (int s = 1; s <= 6; ++s) {
        if (c.complete) EXPECT_TRUE(CarriedGroupEqual(target->Preset(s), source->Preset(s), &where)) << s << where;
        else EXPECT_TRUE(std::equal(target->Preset(s), target->Preset(s) + ImageSize, untouched.Preset(s)));
    }
    // 0x3F times the PresetGroup1 bit gives six consecutive set bits starting at that bit, one for
    // each preset group a complete file carries.
    const unsigned expected = PresetPart::AllTables | PresetPart::LiveGroup |
                              (c.complete ? 0x3Fu * PresetPart::PresetGroup1 : 0u);
    EXPECT_EQ(parts, expected);
}

// Four cases, each named after its RoundTripCase::name.
INSTANTIATE_TEST_SUITE_P(All, PresetRoundTrip,
                         ::testing::Values(RoundTripCase{"SinglePlain", false, false}, RoundTripCase{"SingleLocked", false, true},
                                           RoundTripCase{"CompletePlain", true, false}, RoundTripCase{"CompleteLocked", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// For locked data the written live output rows are XORed with 0x83. The exceptions are the marker
// and the link flag, which stay plain. Name and input rows stay plain as well.
TEST_F(PresetFileFormat, LockedLiveRowsAreXoredAndTheRecordStaysReadable)
{
    auto data = FilledData(30, true);
    // A distinct link-flag value makes row 0 byte 289 checkable.
    data->live[LrLinkFlagOffset] = 1;
    // The writer replaces these bytes with the data's own lockPassword, so these placeholder bytes
    // must not show up in the file.
    std::memcpy(data->live.data() + PasswordOffset, "zzzzzz", 6);  // the writer puts the password in
    // The expectations are built from this pre-write copy.
    const auto plain = *data;
    // The same data object serves both formats. The second write sees the lock record the first
    // one rewrote, which the expectations already allow for.
    for (bool complete : {false, true}) {
        JsonTree tree = ParseFile(complete ? file.WriteCompleteBytes(*data) : file.WriteSingleBytes(*data));
        // The live group is data itself in single files and data[0] in complete files.
        const cJSON* group = complete ? cJSON_GetArrayItem(cJSON_GetObjectItem(tree.get(), "data"), 0)
                                      : cJSON_GetObjectItem(tree.get(), "data");
        const cJSON* rows = cJSON_GetObjectItem(cJSON_GetObjectItem(group, "output"), "output");
        for (int j = 0; j < 12; ++j)
            for (int b = 0; b < 296; ++b) {
                const int at = OutputRowStart(j) + b;
                // Every carried output byte is the plain image byte XOR 0x83.
                int expected = plain.live[static_cast<std::size_t>(at)] ^ 0x83;
                // Row 0 byte 288 is the marker, kept plain as 0x21, so a reader can see the lock
                // state before undoing any XOR.
                if (j == 0 && b == 288) expected = 0x21;
                if (j == 0 && b == 289) expected = 1;
                // The six password bytes, 290..295, are XORed like the row bytes around them.
                if (j == 0 && b >= 290) expected = "Ab3#x9"[b - 290] ^ 0x83;
                ASSERT_EQ(Element(rows, j, b), expected) << "row " << j << " byte " << b << (complete ? " complete" : "");
            }
        // Name and input rows plain.
        EXPECT_EQ(cJSON_GetArrayItem(cJSON_GetObjectItem(group, "group_name"), 3)->valueint, plain.live[3]);
        // Machine-preset groups are never scrambled.
        if (complete) {
            // Group 2 is Preset(2) and is compared against the image without any XOR.
            const cJSON* preset = cJSON_GetArrayItem(cJSON_GetObjectItem(tree.get(), "data"), 2);
            EXPECT_EQ(Element(cJSON_GetObjectItem(cJSON_GetObjectItem(preset, "output"), "output"), 0, 10),
                      data->Preset(2)[OutputRowStart(0) + 10]);
        }
        // The image keeps its rows; its lock record now holds the password.
        EXPECT_TRUE(std::equal(data->live.begin(), data->live.begin() + PasswordOffset, plain.live.begin()));
        // After the write the image's password field holds the data's password.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(data->live.data()) + PasswordOffset, 6), "Ab3#x9");
    }
}

// A two-character password is written as 'a','b' followed by four zero bytes, overwriting whatever
// the six-byte field held.
TEST_F(PresetFileFormat, ThePasswordFieldIsZeroFilled)
{
    auto data = FilledData(31, true);
    data->lockPassword = "ab";
    // The returned bytes are ignored; only the side effect on the image is checked.
    file.WriteSingleBytes(*data);
    const std::uint8_t expected[6] = {'a', 'b', 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(data->live.data() + PasswordOffset, expected, 6), 0);
}

// The program's own data through files on disk.
TEST_F(PresetFileFormat, ProgramDataRoundTripsThroughFilesOnDisk)
{
    // All files for this test go into the test's temporary folder.
    const std::string dir = ::testing::TempDir();
    ByteSource src(40);
    // The same seeded stream fills the live image, then the presets, then the level row, so each
    // gets different bytes.
    src.Fill(LiveParameterImage, ImageSize);
    src.Fill(PresetImages, sizeof PresetImages);
    src.Fill(SystemRows.levelRow, 8);
    SystemRows.currentPreset = 3;
    CurrentPresetRowTail = {1, 2, 3, 4, 5, 6, 7};
    // Marker 0x21 and StateDataLockOn 1 agree, so the saved files are locked.
    LiveParameterImage[LockMarkerOffset] = 0x21;
    StateFlags[StateDataLockOn] = 1;
    LockPassword.Set("Q1w2E3");
    // Snapshot of the program's globals before any save.
    const ProgramSnapshot saved = ProgramSnapshot::Take();
    ASSERT_TRUE(file.SaveSingle(dir + "/a.qpjs"));
    ASSERT_TRUE(file.SaveComplete(dir + "/a.qpja"));
    // The save-only overloads read the globals, so a second snapshot shows what saving changed.
    const ProgramSnapshot afterSave = ProgramSnapshot::Take();
    // A save changes only the live lock record.
    EXPECT_EQ(afterSave.presets, saved.presets);
    EXPECT_EQ(afterSave.rows, saved.rows);
    // The live image is unchanged up to the password field.
    EXPECT_TRUE(std::equal(afterSave.live.begin(), afterSave.live.begin() + PasswordOffset, saved.live.begin()));
    // The password field now holds LockPassword's text.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(LiveParameterImage) + PasswordOffset, 6), "Q1w2E3");

    // Taken after the save so the expectation includes the password the writer put in.
    const ProgramSnapshot expected = ProgramSnapshot::Take();
    // Reset so that every value checked after the load has to come from the file.
    ResetPresetWorld();
    ASSERT_TRUE(file.LoadComplete(dir + "/a.qpja")) << static_cast<int>(file.LastError());
    ProgramSnapshot loaded = ProgramSnapshot::Take();
    std::string where;
    EXPECT_TRUE(CarriedGroupEqual(loaded.live.data(), expected.live.data(), &where)) << where;
    for (int s = 0; s < 6; ++s)
        EXPECT_TRUE(CarriedGroupEqual(loaded.presets.data() + s * ImageSize, expected.presets.data() + s * ImageSize, &where)) << where;
    EXPECT_EQ(StateFlags[StateDataLockOn], 1);
    // currentPreset and the seven-byte tail come back from the complete file.
    EXPECT_EQ(SystemRows.currentPreset, 3);
    EXPECT_EQ(CurrentPresetRowTail, (std::array<std::uint8_t, 7>{1, 2, 3, 4, 5, 6, 7}));
    // The snapshot's rows place levelRow at offset 8, so that slice is compared.
    EXPECT_EQ(std::memcmp(SystemRows.levelRow, expected.rows.data() + 8, 8), 0);

    // Resets again so the single file proves on its own that it restores the live group and the
    // lock flag.
    ResetPresetWorld();
    ASSERT_TRUE(file.LoadSingle(dir + "/a.qpjs"));
    loaded = ProgramSnapshot::Take();
    EXPECT_TRUE(CarriedGroupEqual(loaded.live.data(), expected.live.data(), &where)) << where;
    EXPECT_EQ(StateFlags[StateDataLockOn], 1);
}

TEST_F(PresetFileFormat, AnUnlockedSaveMarksTheLiveImageOpen)
{
    // A marker that is neither 0x20 nor 0x21, with the lock off.
    LiveParameterImage[LockMarkerOffset] = 0x55;
    StateFlags[StateDataLockOn] = 0;
    // The overload without data writes the program's globals.
    const std::vector<std::uint8_t> bytes = file.WriteSingleBytes();
    // The writer rewrites the marker to 0x20 in the image as well as in the file's row 0 byte 288.
    EXPECT_EQ(LiveParameterImage[LockMarkerOffset], 0x20);
    JsonTree tree = ParseFile(bytes);
    EXPECT_EQ(Element(cJSON_GetObjectItem(cJSON_GetObjectItem(cJSON_GetObjectItem(tree.get(), "data"), "output"), "output"), 0, 288), 0x20);
}

// A file changed by hand in one field reads with that change only.
TEST_F(PresetFileFormat, AHandEditedFieldIsTheOnlyChange)
{
    auto data = FilledData(50);
    const std::vector<std::uint8_t> bytes = file.WriteSingleBytes(*data);
    // EditedFile unscrambles and parses the file, applies the edit, then prints and scrambles the
    // tree again.
    const std::vector<std::uint8_t> edited = EditedFile(bytes, [&](cJSON* root) {
        cJSON* rows = cJSON_GetObjectItem(cJSON_GetObjectItem(cJSON_GetObjectItem(root, "data"), "output"), "output");
        // Adding one modulo 256 always changes the value and keeps it in byte range.
        cJSON_ReplaceItemInArray(cJSON_GetArrayItem(rows, 3), 10, cJSON_CreateNumber((data->live[OutputRowStart(3) + 10] + 1) & 0xFF));
    });
    // Both targets start from the same seed, so any difference between them comes from the edit.
    auto a = FilledData(60);
    auto b = FilledData(60);
    ASSERT_NE(file.ReadSingleBytes(bytes.data(), bytes.size(), *a), 0u);
    ASSERT_NE(file.ReadSingleBytes(edited.data(), edited.size(), *b), 0u);
    int differences = 0;
    // Every image byte is scanned; exactly one may differ, at output row 3 byte 10.
    for (int i = 0; i < ImageSize; ++i)
        if (a->live[static_cast<std::size_t>(i)] != b->live[static_cast<std::size_t>(i)]) {
            ++differences;
            EXPECT_EQ(i, OutputRowStart(3) + 10);
        }
    EXPECT_EQ(differences, 1);
    // The system tables must match as well, proving the edit touched nothing else.
    EXPECT_EQ(a->tables, b->tables);
}

TEST_F(PresetFileFormat, HeaderValuesGoIntoEveryWrite)
{
    // clientHeader[4] is written as client.company_name.
    file.clientHeader[4] = "Workshop 7";
    // dataInfo[17].text is written as data_user_name; non-ASCII UTF-8 text must survive as a
    // string.
    file.dataInfo[17].text = "安装师";
    // dataInfo[5].number is written as data_encryption_byte.
    file.dataInfo[5].number = 12;
    JsonTree tree = ParseFile(file.WriteSingleBytes(*FilledData(70)));
    EXPECT_STREQ(cJSON_GetObjectItem(cJSON_GetObjectItem(tree.get(), "client"), "company_name")->valuestring, "Workshop 7");
    const cJSON* info = cJSON_GetObjectItem(tree.get(), "data_info");
    EXPECT_STREQ(cJSON_GetObjectItem(info, "data_user_name")->valuestring, "安装师");
    EXPECT_EQ(cJSON_GetObjectItem(info, "data_encryption_byte")->valueint, 12);
    // data_head_data and data_machine_type are not set here, so these are the file object's
    // defaults.
    EXPECT_EQ(cJSON_GetObjectItem(info, "data_head_data")->valueint, 94);
    EXPECT_STREQ(cJSON_GetObjectItem(info, "data_machine_type")->valuestring, "VOXA218K");
    int keys = 0;
    for (const cJSON* c = info->child; c; c = c->next) ++keys;
    // data_info always holds exactly 19 keys.
    EXPECT_EQ(keys, 19);
}

}  // namespace

namespace {

// Files made by hand (fixtures/make_preset_fixtures.py), so that the program's writer and reader
// cannot drift apart together: compact JSON, keys in other letter cases, short rows.
std::vector<std::uint8_t> Fixture(const char* name)
{
    std::vector<std::uint8_t> bytes;
    // The result of ReadWholeFile is not checked here; each caller asserts the bytes are not empty
    // before using them.
    ReadWholeFile(std::string(VOXA_TESTS_DIR) + "/presets/fixtures/" + name, bytes);
    return bytes;
}

// A hand-made locked single file is read into data seeded 80.
TEST_F(PresetFileFormat, AHandMadeLockedSingleFileReads)
{
    const std::vector<std::uint8_t> bytes = Fixture("locked_single.qpjs");
    ASSERT_FALSE(bytes.empty());
    auto data = FilledData(80);
    const auto before = *data;
    // A single file sets exactly the table bits and the live group.
    ASSERT_EQ(file.ReadSingleBytes(bytes.data(), bytes.size(), *data), PresetPart::AllTables | PresetPart::LiveGroup)
        << static_cast<int>(file.LastError());
    // The name field, read as a C string, stops at its first zero byte.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data->live.data())), "FIXTURE");
    // Input row 3 byte 111 is (3*31+111)%256 = 204. Byte 112 lies past the carried 112 bytes, so
    // it keeps its old value.
    EXPECT_EQ(data->live[InputRowStart(3) + 111], (3 * 31 + 111) % 256);
    EXPECT_EQ(data->live[InputRowStart(3) + 112], before.live[InputRowStart(3) + 112]);
    EXPECT_EQ(data->lockOn, 1);
    // Bytes come back with the 0x83 XOR undone, for example k = 100 gives 301 & 0xFF = 45.
    for (int k : {0, 1, 100, 287}) EXPECT_EQ(data->live[OutputRowStart(0) + k], (k * 3 + 1) & 0xFF) << k;
    // The lock record reads back plain: marker 0x21, link flag 1, and the fixture's password.
    EXPECT_EQ(data->live[LockMarkerOffset], 0x21);
    EXPECT_EQ(data->live[LrLinkFlagOffset], 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data->live.data()) + PasswordOffset, 6), "P4ss!w");
    // A short locked row: its own bytes come back plain, and the rest of the row, which the file
    // never carried, keeps what it held.
    EXPECT_EQ(data->live[OutputRowStart(5) + 19], (5 * 11 + 19) & 0xFF);
    // Bytes from 20 onward of the short row 5 keep the target's earlier content.
    for (int k : {20, 21, 200, 295})
        EXPECT_EQ(data->live[OutputRowStart(5) + k], before.live[OutputRowStart(5) + k]) << k;
    // The whole current-preset row is filled from the fixture.
    EXPECT_EQ(data->tables.currentPresetRow, (std::array<std::uint8_t, 8>{4, 0, 0, 0, 0, 0, 0, 9}));
    EXPECT_EQ(data->tables.speakerRow2, (std::array<std::uint8_t, 8>{9, 10, 11, 12, 13, 14, 15, 16}));
    // Mode-table byte 49 is 245, the last carried byte; byte 50 is untouched.
    EXPECT_EQ(data->tables.modeTable[49], (49 * 5) % 256);
    EXPECT_EQ(data->tables.modeTable[50], before.tables.modeTable[50]);
    EXPECT_EQ(data->tables.optionRow[4], 6);
}

// This fixture names the sibling model and uses the older system layout. It carries only the input
// row, the live group and preset 1.
TEST_F(PresetFileFormat, AHandMadeCompleteFileOfTheSiblingModelReads)
{
    const std::vector<std::uint8_t> bytes = Fixture("legacy_complete.qpja");
    ASSERT_FALSE(bytes.empty());
    // The target starts locked. The file's open marker must turn lockOn to 0.
    auto data = FilledData(81, true);
    const auto before = *data;
    const unsigned parts = file.ReadCompleteBytes(bytes.data(), bytes.size(), *data);
    EXPECT_EQ(parts, PresetPart::InputRow | PresetPart::LiveGroup | PresetPart::PresetGroup(1)) << static_cast<int>(file.LastError());
    // The older system array fills only the first bytes of inputRow; byte 2 onward keeps its
    // value.
    EXPECT_EQ(data->tables.inputRow[0], 3);
    EXPECT_EQ(data->tables.inputRow[1], 1);
    EXPECT_EQ(data->tables.inputRow[2], before.tables.inputRow[2]);
    EXPECT_EQ(data->lockOn, 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data->live.data())), "LIVE");
    EXPECT_EQ(data->live[OutputRowStart(0) + 287], (287 * 7) & 0xFF);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data->Preset(1))), "SLOT1");
    // Preset 1's input row 0 holds only five numbers, so byte 5 keeps its old value.
    EXPECT_EQ(data->Preset(1)[InputRowStart(0) + 4], 9);
    EXPECT_EQ(data->Preset(1)[InputRowStart(0) + 5], before.Preset(1)[InputRowStart(0) + 5]);
    EXPECT_EQ(data->Preset(1)[OutputRowStart(0) + 5], 8);
    // The file has no group for preset 2, so that image is untouched.
    EXPECT_TRUE(std::equal(data->Preset(2), data->Preset(2) + ImageSize, before.Preset(2)));
}

}  // namespace
