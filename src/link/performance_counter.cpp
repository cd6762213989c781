#include "link/performance_counter.h"

#include <chrono>
#include <cstdio>

// The monotonic clock counts nanoseconds.
std::atomic<std::int64_t> CounterFrequency{1000000000};

std::int64_t ReadPerformanceCounter() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string FormatElapsedSeconds(std::int64_t counterDifference) {
    const std::int64_t frequency = CounterFrequency.load();
    // A zero frequency would only come from a broken start-up; show 0 rather than divide by it.
    const double seconds =
        frequency != 0 ? static_cast<double>(counterDifference) / static_cast<double>(frequency) : 0.0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "延时(秒)=%f ", seconds);
    return buffer;
}
