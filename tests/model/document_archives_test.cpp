// The document's archive formats: exact layouts, round trips of plain and locked images, and
// damaged files (truncated, oversized, another format, a mode row past the table) that must leave
// every image, system row, flag and the model as they were.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/document_archives.h"
#include "model/model_archive.h"
#include "support/model_world.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Routine = std::function<ArchiveResult(ModelArchive&)>;

// Everything a load may change, so a refused load can be shown to have changed nothing.
struct World {
    // Raw bytes of the live image, the preset slots, the system rows, the serialized model and the
    // crossover table, compared with == in Differences.
    Bytes live, presets, rows, model, table;
    // A copy of the data-lock state flag taken at snapshot time.
    int locked = 0;

};

// The names of the parts that differ ("" when none), for readable failures.
std::string Differences(const World& a, const World& b)
{
    // The names are joined with a leading space each, so an empty result means the two worlds
    // match.
    std::string out;
    if (a.live != b.live) out += " live-image";
    if (a.presets != b.presets) out += " preset-images";
    if (a.rows != b.rows) out += " system-rows";
    if (a.model != b.model) out += " model";
    if (a.table != b.table) out += " crossover-table";
    if (a.locked != b.locked) out += " lock-flag";
    return out;
}

// Each test starts from a reset world in which output 5 holds a known crossover record, both in
// the live image and in the model's table.
class Archives : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetModelWorld();
        // Output 5 crosses over at 80 Hz (type 1, slope 3) and 5000 Hz (type 2, slope 4).
        CrossoverRecord x;
        x.hpFreq = 80, x.hpType = 1, x.hpSlope = 3, x.lpFreq = 5000, x.lpType = 2, x.lpSlope = 4;
        x.Write(LiveParameterImage + OutputRowStart(5) + OutRow::Crossover);
        // Loads the image into the model so that its crossover table picks up the record written
        // just above; the output-map test relies on it.
        model.LoadFromImage(LiveParameterImage, 0);
    }

    // Each routine serves both ways: given an empty archive it writes, and given one built from
    // bytes it reads, as Store and Load show.
    Routine Preset() { return [this](ModelArchive& a) { return SerializePreset(a, model); }; }
    Routine AllPresets() { return [this](ModelArchive& a) { return SerializeAllPresets(a, model); }; }
    Routine OutputMap() { return [this](ModelArchive& a) { return SerializeOutputMap(a, model); }; }
    // The mode format takes no model, so this routine can be static.
    static Routine Mode() { return [](ModelArchive& a) { return SerializeMode(a); }; }

    static Bytes Store(const Routine& routine)
    {
        ModelArchive archive;
        // A failed store is reported here, but its bytes are still returned so the test goes on.
        EXPECT_EQ(routine(archive), ArchiveResult::Done);
        return archive.Bytes();
    }
    static ArchiveResult Load(const Routine& routine, const Bytes& bytes)
    {
        ModelArchive archive(bytes);
        return routine(archive);
    }

    World Snapshot()
    {
        World w;
        w.live.assign(LiveParameterImage, LiveParameterImage + ImageSize);
        w.presets.assign(PresetImages, PresetImages + sizeof PresetImages);
        // The system rows are read as raw struct bytes, up to the currentPreset member, and the
        // option row is then appended again on its own.
        const auto* rows = reinterpret_cast<const std::uint8_t*>(&SystemRows);
        w.rows.assign(rows, rows + offsetof(SystemRowSet, currentPreset));
        w.rows.insert(w.rows.end(), SystemRows.optionRow, SystemRows.optionRow + SystemRowSize);
        ModelArchive archive;
        model.Serialize(archive);
        w.model = archive.Bytes();
        // Each crossover record is flattened with its own Write into 8 bytes, so two tables
        // compare as byte strings.
        for (const CrossoverRecord& r : model.GetCrossoverTable()) {
            std::uint8_t b[8];
            r.Write(b);
            w.table.insert(w.table.end(), b, b + 8);
        }
        w.locked = StateFlags[StateDataLockOn];
        return w;
    }

    // A world unlike the one the files were stored from.
    void ChangeEverything()
    {
        // Fills the slots with a pattern no stored file uses, so a load that skips the presets
        // would show up as a difference.
        for (std::size_t i = 0; i < sizeof PresetImages; ++i) PresetImages[i] = static_cast<std::uint8_t>(i * 13 + 5);
        for (std::uint8_t* row : {SystemRows.inputRow, SystemRows.levelRow, SystemRows.optionRow,
                                  SystemRows.speakerRow1, SystemRows.speakerRow2})
            for (int k = 0; k < SystemRowSize; ++k) row[k] = static_cast<std::uint8_t>(0xC0 + k);
        for (int k = 0; k < ModeTableSize; ++k) SystemRows.modeTable[k] = static_cast<std::uint8_t>(0x60 + k);
        model.GetOutput(3)->SetGain(111);
        model.StoreToImage();
        // Empties the crossover table, so only a load that writes it can bring the records back.
        model.SetCrossoverTable({});
        // Turns the lock on, so a plain load must be seen to clear it.
        StateFlags[StateDataLockOn] = 1;
    }

    CKTV_Data model;
};

