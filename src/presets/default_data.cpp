#include "presets/default_data.h"

#include <cstring>
#include <memory>
#include <string>

#include "model/default_image.h"
#include "model/names.h"
#include "presets/preset_data.h"
#include "presets/preset_json_file.h"

namespace {

// The time the default data carries as its upload time.
std::tm DefaultDataTime()
{
    std::tm t{};
    t.tm_year = 2023 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 1;
    return t;
}

std::vector<std::uint8_t> BuildDefaultData()
{
    auto data = std::make_unique<PresetFileData>();
    WriteDefaultImageBytes(data->live.data(), data->presets.data());
    // Each output row carries the position its channel holds in the speaker rows below: the tiles
    // show the speaker rows, and the next edit of a channel sends its row's own byte.
    for (int c = 0; c < OutputRowCount; ++c)
        data->live[static_cast<std::size_t>(OutputRowStart(c) + OutRow::SpeakerPosition)] =
            StartupSpeakerAssignments[static_cast<std::size_t>(c)];
    for (int slot = 1; slot <= PresetSlotCount; ++slot) {
        std::uint8_t* preset = data->Preset(slot);
        std::memcpy(preset, data->live.data(), ImageSize);
        const std::string name = "PRESET" + std::to_string(slot);
        std::memset(preset + PresetNameOffset, 0, PresetNameSize);
        std::memcpy(preset + PresetNameOffset, name.data(), name.size());
    }
    PresetSystemTables& t = data->tables;
    std::memcpy(t.inputRow.data(), DefaultInputRow.data(), t.inputRow.size());
    std::memcpy(t.levelRow.data(), DefaultLevelRow.data(), t.levelRow.size());
    std::memcpy(t.optionRow.data(), DefaultOptionRow.data(), t.optionRow.size());
    for (int c = 0; c < SystemTableRowSize; ++c) {
        t.speakerRow1[static_cast<std::size_t>(c)] = StartupSpeakerAssignments[static_cast<std::size_t>(c)];
        if (c < 4) t.speakerRow2[static_cast<std::size_t>(c)] = StartupSpeakerAssignments[static_cast<std::size_t>(8 + c)];
    }
    data->lockOn = 0;
    CPresetJsonFile file;
    file.SetClock(DefaultDataTime);
    return file.WriteCompleteBytes(*data);
}

}  // namespace

const std::vector<std::uint8_t>& DefaultDataBytes()
{
    static const std::vector<std::uint8_t> bytes = BuildDefaultData();
    return bytes;
}
