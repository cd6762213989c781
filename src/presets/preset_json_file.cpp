/*
 * Turns a PresetFileData into the scrambled JSON text of a single-preset or complete preset file,
 * and back again. Writing builds a cJSON tree from the headers, the group objects (name, input
 * rows, output rows) and the system tables, then prints it and scrambles the bytes with blockSize.
 * Reading unscrambles and parses the text, checks the headers, machine and file type, stores
 * arrays into the copy, and returns the PresetPart bits it filled, or 0 with lastError_ set on
 * refusal. The parameterless Write and Read overloads take a copy from the program, and a read
 * puts back only the returned parts. Save and Load add the file transfer and record a FileProblem
 * for the user.
 */
#include "presets/preset_json_file.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <cerrno>
#include <array>
#include <cstring>
#include <memory>

#include "files/file_bytes.h"
#include "presets/file_scramble.h"

namespace {

using JsonPtr = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

// Room for the largest array a file carries (an output row).
constexpr int LargestArray = OutputRowSize;

// The printed size of a complete file is about 130 KB; the printer starts with this much.
constexpr int PrintReserve = 160 * 1024;

// written and field differ only for the mode table: a file carries FileModeTableBytes of it, while
// a read may store up to ModeTableBytes.
struct SystemArray {
    const char* key;
    int written;  // elements written
    int field;    // elements a read may store
};
constexpr SystemArray CurPasswordData{"cur_password_data", SystemTableRowSize, SystemTableRowSize};
constexpr SystemArray PcSourceSet{"pc_source_set", SystemTableRowSize, SystemTableRowSize};
constexpr SystemArray SoundDelayField{"sound_delay_field", FileModeTableBytes, ModeTableBytes};
constexpr SystemArray SystemData{"system_data", SystemTableRowSize, SystemTableRowSize};
// Both speaker rows travel as one array of 16 elements, the first row followed by the second.
constexpr SystemArray SystemSpkType{"system_spk_type", 2 * SystemTableRowSize, 2 * SystemTableRowSize};
constexpr SystemArray SystemPlayType{"system_play_type", SystemTableRowSize, SystemTableRowSize};

cJSON* ByteArray(const std::uint8_t* bytes, int count)
{
    // count must not exceed LargestArray, the size of this stack buffer.
    int values[LargestArray];
    for (int i = 0; i < count; ++i) values[i] = bytes[i];
    return cJSON_CreateIntArray(values, count);
}

// Always exactly 16 values, taken from this object's own fixed arrays rather than from the data.
cJSON* IntArray(const std::array<int, 16>& values) { return cJSON_CreateIntArray(values.data(), 16); }

// ---- reading

// Stores the elements of `array` into field[0..n): an array longer than its field, or one holding
// anything but numbers, is refused. A number is stored as the low 8 bits of its integer value.
// `stored` (when given) receives how many bytes the array carried.
PresetFileError StoreArray(const cJSON* array, std::uint8_t* field, int n, int* stored = nullptr)
{
    // A missing key gives a null array here and so MissingData.
    if (!cJSON_IsArray(array)) return PresetFileError::MissingData;
    int j = 0;
    for (const cJSON* e = array->child; e != nullptr; e = e->next, ++j) {
        // The length check comes only when a further element exists, so an oversized array has
        // already overwritten the first n bytes before it is refused; callers work on a copy, so
        // nothing reaches the program.
        if (j >= n) return PresetFileError::Oversized;
        if (!cJSON_IsNumber(e)) return PresetFileError::BadElement;
        // Keeping the low byte turns 300 into 44 and -1 into 255.
        field[j] = static_cast<std::uint8_t>(e->valueint & 0xFF);
        // stored counts only elements actually written, so an empty array leaves *stored as the
        // caller set it (0 in a zeroed RowBytesCarried).
        if (stored != nullptr) *stored = j + 1;
    }
    return PresetFileError::None;
}

// How many bytes of each output row a file carried: a short row or a missing one leaves the
// rest of the image as it was, and that rest was never scrambled.
using RowBytesCarried = std::array<int, OutputRowCount>;

// Rows of `rowSize` bytes, row i at image + first + i * rowSize. More than `rowCount` rows are
// skipped when skipExtra is set and refused otherwise. `carried` (when given) receives each row's
// byte count.
PresetFileError StoreRows(const cJSON* rows, std::uint8_t* image, int first, int rowSize, int rowCount, bool skipExtra,
                          int* carried = nullptr)
{
    if (!cJSON_IsArray(rows)) return PresetFileError::MissingData;
    int i = 0;
    for (const cJSON* row = rows->child; row != nullptr; row = row->next, ++i) {
        // On a surplus row, skipping ends the loop with None without looking at the later rows;
        // the rows before it are already stored.
        if (i >= rowCount) return skipExtra ? PresetFileError::None : PresetFileError::Oversized;
        const PresetFileError e =
            StoreArray(row, image + first + i * rowSize, rowSize, carried != nullptr ? carried + i : nullptr);
        if (e != PresetFileError::None) return e;
    }
    return PresetFileError::None;
}

// "key" -> "key" of a group: the object holding the rows array of the same name.
const cJSON* NestedRows(const cJSON* group, const char* key)
{
    // cJSON_GetObjectItem on a null object gives null, so a missing outer object reaches StoreRows
    // as null and becomes MissingData.
    return cJSON_GetObjectItem(cJSON_GetObjectItem(group, key), key);
}

// The name and rows of a group into `image`. Extra input rows are skipped in the live group of a
// complete file and refused elsewhere; extra output rows are always skipped.
PresetFileError StoreGroup(const cJSON* group, std::uint8_t* image, bool skipExtraInputs,
                           RowBytesCarried* carried = nullptr)
{
    if (!cJSON_IsObject(group)) return PresetFileError::MissingData;
    // Each later step runs only while no error has been found, so the first error is the one
    // returned and later parts stay untouched.
    PresetFileError e = StoreArray(cJSON_GetObjectItem(group, "group_name"), image + PresetNameOffset, PresetNameSize);
    if (e == PresetFileError::None)
        e = StoreRows(NestedRows(group, "music"), image, InputRowOffset, InputRowSize, InputRowCount, skipExtraInputs);
    if (e == PresetFileError::None)
        e = StoreRows(NestedRows(group, "output"), image, OutputRowOffset, OutputRowSize, OutputRowCount, true,
                      carried != nullptr ? carried->data() : nullptr);
    return e;
}

// The reader's side of the lock: a marker other than "open" means the rows came XORed; only the
// bytes the file carried did.
void ApplyLockTest(PresetFileData& data, const RowBytesCarried& carried)
{
    std::uint8_t* live = data.live.data();
    // With the open marker the rows came plain, and the carried counts go unused.
    if (live[LockMarkerOffset] == LockMarkerOpen) {
        data.lockOn = 0;
        return;
    }
    data.lockOn = 1;
    // The marker and link byte are saved before the XOR and put back after it, so wherever they
    // lie they keep the values the file gave.
    const std::uint8_t marker = live[LockMarkerOffset];
    const std::uint8_t link = live[LrLinkFlagOffset];
    for (int j = 0; j < OutputRowCount; ++j)
        XorLockBytes(live + OutputRowStart(j), static_cast<std::size_t>(carried[static_cast<std::size_t>(j)]));
    live[LockMarkerOffset] = marker;
    live[LrLinkFlagOffset] = link;
}

PresetFileError StoreSystemArray(const cJSON* system, const SystemArray& a, std::uint8_t* field)
{
    return StoreArray(cJSON_GetObjectItem(system, a.key), field, a.field);
}

// The six stored tables of a "system" object; "system_play_type" may be absent when optional.
PresetFileError StoreSystemObject(const cJSON* system, PresetSystemTables& t, bool playTypeOptional, unsigned& parts)
{
    // A scratch buffer seeded with the current speaker rows lets a short array change only its
    // leading bytes; the rows are copied back only when every array in the table has stored.
    std::uint8_t spk[2 * SystemTableRowSize];
    std::memcpy(spk, t.speakerRow1.data(), SystemTableRowSize);
    std::memcpy(spk + SystemTableRowSize, t.speakerRow2.data(), SystemTableRowSize);
    const struct {
        const SystemArray& array;
        std::uint8_t* field;
        unsigned part;
    } stores[] = {
        {CurPasswordData, t.currentPresetRow.data(), PresetPart::CurrentPresetRow},
        {PcSourceSet, t.inputRow.data(), PresetPart::InputRow},
        {SoundDelayField, t.modeTable.data(), PresetPart::ModeTable},
        {SystemData, t.levelRow.data(), PresetPart::LevelRow},
        {SystemSpkType, spk, PresetPart::SpeakerRows},
    };
    // Arrays are taken in this fixed order and stop at the first error; a part bit is set only for
    // an array that stored.
    for (const auto& s : stores) {
        const PresetFileError e = StoreSystemArray(system, s.array, s.field);
        if (e != PresetFileError::None) return e;
        parts |= s.part;
    }
    std::memcpy(t.speakerRow1.data(), spk, SystemTableRowSize);
    std::memcpy(t.speakerRow2.data(), spk + SystemTableRowSize, SystemTableRowSize);
    // When playTypeOptional is set and the key is absent, OptionRow stays out of parts and the
    // program keeps its own row; a key that is present must still be a valid array.
    if (!playTypeOptional || cJSON_GetObjectItem(system, SystemPlayType.key) != nullptr) {
        const PresetFileError e = StoreSystemArray(system, SystemPlayType, t.optionRow.data());
        if (e != PresetFileError::None) return e;
        parts |= PresetPart::OptionRow;
    }
    return PresetFileError::None;
}

std::tm LocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's struct instead of a shared static one.
    localtime_r(&now, &local);
    return local;
}

}  // namespace

