#include "model/document_archives.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "model/ktv_data.h"
#include "model/model_archive.h"
#include "model/model_lock.h"
#include "model/names.h"
#include "model/parameter_image.h"
#include "model/shared_state.h"
#include "model/system_rows.h"

namespace {

// Two image bytes that the scrambling of stored files leaves plain (bytes 272 and 273 of output
// row 2); readers of existing files rely on it.
constexpr int PlainOffsetA = 2312;
constexpr int PlainOffsetB = 2313;
// All presets scramble only from here on: the lock marker (1736) stays readable in the file.
constexpr int AllPresetsScrambleFrom = 2024;
constexpr int ModeRowSize = 24;
constexpr int ModeRowCount = 4;
constexpr int ModeSelectedByte = 96;
constexpr int MapEntrySize = 8;
// The map's speaker bytes that name a channel's position: row 1 for channels 1..8, the first four
// of row 2 for channels 9..12.
constexpr int MapPositionBytes = 12;
constexpr int LastSpeakerPosition = 24;
constexpr int LastCrossoverType = 2;   // Linkwitz-Riley, Butterworth, Bessel
constexpr int LastCrossoverSlope = 8;  // 6..48 dB/oct, then off
constexpr int HighestFrequency = 20000;

using Image = std::array<std::uint8_t, ImageSize>;

// The magic as the class library writes a short string: one length byte, then the characters.
void StoreMagic(ModelArchive& archive, std::string_view magic)
{
    auto length = static_cast<std::uint8_t>(magic.size());
    std::string text(magic);
    archive.Bytes(&length, 1);
    archive.Bytes(reinterpret_cast<std::uint8_t*>(text.data()), text.size());
}

// Reads the length byte and, only when it matches, the characters.
ArchiveResult LoadMagic(ModelArchive& archive, std::string_view magic)
{
    std::uint8_t length = 0;
    archive.Bytes(&length, 1);
    if (archive.Failed()) return ArchiveResult::Truncated;
    if (length != magic.size()) return ArchiveResult::WrongMagic;
    std::string text(magic.size(), '\0');
    archive.Bytes(reinterpret_cast<std::uint8_t*>(text.data()), text.size());
    if (archive.Failed()) return ArchiveResult::Truncated;
    return text == magic ? ArchiveResult::Done : ArchiveResult::WrongMagic;
}

// After the last field: the stream must have ended there and nowhere before.
ArchiveResult LoadEnd(const ModelArchive& archive)
{
    if (archive.Failed()) return ArchiveResult::Truncated;
    return archive.AtEnd() ? ArchiveResult::Done : ArchiveResult::Oversized;
}

void Scramble(Image& image, int from)
{
    for (int i = from; i < ImageSize; ++i)
        if (i != PlainOffsetA && i != PlainOffsetB) image[static_cast<std::size_t>(i)] ^= DataLockMask;
}

// Stores the model into the live image, marks it locked or plain (a locked image also gets the
// first six characters of the password) and gives its stored form, scrambled from `from` on.
void LiveImageForStore(CKTV_Data& model, int from, Image& image)
{
    std::lock_guard hold(ModelLock());
    model.StoreToImage();
    if (StateFlags[StateDataLockOn] != 0) {
        // The password's bytes as they are, like every other writer of the lock record: one read
        // from a record written elsewhere need not be text that converts.
        std::uint8_t field[16] = {};
        const std::string password = LockPassword.Get();
        std::memcpy(field, password.data(), std::min(password.size(), sizeof field));
        LiveParameterImage[LockMarkerOffset] = LockedMarker;
        std::memcpy(LiveParameterImage + PasswordOffset, field, OutRow::PasswordSize);
        std::memcpy(image.data(), LiveParameterImage, ImageSize);
        Scramble(image, from);
    } else {
        LiveParameterImage[LockMarkerOffset] = PlainMarker;
        std::memcpy(image.data(), LiveParameterImage, ImageSize);
    }
}

// A loaded live image in plain form; answers whether it was locked.
bool UnscrambleLoaded(Image& image, int from)
{
    if (image[LockMarkerOffset] == PlainMarker) return false;
    Scramble(image, from);
    return true;
}

void TakeLiveImage(CKTV_Data& model, const Image& image, bool locked)
{
    std::memcpy(LiveParameterImage, image.data(), ImageSize);
    StateFlags[StateDataLockOn] = locked ? 1 : 0;
    model.LoadFromImage(LiveParameterImage, -1);
}

// The system bytes of all presets, in file order.
struct SystemSpan {
    std::uint8_t* row;
    int first;
    int count;
};
std::array<SystemSpan, 11> SystemSpans()
{
    SystemRowSet& s = SystemRows;
    return {{{s.inputRow, 0, 1},
             {s.levelRow, 2, 1},
             {s.levelRow, 0, 2},  // the master level as one word
             {s.levelRow, 3, 1},
             {s.optionRow, 2, 1},
             {s.inputRow, 2, 6},
             {s.optionRow, 4, 4},
             {s.levelRow, 4, 3},
             {s.speakerRow1, 0, 8},
             {s.speakerRow2, 0, 8},
             {s.optionRow, 0, 2}}};
}

void GatherSystemBytes(std::uint8_t* out)
{
    for (const SystemSpan& span : SystemSpans()) {
        std::memcpy(out, span.row + span.first, static_cast<std::size_t>(span.count));
        out += span.count;
    }
}

void ScatterSystemBytes(const std::uint8_t* in)
{
    for (const SystemSpan& span : SystemSpans()) {
        std::memcpy(span.row + span.first, in, static_cast<std::size_t>(span.count));
        in += span.count;
    }
}

struct AllPresetsContent {
    std::array<std::uint8_t, PresetSlotCount * ImageSize> presets{};
    Image live{};
    std::array<std::uint8_t, AllPresetsSystemBytes> system{};

