/*
 * Edits the noise-gate bytes of the level row and the attenuation bytes of the option row,
 * clamping each value to its range, and maps sources to the entries of the second-source list.
 * Each setter's answer tells the caller which row has to be sent.
 */
#include "model/input_options.h"

#include <algorithm>
#include <cstdint>

#include "model/input_choice.h"
#include "model/system_rows.h"

namespace {

constexpr int GateByte = 3;
constexpr int GateCopyByte = 7;
constexpr int LevelByte = 5;
constexpr int AttenuationByte = 6;
constexpr int TimeByte = 7;

// The value is clamped before it is narrowed to a byte, so 150 for a 0..100 byte stores 100. The
// byte is written and a send is asked for only when it differs.
InputOptionSend StoreOption(int at, int value, int low, int high)
{
    const auto v = static_cast<std::uint8_t>(std::clamp(value, low, high));
    if (SystemRows.optionRow[at] == v) return InputOptionSend::None;
    SystemRows.optionRow[at] = v;
    return InputOptionSend::OptionRow;
}

}  // namespace

bool NoiseGateOn() { return SystemRows.levelRow[GateByte] != 0; }

InputOptionSend SetNoiseGate(bool on)
{
    SystemRows.levelRow[GateByte] = on ? NoiseGateOnValue : 0;
    return InputOptionSend::LevelRow;
}

InputOptionSend SetNoiseGateThreshold(int value)
{
    const auto v = static_cast<std::uint8_t>(std::clamp(value, 0, 80));
    if (SystemRows.levelRow[GateByte] == v) return InputOptionSend::None;
    SystemRows.levelRow[GateByte] = v;
    // Byte 7 follows byte 3, but the comparison above reads byte 3 only.
    SystemRows.levelRow[GateCopyByte] = v;
    return InputOptionSend::LevelRow;
}

// Bytes above 100 read as 100.
int Attenuation() { return std::min<int>(SystemRows.optionRow[AttenuationByte], 100); }

InputOptionSend SetAttenuation(int value) { return StoreOption(AttenuationByte, value, 0, 100); }

// The value is clamped first, so 30 shows "70%" and 150 shows "0%".
std::string AttenuationText(int value) { return std::to_string(100 - std::clamp(value, 0, 100)) + "%"; }

InputOptionSend SetOptionLevel(int value) { return StoreOption(LevelByte, value, 0, 120); }

InputOptionSend SetOptionTime(int value) { return StoreOption(TimeByte, value, 2, 30); }

std::array<int, 4> SecondSourceEntries(int source)
{
    constexpr int Off = InputChoiceOff;
    switch (source) {
    // The order is fixed per source and is not ascending, and the fourth entry is always off.
    case 0: return {2, 3, 1, Off};
    case 1: return {0, 2, 3, Off};
    case 2: return {0, 3, 1, Off};
    case 3: return {0, 2, 1, Off};
    default: return {Off, Off, Off, Off};
    }
}

int SecondSourceEntry(int source, int second)
{
    if (second == source) return 3;
    const std::array<int, 4> entries = SecondSourceEntries(source);
    for (int i = 0; i < 3; ++i)
        if (entries[static_cast<std::size_t>(i)] == second) return i;
    // Only the first three entries are searched; for example, source 1 with second source 3 finds
    // it at entry 2.
    return 3;
}