// The headers start from the defaults; clock_ is called at every build to stamp the upload time.
CPresetJsonFile::CPresetJsonFile()
    : kldHeader(DefaultKldHeader()), clientHeader(DefaultClientHeader()), dataInfo(DefaultDataInfo()), clock_(LocalNow)
{
}

// Returning 0 lets a parse record the error and report an empty part set in one statement; the
// bool callers compare the result with 0 to get false.
unsigned CPresetJsonFile::Refuse(PresetFileError error)
{
    lastError_ = error;
    return 0;
}

// ---- building

void CPresetJsonFile::AddHeaders(cJSON* root)
{
    AddCompanyHeader(root, "kld", kldHeader);
    AddCompanyHeader(root, "client", clientHeader);
    // The stamp is written into the held dataInfo, so it stays there until the next read or build.
    dataInfo[InfoUploadTime].text = FormatUploadTime(clock_());
    AddDataInfo(root, dataInfo);
}

void CPresetJsonFile::AddSystem(cJSON* parent, const PresetFileData& data)
{
    const PresetSystemTables& t = data.tables;
    // The effect-group, LED and system-group arrays come from this object's fields, not from data,
    // and no read stores them back.
    cJSON* system = cJSON_AddObjectToObject(parent, "system");
    std::uint8_t spk[2 * SystemTableRowSize];
    std::memcpy(spk, t.speakerRow1.data(), SystemTableRowSize);
    std::memcpy(spk + SystemTableRowSize, t.speakerRow2.data(), SystemTableRowSize);
    cJSON_AddItemToObject(system, CurPasswordData.key, ByteArray(t.currentPresetRow.data(), CurPasswordData.written));
    cJSON_AddItemToObject(system, "eff_group_name", IntArray(effGroupName));
    cJSON_AddItemToObject(system, "out_led", IntArray(outLed));
    cJSON_AddItemToObject(system, PcSourceSet.key, ByteArray(t.inputRow.data(), PcSourceSet.written));
    cJSON_AddItemToObject(system, SoundDelayField.key, ByteArray(t.modeTable.data(), SoundDelayField.written));
    cJSON_AddItemToObject(system, SystemData.key, ByteArray(t.levelRow.data(), SystemData.written));
    cJSON_AddItemToObject(system, "system_group_name", IntArray(systemGroupName));
    cJSON_AddItemToObject(system, SystemSpkType.key, ByteArray(spk, SystemSpkType.written));
    cJSON_AddItemToObject(system, SystemPlayType.key, ByteArray(t.optionRow.data(), SystemPlayType.written));
}

