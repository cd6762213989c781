#pragma once
// State the main view publishes for the other windows.
#include <atomic>

// 2 once a device passed the version check (the version dialog shows the firmware code then).
extern std::atomic<int> ModelVariant;
// The input page's source type: byte 4 of the option row, 255 given as 6.
extern std::atomic<int> InputSourceType;
