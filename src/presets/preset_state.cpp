/*
 * Defines the preset side's program-wide values, which start at zero and reset to zero.
 */
#include "presets/preset_state.h"

std::array<std::uint8_t, 7> CurrentPresetRowTail{};
std::atomic<int> MemoryRightClickEnabled{0};

void ResetPresetState()
{
    CurrentPresetRowTail.fill(0);
    MemoryRightClickEnabled = 0;
}