// The name and rows of `image` into group. With lockedLive (the live group) the output rows get
// the lock handling: the marker "open" when the data is not locked; otherwise the password goes
// into the lock record and the rows are written XORed with 0x83, the marker and the link byte
// plain, and the image's rows are put back.
void CPresetJsonFile::AddGroupMembers(cJSON* group, const std::uint8_t* image, PresetFileData* lockedLive)
{
    cJSON_AddItemToObject(group, "group_name", ByteArray(image + PresetNameOffset, PresetNameSize));
    cJSON* music = cJSON_CreateArray();
    // Input rows are written with FileInputRowBytes elements each; output rows below are written
    // with the full OutputRowSize.
    for (int i = 0; i < InputRowCount; ++i) cJSON_AddItemToArray(music, ByteArray(image + InputRowStart(i), FileInputRowBytes));
    cJSON_AddItemToObject(cJSON_AddObjectToObject(group, "music"), "music", music);

    std::uint8_t* live = lockedLive != nullptr ? lockedLive->live.data() : nullptr;
    const bool locked = lockedLive != nullptr && lockedLive->lockOn != 0;
    std::uint8_t link = 0;
    // The open marker is written into the caller's live image itself, so an unlocked save leaves
    // LockMarkerOpen in the copy.
    if (lockedLive != nullptr && !locked) live[LockMarkerOffset] = LockMarkerOpen;
    // The XOR runs in place on the copy's live image, and for the live group image points at that
    // same buffer, so the output rows printed below are the XORed bytes.
    if (locked) {
        std::uint8_t field[LockPasswordFieldSize] = {};
        const std::string& password = lockedLive->lockPassword;
        // The password is cut or zero-padded to the field, and only LockPasswordLength bytes of it
        // reach the image.
        std::memcpy(field, password.data(), std::min<std::size_t>(password.size(), sizeof field));
        std::memcpy(live + PasswordOffset, field, LockPasswordLength);
        // The link byte is saved before the XOR and rewritten after it, and the marker is set
        // after it, so both stay plain in the printed rows.
        link = live[LrLinkFlagOffset];
        XorLockBytes(live + OutputRowOffset, OutputRowCount * OutputRowSize);
        live[LockMarkerOffset] = LockMarkerLocked;
        live[LrLinkFlagOffset] = link;
    }
    cJSON* output = cJSON_CreateArray();
    for (int j = 0; j < OutputRowCount; ++j) cJSON_AddItemToArray(output, ByteArray(image + OutputRowStart(j), OutputRowSize));
    cJSON_AddItemToObject(cJSON_AddObjectToObject(group, "output"), "output", output);
    if (locked) {
        // Applying the same XOR again undoes the first pass, for example 0x12 ^ 0x83 = 0x91 and
        // 0x91 ^ 0x83 = 0x12; the marker and link are rewritten just as after the first pass.
        XorLockBytes(live + OutputRowOffset, OutputRowCount * OutputRowSize);
        live[LockMarkerOffset] = LockMarkerLocked;
        live[LrLinkFlagOffset] = link;
    }
}

