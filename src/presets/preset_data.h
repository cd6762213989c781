#pragma once
// Everything a preset file carries, as one value: the live image, the six machine-preset images,
// the system tables and the lock state. The file readers parse into such a copy and the program's
// data change only once a whole file has passed every check, so a refused file leaves nothing
// behind. ProgramPresetData moves the parts a file touches between the program and a copy.
#include <array>
#include <cstdint>
#include <string>

#include "model/parameter_image.h"

constexpr int SystemTableRowSize = 8;
constexpr int ModeTableBytes = 98;

// The program's copies of the device's system items that the files carry.
struct PresetSystemTables {
    std::array<std::uint8_t, SystemTableRowSize> currentPresetRow{};  // item 52; byte 0 the current preset
    std::array<std::uint8_t, SystemTableRowSize> inputRow{};          // item 2
    std::array<std::uint8_t, SystemTableRowSize> levelRow{};          // item 5
    std::array<std::uint8_t, SystemTableRowSize> speakerRow1{};       // item 6
    std::array<std::uint8_t, SystemTableRowSize> speakerRow2{};       // item 7
    std::array<std::uint8_t, SystemTableRowSize> optionRow{};         // item 8
    std::array<std::uint8_t, ModeTableBytes> modeTable{};             // item 64

    friend bool operator==(const PresetSystemTables&, const PresetSystemTables&) = default;
};

// Which parts of a copy a read has filled (and a commit copies back).
namespace PresetPart {
constexpr unsigned CurrentPresetRow = 1u << 0;
constexpr unsigned InputRow = 1u << 1;
constexpr unsigned LevelRow = 1u << 2;
constexpr unsigned SpeakerRows = 1u << 3;
constexpr unsigned OptionRow = 1u << 4;
constexpr unsigned ModeTable = 1u << 5;
constexpr unsigned LiveGroup = 1u << 6;    // name, input rows, output rows and the lock state
constexpr unsigned PresetGroup1 = 1u << 7; // PresetGroup1 << (s - 1) for machine preset s
constexpr unsigned AllTables = CurrentPresetRow | InputRow | LevelRow | SpeakerRows | OptionRow | ModeTable;
constexpr unsigned PresetGroup(int slot) { return PresetGroup1 << (slot - 1); }
}  // namespace PresetPart

struct PresetFileData {
    std::array<std::uint8_t, ImageSize> live{};
    std::array<std::uint8_t, PresetSlotCount * ImageSize> presets{};
    PresetSystemTables tables;
    int lockOn = 0;            // StateFlags entry 30
    std::string lockPassword;  // LockPassword

    std::uint8_t* Preset(int slot) { return presets.data() + static_cast<std::size_t>(slot - 1) * ImageSize; }
    const std::uint8_t* Preset(int slot) const { return presets.data() + static_cast<std::size_t>(slot - 1) * ImageSize; }
};

// Binding of a copy to the program's own areas (LiveParameterImage, PresetImages, the system rows,
// StateFlags entry 30, LockPassword). UI thread.
namespace ProgramPresetData {
// Fills data from the program; the machine-preset images only when withPresets is set.
void Take(PresetFileData& data, bool withPresets);
// Copies the parts named in `parts` (PresetPart bits) back into the program. The live group
// covers the name, the input rows, the output rows and the lock state, never the effect and
// microphone rows.
void Put(const PresetFileData& data, unsigned parts);
// Copies the lock record (live image bytes 1736..1743) back, which a save rewrites.
void PutLockRecord(const PresetFileData& data);
}  // namespace ProgramPresetData
