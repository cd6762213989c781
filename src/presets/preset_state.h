#pragma once
// Program-wide state of the preset side.
#include <array>
#include <atomic>
#include <cstdint>

// StateFlags entries of the data lock (shared_state.h holds the array).
constexpr int LockCommandFlag = 29;   // set by every lock command before its dialog; never cleared
constexpr int LockOnFlag = 30;        // the live image is locked
constexpr int LockOpenedFlag = 31;    // unlocked by password (cleared by a lock or a reset)
constexpr int LastReadSlotFlag = 37;  // preset slot of the last finished block read

// Bytes 1..7 of the current-preset row (system item 52). The device answers only byte 0, the
// current preset; the files carry all eight bytes and hand the other seven on unchanged.
extern std::array<std::uint8_t, 7> CurrentPresetRowTail;

// 1 while a machine-preset memory dialog is open: its memory buttons then report a right press.
extern std::atomic<int> MemoryRightClickEnabled;

// Puts the values above back to their start-up state (tests call it between cases).
void ResetPresetState();