void CPresetJsonFile::BuildSingle(cJSON* root, PresetFileData& data)
{
    AddHeaders(root);
    // In a single file the group members and the system object share one "data" object, which is
    // the layout ParseLiveObject reads back.
    cJSON* dataObject = cJSON_AddObjectToObject(root, "data");
    AddGroupMembers(dataObject, data.live.data(), &data);
    AddSystem(dataObject, data);
    cJSON_AddStringToObject(root, "fileType", SinglePresetFileType);
}

void CPresetJsonFile::AddGroup(cJSON* dataArray, int group, PresetFileData& data)
{
    // An out-of-range group adds nothing, leaving the array shorter.
    if (group < 0 || group >= FileGroupCount) return;
    cJSON* object = cJSON_CreateObject();
    // Only group 0, the live image, gets the lock handling; the machine presets are written plain.
    if (group == 0) AddGroupMembers(object, data.live.data(), &data);
    else AddGroupMembers(object, data.Preset(group), nullptr);
    cJSON_AddItemToArray(dataArray, object);
}

void CPresetJsonFile::BuildComplete(cJSON* root, PresetFileData& data)
{
    AddHeaders(root);
    // A complete file puts "system" at the root and "data" as an array of FileGroupCount groups:
    // group 0 is the live image and group s is machine preset s.
    cJSON_AddStringToObject(root, "fileType", CompletePresetFileType);
    AddSystem(root, data);
    cJSON* groups = cJSON_AddArrayToObject(root, "data");
    for (int i = 0; i < FileGroupCount; ++i) AddGroup(groups, i, data);
}

void CPresetJsonFile::BuildLiveGroupArray(cJSON* parentArray, PresetFileData& data)
{
    // An array whose members carry names: cJSON keeps the names but prints the array without them.
    cJSON* group = cJSON_CreateArray();
    AddGroupMembers(group, data.live.data(), &data);
    cJSON_AddItemToArray(parentArray, group);
}

