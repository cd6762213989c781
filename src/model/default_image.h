#pragma once
// The content every shared data area holds from start-up until the first full read from the
// device replaces it: the live parameter image, the preset names, the copies of the system items,
// the speaker assignments and the view's selection globals.
#include <array>
#include <cstdint>

#include "model/parameter_image.h"

// The twelve output rows the live image starts with, one per output channel.
extern const std::array<std::array<std::uint8_t, OutputRowSize>, OutputRowCount> DefaultOutputRows;

// The start-up rows of system items 2 (input source), 5 (levels) and 8 (options).
inline constexpr std::array<std::uint8_t, 8> DefaultInputRow{1, 0, 60, 60, 60, 60, 60, 60};
inline constexpr std::array<std::uint8_t, 8> DefaultLevelRow{60, 0, 0, 55, 0, 0, 1, 0};
inline constexpr std::array<std::uint8_t, 8> DefaultOptionRow{0, 1, 0, 0, 6, 0, 0, 2};

// System items read at start-up: the full read (0, 52, 2, 5, 6, 7), then the version (4) last.
constexpr int StartupReadCount = 7;
inline constexpr std::array<int, StartupReadCount> StartupReadList{0, 52, 2, 5, 6, 7, 4};
constexpr int StartupFullReadCount = 6;  // the entries before the version

// Per-channel state that the loads reset; nothing reads it.
struct ChannelStateRecordData {
    int first = -1;
    std::array<int, OutputRowCount> channels{};
};
namespace ChannelStateRecord {
ChannelStateRecordData& Get();
void Reset();
}  // namespace ChannelStateRecord

// Writes the default live image (all 5000 bytes) into `live` and the six preset names into
// `presets` (PresetSlotCount images, the rest of each left as it is).
void WriteDefaultImageBytes(std::uint8_t* live, std::uint8_t* presets);

// The start-up step: the default live image, preset names, system rows, selection globals, frame
// header and speaker assignments. Runs once, before the model is loaded; start-up clears the
// link's flags with it (ResetAllLinkFlags, link/link_state.h).
void BuildDefaultImage();

// For every output channel whose assigned position is a tweeter (1, 7, 13, 16, 19): a high-pass
// below 20 Hz becomes 20 Hz (then a low-pass below 20 Hz becomes 20000 Hz) and a high-pass slope
// of 8 becomes 1, in the live image's crossover item of that channel.
void ClampTweeterCrossovers();

// The speaker positions channels 1..12 take at start-up.
extern const std::array<std::uint8_t, OutputRowCount> StartupSpeakerAssignments;
