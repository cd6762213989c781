#pragma once
// Helpers of the preset tests: a start-up world, filled data, a snapshot of everything a preset
// file may change, and access to the JSON tree inside a file.
#include <cjson/cJSON.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/system_rows.h"
#include "model/shared_state.h"
#include "model/ui_text.h"
#include "model/parameter_image.h"
#include "presets/file_scramble.h"
#include "presets/preset_data.h"
#include "presets/preset_json_file.h"
#include "presets/preset_state.h"
#include "support/model_world.h"

inline void ResetPresetWorld()
{
    ResetModelWorld();
}

// A fixed time for "data_upload_time", so that written files are byte-stable.
inline std::tm FixedTime()
{
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 7;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 3;
    return t;
}

// Reproducible bytes: a small linear generator.
struct ByteSource {
    std::uint32_t state;
    explicit ByteSource(std::uint32_t seed) : state(seed) {}
    std::uint8_t Next()
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<std::uint8_t>(state >> 24);
    }
    void Fill(std::uint8_t* p, std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i) p[i] = Next();
    }
};

// Every byte of the data different, the lock marker open unless locked is set.
inline std::unique_ptr<PresetFileData> FilledData(std::uint32_t seed, bool locked = false)
{
    auto d = std::make_unique<PresetFileData>();
    ByteSource src(seed);
    src.Fill(d->live.data(), d->live.size());
    src.Fill(d->presets.data(), d->presets.size());
    PresetSystemTables& t = d->tables;
    for (auto* row : {&t.currentPresetRow, &t.inputRow, &t.levelRow, &t.speakerRow1, &t.speakerRow2, &t.optionRow})
        src.Fill(row->data(), row->size());
    src.Fill(t.modeTable.data(), t.modeTable.size());
    d->lockOn = locked ? 1 : 0;
    d->live[LockMarkerOffset] = locked ? LockMarkerLocked : LockMarkerOpen;
    d->lockPassword = locked ? "Ab3#x9" : "";
    if (locked) std::memcpy(d->live.data() + PasswordOffset, "Ab3#x9", 6);
    return d;
}

// The bytes a group carries in a file: the name, the first 112 bytes of each input row and the
// output rows.
inline bool CarriedGroupEqual(const std::uint8_t* a, const std::uint8_t* b, std::string* where = nullptr)
{
    auto differ = [&](int at, int n, const char* what) {
        if (std::memcmp(a + at, b + at, static_cast<std::size_t>(n)) == 0) return false;
        if (where) *where = what + std::string(" at ") + std::to_string(at);
        return true;
    };
    if (differ(PresetNameOffset, PresetNameSize, "name")) return false;
    for (int i = 0; i < InputRowCount; ++i)
        if (differ(InputRowStart(i), FileInputRowBytes, "input row")) return false;
    if (differ(OutputRowOffset, OutputRowCount * OutputRowSize, "output rows")) return false;
    return true;
}

// The bytes a file does not carry: effect, microphone, input rows 112..287.
inline bool UncarriedGroupEqual(const std::uint8_t* a, const std::uint8_t* b)
{
    if (std::memcmp(a + ReservedOffset, b + ReservedOffset, InputRowOffset - ReservedOffset) != 0) return false;
    for (int i = 0; i < InputRowCount; ++i)
        if (std::memcmp(a + InputRowStart(i) + FileInputRowBytes, b + InputRowStart(i) + FileInputRowBytes,
                        InputRowSize - FileInputRowBytes) != 0)
            return false;
    return true;
}

// Everything a preset file may change in the program.
struct ProgramSnapshot {
    std::vector<std::uint8_t> live, presets, rows;
    int lockOn = 0, opened = 0;
    std::string password;

    static ProgramSnapshot Take()
    {
        ProgramSnapshot s;
        s.live.assign(LiveParameterImage, LiveParameterImage + ImageSize);
        s.presets.assign(PresetImages, PresetImages + sizeof PresetImages);
        auto add = [&s](const std::uint8_t* p, std::size_t n) { s.rows.insert(s.rows.end(), p, p + n); };
        add(SystemRows.inputRow, 8);
        add(SystemRows.levelRow, 8);
        add(SystemRows.speakerRow1, 8);
        add(SystemRows.speakerRow2, 8);
        add(SystemRows.optionRow, 8);
        add(SystemRows.modeTable, ModeTableSize);
        s.rows.push_back(SystemRows.currentPreset);
        add(CurrentPresetRowTail.data(), CurrentPresetRowTail.size());
        s.lockOn = StateFlags[StateDataLockOn];
        s.opened = StateFlags[StateLockOpened];
        s.password = LockPassword.Get();
        return s;
    }
    friend bool operator==(const ProgramSnapshot&, const ProgramSnapshot&) = default;
};

// The JSON text of a file (unscrambled) and back.
inline std::string FileText(const std::vector<std::uint8_t>& file)
{
    std::vector<std::uint8_t> bytes = file;
    ScrambleFileBytes(bytes.data(), bytes.size());
    return std::string(bytes.begin(), bytes.end());
}

inline std::vector<std::uint8_t> FileBytes(const std::string& text)
{
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    ScrambleFileBytes(bytes.data(), bytes.size());
    return bytes;
}

using JsonTree = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

inline JsonTree ParseFile(const std::vector<std::uint8_t>& file)
{
    return JsonTree(cJSON_Parse(FileText(file).c_str()), cJSON_Delete);
}

// A file whose tree went through edit() after it was written.
inline std::vector<std::uint8_t> EditedFile(const std::vector<std::uint8_t>& file, const std::function<void(cJSON*)>& edit)
{
    JsonTree tree = ParseFile(file);
    edit(tree.get());
    char* text = cJSON_Print(tree.get());
    std::vector<std::uint8_t> out = FileBytes(text);
    cJSON_free(text);
    return out;
}

// Element j of array i of an array of arrays.
inline int Element(const cJSON* rows, int i, int j)
{
    return cJSON_GetArrayItem(cJSON_GetArrayItem(rows, i), j)->valueint;
}