    void Serialize(ModelArchive& archive)
    {
        archive.Bytes(presets.data(), presets.size());
        archive.Bytes(live.data(), live.size());
        archive.Bytes(system.data(), system.size());
    }
};

// One crossover record in the map file: its type and slope bytes change places.
void MapEntry(const CrossoverRecord& r, std::uint8_t* out)
{
    WriteI16(out, r.hpFreq);
    out[2] = r.hpSlope;
    out[3] = r.hpType;
    WriteI16(out + 4, r.lpFreq);
    out[6] = r.lpSlope;
    out[7] = r.lpType;
}

bool InRange(int v, int last) { return v >= 0 && v <= last; }

// A map is taken only when every position, type, slope and frequency is one the program knows.
bool MapValuesInRange(const std::uint8_t* rows, const std::array<CrossoverRecord, OutputRowCount>& table)
{
    for (int k = 0; k < MapPositionBytes; ++k)
        if (!InRange(rows[k], LastSpeakerPosition)) return false;
    for (const CrossoverRecord& r : table)
        if (!InRange(r.hpType, LastCrossoverType) || !InRange(r.lpType, LastCrossoverType) ||
            !InRange(r.hpSlope, LastCrossoverSlope) || !InRange(r.lpSlope, LastCrossoverSlope) ||
            !InRange(r.hpFreq, HighestFrequency) || !InRange(r.lpFreq, HighestFrequency))
            return false;
    return true;
}

CrossoverRecord MapRecord(const std::uint8_t* in)
{
    CrossoverRecord r;
    r.hpFreq = ReadI16(in);
    r.hpSlope = in[2];
    r.hpType = in[3];
    r.lpFreq = ReadI16(in + 4);
    r.lpSlope = in[6];
    r.lpType = in[7];
    return r;
}

}  // namespace

std::size_t ArchiveFileSize(const char* magic)
{
    const std::size_t head = 1 + std::strlen(magic);
    const std::string_view m(magic);
    if (m == ArchiveAllPresetsFile) return head + (PresetSlotCount + 1) * ImageSize + AllPresetsSystemBytes;
    if (m == ArchivePresetFile) return head + ImageSize;
    if (m == ArchiveModeFile) return head + 1 + ModeRowSize;
    if (m == ArchiveOutputMapFile) return head + 2 * SystemRowSize + OutputRowCount * MapEntrySize;
    return 0;
}

ArchiveResult SerializeAllPresets(ModelArchive& archive, CKTV_Data& model)
{
    auto content = std::make_unique<AllPresetsContent>();
    if (archive.IsStoring()) {
        StoreMagic(archive, ArchiveAllPresetsFile);
        std::memcpy(content->presets.data(), PresetImages, content->presets.size());
        LiveImageForStore(model, AllPresetsScrambleFrom, content->live);
        GatherSystemBytes(content->system.data());
        content->Serialize(archive);
        return ArchiveResult::Done;
    }
    if (const ArchiveResult r = LoadMagic(archive, ArchiveAllPresetsFile); r != ArchiveResult::Done) return r;
    content->Serialize(archive);
    if (const ArchiveResult r = LoadEnd(archive); r != ArchiveResult::Done) return r;
    const bool locked = UnscrambleLoaded(content->live, AllPresetsScrambleFrom);
    std::lock_guard hold(ModelLock());
    std::memcpy(PresetImages, content->presets.data(), content->presets.size());
    ScatterSystemBytes(content->system.data());
    TakeLiveImage(model, content->live, locked);
    return ArchiveResult::Done;
}