std::vector<std::uint8_t> CPresetJsonFile::Print(cJSON* root)
{
    std::vector<std::uint8_t> bytes;
    // The print starts with PrintReserve bytes and asks for formatted output; a null result leaves
    // bytes empty, which Save reports as out of memory.
    char* text = cJSON_PrintBuffered(root, PrintReserve, 1);
    if (text == nullptr) return bytes;
    // The copy stops before the terminating zero, so the file carries no trailing zero byte.
    bytes.assign(text, text + std::strlen(text));
    cJSON_free(text);
    // The whole text is scrambled in place from offset 0 with the held blockSize; Unscramble makes
    // the same call with the same arguments before it parses.
    ScrambleFileBytes(bytes.data(), bytes.size(), 0, blockSize);
    return bytes;
}

std::vector<std::uint8_t> CPresetJsonFile::WriteSingleBytes(PresetFileData& data)
{
    JsonPtr root(cJSON_CreateObject(), cJSON_Delete);
    BuildSingle(root.get(), data);
    return Print(root.get());
}

std::vector<std::uint8_t> CPresetJsonFile::WriteCompleteBytes(PresetFileData& data)
{
    JsonPtr root(cJSON_CreateObject(), cJSON_Delete);
    BuildComplete(root.get(), data);
    return Print(root.get());
}

// ---- parsing

bool CPresetJsonFile::TakeHeaders(const cJSON* root)
{
    // Each header that reads is kept in this object even when the file is refused later.
    if (!ReadCompanyHeader(cJSON_GetObjectItem(root, "kld"), kldHeader)) return Refuse(PresetFileError::BadHeader) != 0;
    if (!ReadCompanyHeader(cJSON_GetObjectItem(root, "client"), clientHeader))
        return Refuse(PresetFileError::BadHeader) != 0;
    if (!ReadDataInfo(cJSON_GetObjectItem(root, "data_info"), dataInfo)) return Refuse(PresetFileError::BadHeader) != 0;
    const cJSON* type = cJSON_GetObjectItem(root, "fileType");
    if (!cJSON_IsString(type) || type->valuestring == nullptr) return Refuse(PresetFileError::NoFileType) != 0;
    fileType = type->valuestring;
    // The brand is checked only after all three headers and the file type were taken over, so a
    // file with another brand still changes them.
    if (clientHeader[CompanyBrandKey] != brandCode) return Refuse(PresetFileError::WrongBrand) != 0;
    return true;
}

unsigned CPresetJsonFile::ParseSingle(const cJSON* root, PresetFileData& data)
{
    lastError_ = PresetFileError::None;
    if (!TakeHeaders(root)) return 0;
    // A single file must name this model exactly, while ParseComplete also accepts
    // SiblingModelName.
    if (dataInfo[InfoMachineType].text != JsonModelName) return Refuse(PresetFileError::WrongMachine);
    if (fileType != SinglePresetFileType) return Refuse(PresetFileError::WrongFileType);
    return ParseLiveObject(cJSON_GetObjectItem(root, "data"), data);
}

unsigned CPresetJsonFile::ParseGroup(const cJSON* dataArray, int group, PresetFileData& data)
{
    // ParseComplete never passes an out-of-range group, because it checks the count against
    // FileGroupCount first.
    if (group < 0 || group >= FileGroupCount) return Refuse(PresetFileError::Oversized);
    const cJSON* object = cJSON_GetArrayItem(dataArray, group);
    std::uint8_t* image = group == 0 ? data.live.data() : data.Preset(group);
    // carried starts at zero, so rows the file lacks count as carrying no bytes.
    RowBytesCarried carried{};
    // group == 0 lets extra input rows pass only in the live group.
    const PresetFileError e = StoreGroup(object, image, group == 0, &carried);
    if (e != PresetFileError::None) return Refuse(e);
    // Machine presets skip the lock test; group 3, for example, returns PresetGroup1 << 2, which
    // is bit 9.
    if (group != 0) return PresetPart::PresetGroup(group);
    ApplyLockTest(data, carried);
    return PresetPart::LiveGroup;
}

