#pragma once
#include <atomic>
#include <cstdint>
#include <string>

// The link's delay log. Counter differences divided by CounterFrequency give seconds.
extern std::atomic<std::int64_t> CounterFrequency;
// Reads the monotonic counter whose rate CounterFrequency holds.
std::int64_t ReadPerformanceCounter();
// "延时(秒)=%f " with the difference in seconds.
std::string FormatElapsedSeconds(std::int64_t counterDifference);