TEST_F(Archives, ALockedPresetFileRoundTripsByteForByteWithTwoBytesPlain)
{
    model.GetOutput(3)->SetGain(432);
    StateFlags[StateDataLockOn] = 1;
    LockPassword.Set("123456");
    // The password and lock flag are set before the store, which writes both into the live image.
    const Bytes file = Store(Preset());
    ASSERT_EQ(file.size(), ArchiveFileSize(ArchivePresetFile));
    ASSERT_EQ(file.size(), 17u + ImageSize);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 17), std::string("\x10TUNER00_File_2.0"));

    // Storing a locked image marks it and puts the password in, in the live image itself.
    const Bytes stored(LiveParameterImage, LiveParameterImage + ImageSize);
    EXPECT_EQ(stored[LockMarkerOffset], 0x21);
    EXPECT_EQ(std::string(stored.begin() + PasswordOffset, stored.begin() + PasswordOffset + 6), "123456");
    for (int i = 0; i < ImageSize; ++i) {
        // Apart from these two offsets, every image byte in the file is the stored byte XOR 0x83.
        const bool plain = i == 2312 || i == 2313;
        ASSERT_EQ(file[17 + static_cast<std::size_t>(i)], plain ? stored[i] : stored[i] ^ 0x83) << "offset " << i;
    }
    // The marker travels altered like the rest of the image, so the file never shows the plain
    // 0x20.
    EXPECT_NE(file[17 + LockMarkerOffset], 0x20);

    ChangeEverything();
    // The lock flag is cleared first, so the 1 seen after the load must come from the file.
    StateFlags[StateDataLockOn] = 0;
    ASSERT_EQ(Load(Preset(), file), ArchiveResult::Done);
    EXPECT_EQ(Bytes(LiveParameterImage, LiveParameterImage + ImageSize), stored);
    EXPECT_EQ(StateFlags[StateDataLockOn], 1);
    EXPECT_EQ(model.GetOutput(3)->GetGain(), 432);
}

// A password taken from a lock record written elsewhere is six bytes, not text: stored as they are.
TEST_F(Archives, ALockedStoreKeepsThePasswordsSixBytes)
{
    // The explicit length keeps the embedded NUL; built from a plain literal, the string would
    // stop before the 'c'.
    const std::string password(" a\xB0\0c ", 6);
    StateFlags[StateDataLockOn] = 1;
    LockPassword.Set(password);
    Store(Preset());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(LiveParameterImage) + PasswordOffset, 6), password);
}