unsigned CPresetJsonFile::ParseComplete(const cJSON* root, PresetFileData& data)
{
    lastError_ = PresetFileError::None;
    if (!TakeHeaders(root)) return 0;
    const std::string& machine = dataInfo[InfoMachineType].text;
    if (machine != JsonModelName && machine != SiblingModelName) return Refuse(PresetFileError::WrongMachine);
    if (fileType != CompletePresetFileType) return Refuse(PresetFileError::WrongFileType);

    unsigned parts = 0;
    const cJSON* system = cJSON_GetObjectItem(root, "system");
    // An object counts as the current layout only when it has "cur_password_data"; an object
    // without that key falls through to MissingData.
    if (cJSON_IsObject(system) && cJSON_GetObjectItem(system, CurPasswordData.key) != nullptr) {
        const PresetFileError e = StoreSystemObject(system, data.tables, true, parts);
        if (e != PresetFileError::None) return Refuse(e);
    } else if (cJSON_IsArray(system)) {
        // The older layout: the source row alone.
        const PresetFileError e = StoreArray(system, data.tables.inputRow.data(), SystemTableRowSize);
        if (e != PresetFileError::None) return Refuse(e);
        parts |= PresetPart::InputRow;
    } else {
        return Refuse(PresetFileError::MissingData);
    }

    const cJSON* groups = cJSON_GetObjectItem(root, "data");
    if (!cJSON_IsArray(groups)) return Refuse(PresetFileError::MissingData);
    // Fewer groups than FileGroupCount are accepted; the missing groups keep the values the copy
    // held.
    const int count = cJSON_GetArraySize(groups);
    if (count > FileGroupCount) return Refuse(PresetFileError::Oversized);
    for (int i = 0; i < count; ++i) {
        const unsigned group = ParseGroup(groups, i, data);
        // Every group's part bit is non-zero, so 0 can only mean a refusal, and lastError_ is
        // already set.
        if (group == 0) return 0;
        parts |= group;
    }
    // A complete file in the object layout with the play-type key and two groups returns AllTables
    // | LiveGroup | PresetGroup(1).
    return parts;
}

// Member n is read as a live group carrying its own system object; no headers are read or checked
// here.
unsigned CPresetJsonFile::ParseLiveGroupWithSystem(const cJSON* array, int n, PresetFileData& data)
{
    lastError_ = PresetFileError::None;
    return ParseLiveObject(cJSON_GetArrayItem(array, n), data);
}

unsigned CPresetJsonFile::ParseLiveObject(const cJSON* object, PresetFileData& data)
{
    RowBytesCarried carried{};
    // false: extra input rows are refused in a single file's group.
    PresetFileError e = StoreGroup(object, data.live.data(), false, &carried);
    if (e != PresetFileError::None) return Refuse(e);
    const cJSON* system = cJSON_GetObjectItem(object, "system");
    if (!cJSON_IsObject(system)) return Refuse(PresetFileError::MissingData);
    unsigned parts = PresetPart::LiveGroup;
    // Here "system_play_type" is required.
    e = StoreSystemObject(system, data.tables, false, parts);
    if (e != PresetFileError::None) return Refuse(e);
    ApplyLockTest(data, carried);
    return parts;
}

cJSON* CPresetJsonFile::Unscramble(const std::uint8_t* bytes, std::size_t size)
{
    // size + 1 zeroed bytes keep the text terminated for cJSON_Parse even when the file holds no
    // zero byte.
    std::vector<char> text(size + 1, '\0');
    if (size != 0) std::memcpy(text.data(), bytes, size);
    ScrambleFileBytes(reinterpret_cast<std::uint8_t*>(text.data()), size, 0, blockSize);
    // Parsed as the text up to its first zero byte.
    cJSON* root = cJSON_Parse(text.data());
    // Only NotJson is set here; the callers then return 0 without parsing.
    if (root == nullptr) lastError_ = PresetFileError::NotJson;
    return root;
}

unsigned CPresetJsonFile::ReadSingleBytes(const std::uint8_t* bytes, std::size_t size, PresetFileData& data)
{
    JsonPtr root(Unscramble(bytes, size), cJSON_Delete);
    return root ? ParseSingle(root.get(), data) : 0;
}

unsigned CPresetJsonFile::ReadCompleteBytes(const std::uint8_t* bytes, std::size_t size, PresetFileData& data)
{
    JsonPtr root(Unscramble(bytes, size), cJSON_Delete);
    return root ? ParseComplete(root.get(), data) : 0;
}