ArchiveResult SerializePreset(ModelArchive& archive, CKTV_Data& model)
{
    Image image{};
    if (archive.IsStoring()) {
        StoreMagic(archive, ArchivePresetFile);
        LiveImageForStore(model, 0, image);
        archive.Bytes(image.data(), image.size());
        return ArchiveResult::Done;
    }
    if (const ArchiveResult r = LoadMagic(archive, ArchivePresetFile); r != ArchiveResult::Done) {
        if (r == ArchiveResult::WrongMagic) StateFlags[StatePresetFileMatched] = 0;
        return r;
    }
    archive.Bytes(image.data(), image.size());
    if (const ArchiveResult r = LoadEnd(archive); r != ArchiveResult::Done) return r;
    const bool locked = UnscrambleLoaded(image, 0);
    std::lock_guard hold(ModelLock());
    TakeLiveImage(model, image, locked);
    return ArchiveResult::Done;
}

ArchiveResult SerializeMode(ModelArchive& archive)
{
    std::uint8_t row[ModeRowSize] = {};
    std::uint8_t m = 0;
    if (archive.IsStoring()) {
        m = SystemRows.modeTable[ModeSelectedByte];
        // The selected mode comes from the device: a number past the table has no row to store.
        if (m >= ModeRowCount) return ArchiveResult::BadModeRow;
        std::memcpy(row, SystemRows.modeTable + ModeRowSize * m, ModeRowSize);
        StoreMagic(archive, ArchiveModeFile);
        archive.Bytes(&m, 1);
        archive.Bytes(row, ModeRowSize);
        return ArchiveResult::Done;
    }
    if (const ArchiveResult r = LoadMagic(archive, ArchiveModeFile); r != ArchiveResult::Done) return r;
    archive.Bytes(&m, 1);
    archive.Bytes(row, ModeRowSize);
    if (const ArchiveResult r = LoadEnd(archive); r != ArchiveResult::Done) return r;
    if (m >= ModeRowCount) return ArchiveResult::BadModeRow;
    // The number goes where the writer takes it from, so a stored file reads back the same.
    SystemRows.modeTable[ModeSelectedByte] = m;
    std::memcpy(SystemRows.modeTable + ModeRowSize * m, row, ModeRowSize);
    return ArchiveResult::Done;
}

ArchiveResult SerializeOutputMap(ModelArchive& archive, CKTV_Data& model)
{
    std::uint8_t rows[2 * SystemRowSize] = {};
    std::uint8_t entries[OutputRowCount * MapEntrySize] = {};
    if (archive.IsStoring()) {
        std::memcpy(rows, SystemRows.speakerRow1, SystemRowSize);
        std::memcpy(rows + SystemRowSize, SystemRows.speakerRow2, SystemRowSize);
        {
            std::lock_guard hold(ModelLock());
            model.SaveCrossoverTable();
        }
        const auto& table = model.GetCrossoverTable();
        for (int j = 0; j < OutputRowCount; ++j) MapEntry(table[static_cast<std::size_t>(j)], entries + MapEntrySize * j);
        StoreMagic(archive, ArchiveOutputMapFile);
        archive.Bytes(rows, sizeof rows);
        archive.Bytes(entries, sizeof entries);
        return ArchiveResult::Done;
    }
    if (const ArchiveResult r = LoadMagic(archive, ArchiveOutputMapFile); r != ArchiveResult::Done) return r;
    archive.Bytes(rows, sizeof rows);
    archive.Bytes(entries, sizeof entries);
    if (const ArchiveResult r = LoadEnd(archive); r != ArchiveResult::Done) return r;
    std::array<CrossoverRecord, OutputRowCount> table{};
    for (int j = 0; j < OutputRowCount; ++j) table[static_cast<std::size_t>(j)] = MapRecord(entries + MapEntrySize * j);
    if (!MapValuesInRange(rows, table)) return ArchiveResult::OutOfRange;
    std::memcpy(SystemRows.speakerRow1, rows, SystemRowSize);
    std::memcpy(SystemRows.speakerRow2, rows + SystemRowSize, SystemRowSize);
    model.SetCrossoverTable(table);
    return ArchiveResult::Done;
}