TEST_F(Archives, APlainPresetFileIsTheImageAsItIs)
{
    model.GetOutput(3)->SetGain(250);
    const Bytes file = Store(Preset());
    // A store with the lock off leaves the marker at 0x20, and the file is then the image byte for
    // byte after the 17-byte head.
    EXPECT_EQ(LiveParameterImage[LockMarkerOffset], 0x20);
    EXPECT_TRUE(std::equal(file.begin() + 17, file.end(), LiveParameterImage));
    ChangeEverything();
    ASSERT_EQ(Load(Preset(), file), ArchiveResult::Done);
    EXPECT_EQ(StateFlags[StateDataLockOn], 0);
    EXPECT_EQ(model.GetOutput(3)->GetGain(), 250);
}

TEST_F(Archives, AllPresetsKeepTheHeadOfALockedImagePlainAndReadTheSystemBytesInTheOrderWritten)
{
    for (int s = 0; s < PresetSlotCount; ++s)
        for (int i = 0; i < ImageSize; ++i) PresetImages[s * ImageSize + i] = static_cast<std::uint8_t>(i + 31 * s);
    const struct { std::uint8_t* row; int base; } rows[] = {{SystemRows.inputRow, 0x10}, {SystemRows.levelRow, 0x20},
        {SystemRows.optionRow, 0x30}, {SystemRows.speakerRow1, 0x40}, {SystemRows.speakerRow2, 0x50}};
    for (const auto& r : rows)
        for (int k = 0; k < SystemRowSize; ++k) r.row[k] = static_cast<std::uint8_t>(r.base + k);
    StateFlags[StateDataLockOn] = 1;
    LockPassword.Set("654321");

    const Bytes file = Store(AllPresets());
    ASSERT_EQ(file.size(), ArchiveFileSize(ArchiveAllPresetsFile));
    // The size is a 20-byte head, six preset slots, the live image and then 37 system bytes.
    ASSERT_EQ(file.size(), 20u + 7 * ImageSize + 37);
    const Bytes stored(LiveParameterImage, LiveParameterImage + ImageSize);
    // The live image starts after the six preset slots, which are copied in the clear.
    const std::size_t live = 20 + 6 * ImageSize;
    EXPECT_TRUE(std::equal(file.begin() + 20, file.begin() + live, PresetImages));
    EXPECT_EQ(file[live + LockMarkerOffset], 0x21) << "the marker is in the plain head";
    for (int i = 0; i < ImageSize; ++i) {
        // In this format the first 2024 image bytes stay plain as well, so unlike the single
        // preset file the marker 0x21 can be read directly.
        const bool plain = i < 2024 || i == 2312 || i == 2313;
        ASSERT_EQ(file[live + static_cast<std::size_t>(i)], plain ? stored[i] : stored[i] ^ 0x83) << "offset " << i;
    }
    // Source, master level byte 2, master word, level byte 3, stereo, the source levels, option
    // bytes 4..7, level bytes 4..6, both speaker rows, option bytes 0..1.
    const Bytes system = {0x10, 0x22, 0x20, 0x21, 0x23, 0x32, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
                          0x34, 0x35, 0x36, 0x37, 0x24, 0x25, 0x26, 0x40, 0x41, 0x42, 0x43, 0x44,
                          0x45, 0x46, 0x47, 0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x30, 0x31};
    EXPECT_EQ(Bytes(file.end() - 37, file.end()), system);

    // What the load must bring back: the model as the stored image loads it (output 0's name
    // field now holds the lock record).
    model.LoadFromImage(LiveParameterImage, -1);
    const World before = Snapshot();
    ChangeEverything();
    StateFlags[StateDataLockOn] = 0;
    ASSERT_EQ(Load(AllPresets(), file), ArchiveResult::Done);
    World after = Snapshot();
    // The bytes the format does not carry keep the changed world's values.
    EXPECT_EQ(SystemRows.inputRow[1], 0xC1);
    EXPECT_EQ(SystemRows.levelRow[7], 0xC7);
    EXPECT_EQ(SystemRows.optionRow[3], 0xC3);
    // Puts back the values the first fill gave these three bytes, so the comparison below leaves
    // out what the format does not carry.
    SystemRows.inputRow[1] = 0x11, SystemRows.levelRow[7] = 0x27, SystemRows.optionRow[3] = 0x33;
    // The mode table is zeroed for the same reason, so the after world can match the before world.
    for (int k = 0; k < ModeTableSize; ++k) SystemRows.modeTable[k] = 0;
    after = Snapshot();
    after.table = before.table;  // the crossover table is not part of this format
    EXPECT_EQ(Differences(after, before), "");
}