// ---- the program's data

std::vector<std::uint8_t> CPresetJsonFile::WriteSingleBytes()
{
    // Take fills the copy from the program first; the lock handling during the build may change
    // the copy's lock record, which PutLockRecord then copies back.
    auto data = std::make_unique<PresetFileData>();
    ProgramPresetData::Take(*data, false);
    std::vector<std::uint8_t> bytes = WriteSingleBytes(*data);
    // The lock record is copied back even when printing failed and bytes is empty.
    ProgramPresetData::PutLockRecord(*data);
    return bytes;
}

std::vector<std::uint8_t> CPresetJsonFile::WriteCompleteBytes()
{
    auto data = std::make_unique<PresetFileData>();
    // withPresets: a complete file needs all machine-preset images.
    ProgramPresetData::Take(*data, true);
    std::vector<std::uint8_t> bytes = WriteCompleteBytes(*data);
    ProgramPresetData::PutLockRecord(*data);
    return bytes;
}

bool CPresetJsonFile::ReadSingleBytes(const std::uint8_t* bytes, std::size_t size)
{
    auto data = std::make_unique<PresetFileData>();
    // The copy starts as the program's data, so parts a file lacks still hold the program's values
    // when Put copies them back.
    ProgramPresetData::Take(*data, false);
    const unsigned parts = ReadSingleBytes(bytes, size, *data);
    // Put copies only the returned parts; a refused read returns 0 and leaves the program
    // unchanged, though the headers held here may already have changed.
    if (parts != 0) ProgramPresetData::Put(*data, parts);
    return parts != 0;
}

bool CPresetJsonFile::ReadCompleteBytes(const std::uint8_t* bytes, std::size_t size)
{
    auto data = std::make_unique<PresetFileData>();
    ProgramPresetData::Take(*data, true);
    const unsigned parts = ReadCompleteBytes(bytes, size, *data);
    if (parts != 0) ProgramPresetData::Put(*data, parts);
    return parts != 0;
}

namespace {

// What a read that took the file's bytes found wrong in them, as the user is told it.
FileProblemKind ContentProblem(PresetFileError error)
{
    // Brand, machine and file-type errors get their own message; every other parse error, NotJson
    // included, is shown as not a preset file.
    switch (error) {
    case PresetFileError::WrongBrand: return FileProblemKind::OtherBrand;
    case PresetFileError::WrongMachine: return FileProblemKind::OtherMachine;
    case PresetFileError::WrongFileType: return FileProblemKind::OtherPresetKind;
    default: return FileProblemKind::NotPresetFile;
    }
}

}  // namespace

bool CPresetJsonFile::Save(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    // problem_ is cleared first so that a successful save leaves no earlier problem behind.
    problem_ = {};
    // The printer gives nothing only where it ran out of memory.
    if (bytes.empty()) Fail(problem_, FileProblemKind::CannotWrite, path, ENOMEM);
    if (bytes.empty() || !WriteFileReplacing(path, bytes.data(), bytes.size(), problem_))
        return Refuse(PresetFileError::Unwritable) != 0;
    return true;
}

bool CPresetJsonFile::Load(const std::string& path, bool complete)
{
    problem_ = {};
    std::vector<std::uint8_t> bytes;
    // MaxPresetFileSize bounds the read; on failure problem_ carries the reason ReadWholeFile
    // gives.
    if (!ReadWholeFile(path, bytes, MaxPresetFileSize, problem_)) return Refuse(PresetFileError::Unreadable) != 0;
    const bool read = complete ? ReadCompleteBytes(bytes.data(), bytes.size()) : ReadSingleBytes(bytes.data(), bytes.size());
    // The content problem replaces problem_ with the path and a zero error number, since no system
    // call failed.
    if (!read) problem_ = {ContentProblem(lastError_), path, 0};
    return read;
}

bool CPresetJsonFile::SaveSingle(const std::string& path) { return Save(path, WriteSingleBytes()); }

bool CPresetJsonFile::SaveComplete(const std::string& path) { return Save(path, WriteCompleteBytes()); }

bool CPresetJsonFile::LoadSingle(const std::string& path) { return Load(path, false); }

bool CPresetJsonFile::LoadComplete(const std::string& path) { return Load(path, true); }
