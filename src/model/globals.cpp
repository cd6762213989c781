/*
 * Defines the shared program-wide values with their start-up contents, and the helpers that go
 * with them. The monotonic counter is read in nanoseconds to match CounterFrequency, so
 * FormatElapsedSeconds turns a counter difference into seconds. Snapshot flattens the atomic
 * reply-status fields into 14 bytes. NumberToText formats integers in radix 2..36. ResetGlobals
 * puts every value here back as start-up set it.
 */
#include "model/globals.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

SharedText DeviceIpAddress{DefaultDeviceIpAddress};
std::atomic<int> DevicePort{DefaultDevicePort};

SharedText ConnectionTarget;
SharedText FirmwareFilePath;
SharedText PresetFilePathA;
SharedText PresetFilePathB;
SharedText LockPassword;
SharedText LanguageName;
SharedText UnlockInput{DefaultUnlockInput};

std::vector<std::string> DeviceListA;
std::vector<std::string> DeviceListB;

// The monotonic clock counts nanoseconds.
std::atomic<std::int64_t> CounterFrequency{1000000000};

ReplyStatusRecord ReplyStatusFlags;

HexRecordState FirmwareRecordState;

// The epoch of steady_clock is arbitrary, so only differences between two readings mean anything.
std::int64_t ReadPerformanceCounter() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A difference of 1500000000 at the nanosecond rate gives 1.5, shown as "延时(秒)=1.500000 ".
std::string FormatElapsedSeconds(std::int64_t counterDifference) {
    const std::int64_t frequency = CounterFrequency.load();
    // A zero frequency would only come from a broken start-up; show 0 rather than divide by it.
    const double seconds =
        frequency != 0 ? static_cast<double>(counterDifference) / static_cast<double>(frequency) : 0.0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "延时(秒)=%f ", seconds);
    return buffer;
}

// Each atomic is loaded on its own, so the 14 bytes need not come from one single instant. A field
// of 0x1234 lands as 0x34 in byte 10 and 0x12 in byte 11.
std::array<std::uint8_t, 14> ReplyStatusRecord::Snapshot() const {
    std::array<std::uint8_t, 14> out{};
    for (std::size_t i = 0; i < Bytes.size(); ++i) out[i] = Bytes[i].load();
    const std::uint16_t field = AssemblerField.load();
    const std::uint16_t counter = SerialCounter.load();
    out[10] = static_cast<std::uint8_t>(field & 0xFF);
    out[11] = static_cast<std::uint8_t>(field >> 8);
    out[12] = static_cast<std::uint8_t>(counter & 0xFF);
    out[13] = static_cast<std::uint8_t>(counter >> 8);
    return out;
}

void ClearReplyStatus() {
    for (auto& b : ReplyStatusFlags.Bytes) b.store(0);
    ReplyStatusFlags.AssemblerField.store(0);
    ReplyStatusFlags.SerialCounter.store(0);
}

// Assigning a default-built state sets all six record fields back to zero.
void ResetHexRecordState() { FirmwareRecordState = HexRecordState{}; }

// Digits are produced least significant first, the sign is appended, and the text is then
// reversed. So (-5,10) gives "-5", (255,16) gives "FF" padded to "00FF", and (-1,16) gives
// "FFFFFFFF".
std::string NumberToText(int value, int radix) {
    if (radix < 2 || radix > 36) return {};
    static constexpr char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const bool negative = radix == 10 && value < 0;
    // Radix 10 keeps the sign; every other radix writes the 32-bit pattern unsigned.
    unsigned int rest = negative ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
    std::string text;
    do {
        text.push_back(digits[rest % static_cast<unsigned>(radix)]);
        rest /= static_cast<unsigned>(radix);
    } while (rest != 0);
    if (radix == 16 && text.size() < 4) text.append(4 - text.size(), '0');
    if (negative) text.push_back('-');
    std::reverse(text.begin(), text.end());
    return text;
}

// Each SharedText assignment takes that text's own lock.
void ResetGlobals() {
    DeviceIpAddress = DefaultDeviceIpAddress;
    DevicePort.store(DefaultDevicePort);
    ConnectionTarget = "";
    FirmwareFilePath = "";
    PresetFilePathA = "";
    PresetFilePathB = "";
    LockPassword = "";
    LanguageName = "";
    UnlockInput = DefaultUnlockInput;
    DeviceListA.clear();
    DeviceListB.clear();
    CounterFrequency.store(1000000000);
    ClearReplyStatus();
    ResetHexRecordState();
}
