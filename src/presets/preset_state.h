#pragma once
// Program-wide state of the preset side.
#include <array>
#include <atomic>
#include <cstdint>

// Bytes 1..7 of the current-preset row (system item 52). The device answers only byte 0, the
// current preset; the files carry all eight bytes and hand the other seven on unchanged.
extern std::array<std::uint8_t, 7> CurrentPresetRowTail;

// 1 while a machine-preset memory dialog is open: its memory buttons then report a right press.
extern std::atomic<int> MemoryRightClickEnabled;

// Puts the values above back to their start-up state (tests call it between cases).
void ResetPresetState();
