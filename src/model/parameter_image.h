#pragma once
// The device's whole parameter set as one 5000-byte block, laid out as the device keeps it.
#include <cstddef>
#include <cstdint>

constexpr int ImageSize = 5000;
constexpr int ItemSize = 8;
constexpr int PresetNameOffset = 0;
constexpr int PresetNameSize = 16;
constexpr int ReservedOffset = 16;
constexpr int EffectOffset = 32;
constexpr int EffectAreaSize = 152;
constexpr int MicRowOffset = 184;
constexpr int MicRowSize = 112;
constexpr int InputRowOffset = 296;
constexpr int InputRowSize = 288;
constexpr int InputRowCount = 4;
constexpr int OutputRowOffset = 1448;
constexpr int OutputRowSize = 296;
constexpr int OutputRowCount = 12;
constexpr int PresetSlotCount = 6;
static_assert(OutputRowOffset + OutputRowCount * OutputRowSize == ImageSize);
static_assert(InputRowOffset + InputRowCount * InputRowSize == OutputRowOffset);

constexpr int InputRowStart(int r) { return InputRowOffset + InputRowSize * r; }
constexpr int OutputRowStart(int r) { return OutputRowOffset + OutputRowSize * r; }
constexpr int ItemStart(int rowStart, int item) { return rowStart + ItemSize * item; }

// The live data (what the device runs now) and the six machine presets, slot s (1..6) at
// (s - 1) * ImageSize.
extern std::uint8_t LiveParameterImage[ImageSize];
extern std::uint8_t PresetImages[PresetSlotCount * ImageSize];