TEST_F(Archives, TheOutputMapSwapsTypeAndSlopeAndAppliesNothingToTheChannels)
{
    for (int k = 0; k < SystemRowSize; ++k) SystemRows.speakerRow1[k] = static_cast<std::uint8_t>(k + 1);
    for (int k = 0; k < SystemRowSize; ++k) SystemRows.speakerRow2[k] = static_cast<std::uint8_t>(k + 9);
    // Speaker row 1 holds 1..8 and row 2 holds 9..16, so the 16 map bytes after the 12-byte head
    // read 1 to 16 in order.
    const Bytes file = Store(OutputMap());
    ASSERT_EQ(file.size(), ArchiveFileSize(ArchiveOutputMapFile));
    ASSERT_EQ(file.size(), 12u + 16 + 96);
    EXPECT_EQ(Bytes(file.begin() + 12, file.begin() + 28),
              Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    // 80 Hz, slope 3, type 1; 5000 Hz (0x1388), slope 4, type 2.
    EXPECT_EQ(Bytes(file.begin() + 28 + 5 * 8, file.begin() + 28 + 6 * 8), Bytes({80, 0, 3, 1, 0x88, 0x13, 4, 2}));

    // Copied before the load, so the test can check that only the one edited byte moved in the
    // table.
    const std::array<CrossoverRecord, OutputRowCount> table = model.GetCrossoverTable();
    // A file with another record for channel 5: the table takes it, the channel does not.
    Bytes other = file;
    // Sets the low byte of channel 5's high-pass frequency, so the file now asks for 100 Hz in
    // place of 80.
    other[28 + 5 * 8] = 100;
    ChangeEverything();
    CrossoverRecord channel;
    // Reads the channel's own crossover before the load, to show afterwards that the load left it
    // alone.
    model.GetOutput(5)->GetCrossover(channel);
    ASSERT_EQ(Load(OutputMap(), other), ArchiveResult::Done);
    EXPECT_EQ(model.GetCrossoverTable()[5].hpFreq, 100);
    EXPECT_EQ(model.GetCrossoverTable()[5].hpSlope, table[5].hpSlope);
    EXPECT_EQ(model.GetCrossoverTable()[5].lpType, table[5].lpType);
    EXPECT_EQ(model.GetCrossoverTable()[4].lpFreq, table[4].lpFreq);
    CrossoverRecord after;
    model.GetOutput(5)->GetCrossover(after);
    EXPECT_EQ(after.hpFreq, channel.hpFreq);
    // The speaker rows do come from the file: 16 replaces the 0xC7 that ChangeEverything left
    // there.
    EXPECT_EQ(SystemRows.speakerRow2[7], 16);
}

TEST_F(Archives, AModeFileLoadsOnlyARowTheTableHasAndKeepsTheNumberWhereTheWriterReadsIt)
{
    for (int k = 0; k < ModeTableSize; ++k) SystemRows.modeTable[k] = static_cast<std::uint8_t>(k);
    // Byte 96, just past four rows of 24, holds the selected row number.
    SystemRows.modeTable[96] = 2;
    const Bytes file = Store(Mode());
    ASSERT_EQ(file.size(), ArchiveFileSize(ArchiveModeFile));
    ASSERT_EQ(file.size(), 10u + 1 + 24);
    EXPECT_EQ(file[10], 2);
    EXPECT_EQ(file[11], 48) << "row 2 begins at byte 48";

    const struct { std::uint8_t row; ArchiveResult result; } cases[] = {
        {0, ArchiveResult::Done}, {3, ArchiveResult::Done}, {4, ArchiveResult::BadModeRow},
        {255, ArchiveResult::BadModeRow}};
    for (const auto& c : cases) {
        // Fills the table with 0xEE before each case, so every byte the load writes stands out.
        for (int k = 0; k < ModeTableSize; ++k) SystemRows.modeTable[k] = 0xEE;
        Bytes f = file;
        f[10] = c.row;
        EXPECT_EQ(Load(Mode(), f), c.result) << int(c.row);
        for (int k = 0; k < ModeTableSize; ++k) {
            std::uint8_t expected = 0xEE;
            if (c.result == ArchiveResult::Done && k == 96) expected = c.row;
            // A good load copies the file's 24 bytes, which are row 2's values 48..71, into the
            // row named by the file. For row 3, bytes 72..95 become 48..71, and byte 96 becomes 3.
            if (c.result == ArchiveResult::Done && k / 24 == c.row && k < 96) expected = static_cast<std::uint8_t>(48 + k % 24);
            ASSERT_EQ(SystemRows.modeTable[k], expected) << "row " << int(c.row) << " byte " << k;
        }
    }

    // A selected mode past the table (from the device) has no row to store: nothing is written.
    SystemRows.modeTable[96] = 7;
    ModelArchive archive;
    // With row 7 selected there is no row to read, so the store returns BadModeRow and leaves the
    // archive empty.
    EXPECT_EQ(SerializeMode(archive), ArchiveResult::BadModeRow);
    EXPECT_TRUE(archive.Bytes().empty());
}

TEST_F(Archives, ADamagedFileChangesNothing)
{
    SystemRows.modeTable[96] = 1;
    StateFlags[StateDataLockOn] = 1;
    LockPassword.Set("111111");
    const struct { const char* name; Routine routine; Bytes file; } formats[] = {
        {"preset", Preset(), Store(Preset())},
        {"all presets", AllPresets(), Store(AllPresets())},
        {"mode", Mode(), Store(Mode())},
        {"output map", OutputMap(), Store(OutputMap())},
    };
    for (const auto& f : formats) {
        // The first byte gives the length of the magic that follows, so the head is that length
        // plus one. For the preset file that is 16 + 1 = 17.
        const std::size_t head = f.file[0] + 1u;
        struct Damage { const char* what; Bytes bytes; ArchiveResult result; };
        std::vector<Damage> damages = {
            {"empty", {}, ArchiveResult::Truncated},
            {"magic cut", Bytes(f.file.begin(), f.file.begin() + 3), ArchiveResult::Truncated},
            {"only the magic", Bytes(f.file.begin(), f.file.begin() + static_cast<long>(head)), ArchiveResult::Truncated},
            {"one byte short", Bytes(f.file.begin(), f.file.end() - 1), ArchiveResult::Truncated},
            {"one byte more", f.file, ArchiveResult::Oversized},
            {"last magic character", f.file, ArchiveResult::WrongMagic},
            {"magic length", f.file, ArchiveResult::WrongMagic},
        };
        // The copied files are damaged in place: one extra byte, the last magic character flipped,
        // and the length byte raised by one.
        damages[4].bytes.push_back(0);
        damages[5].bytes[head - 1] ^= 0x01;
        damages[6].bytes[0] += 1;
        for (const Damage& d : damages) {
            ChangeEverything();
            // Set before each load, so the clearing that only a preset file of another kind causes
            // can be seen.
            StateFlags[StatePresetFileMatched] = 1;
            const World before = Snapshot();
            // The mode table is also compared on its own, next to the Snapshot comparison.
            const Bytes modes(SystemRows.modeTable, SystemRows.modeTable + ModeTableSize);
            EXPECT_EQ(Load(f.routine, d.bytes), d.result) << f.name << ": " << d.what;
            EXPECT_EQ(Differences(Snapshot(), before), "") << f.name << ": " << d.what;
            EXPECT_EQ(Bytes(SystemRows.modeTable, SystemRows.modeTable + ModeTableSize), modes) << f.name << ": " << d.what;
            // Only a preset file of another kind clears the match flag.
            const bool cleared = std::string(f.name) == "preset" && d.result == ArchiveResult::WrongMagic;
            EXPECT_EQ(StateFlags[StatePresetFileMatched], cleared ? 0 : 1) << f.name << ": " << d.what;
        }
    }
}

TEST_F(Archives, AnOutputMapWithAValueTheProgramDoesNotKnowChangesNothing)
{
    const Bytes file = Store(OutputMap());
    constexpr std::size_t rows = 12, entries = rows + 16;
    // Gives the offset of a byte in a channel's 8-byte record, past the 12-byte head and the 16
    // map bytes. For example, entry(4, 0) = 28 + 32 = 60.
    const auto entry = [](int channel, int byte) { return entries + 8u * static_cast<unsigned>(channel) + static_cast<unsigned>(byte); };
    const struct { const char* what; std::size_t at; std::vector<std::uint8_t> bytes; ArchiveResult result; } cases[] = {
        {"position 24 of channel 1", rows, {24}, ArchiveResult::Done},
        {"position 25 of channel 1", rows, {25}, ArchiveResult::OutOfRange},
        {"position 255 of channel 12", rows + 8 + 3, {255}, ArchiveResult::OutOfRange},
        // The last four bytes of the second row name no channel.
        {"spare byte of row 2", rows + 8 + 4, {200}, ArchiveResult::Done},
        {"high-pass type 3", entry(0, 3), {3}, ArchiveResult::OutOfRange},
        {"low-pass slope 8 (off)", entry(11, 6), {8}, ArchiveResult::Done},
        {"low-pass slope 9", entry(11, 6), {9}, ArchiveResult::OutOfRange},
        {"high-pass 20000 Hz", entry(4, 0), {0x20, 0x4E}, ArchiveResult::Done},
        {"high-pass 20001 Hz", entry(4, 0), {0x21, 0x4E}, ArchiveResult::OutOfRange},
        {"low-pass negative", entry(7, 4), {0xFF, 0xFF}, ArchiveResult::OutOfRange},
    };
    for (const auto& c : cases) {
        Bytes damaged = file;
        std::copy(c.bytes.begin(), c.bytes.end(), damaged.begin() + static_cast<long>(c.at));
        ChangeEverything();
        const World before = Snapshot();
        EXPECT_EQ(Load(OutputMap(), damaged), c.result) << c.what;
        // A refused load must change nothing. Accepted cases are checked only for their result.
        if (c.result != ArchiveResult::Done) {
            EXPECT_EQ(Differences(Snapshot(), before), "") << c.what;
        }
    }
}

TEST_F(Archives, AFileOfAnotherFormatIsRefusedByItsMagic)
{
    const Bytes map = Store(OutputMap());
    const Bytes preset = Store(Preset());
    // Every loader reads the magic first, so a whole file of another format is turned away with
    // WrongMagic.
    EXPECT_EQ(Load(Preset(), map), ArchiveResult::WrongMagic);
    EXPECT_EQ(Load(AllPresets(), preset), ArchiveResult::WrongMagic);
    EXPECT_EQ(Load(Mode(), preset), ArchiveResult::WrongMagic);
    EXPECT_EQ(Load(OutputMap(), preset), ArchiveResult::WrongMagic);
}

}  // namespace
