#pragma once
#include <array>
#include <atomic>
#include <cstdint>

// The reply assembly's status record (14 bytes): byte 0 set by the serial receiver, byte 1 set to
// 1 when a whole reply frame was assembled, byte 5 set to 1 when a reply failed its check, a
// 16-bit field at byte 10 set by the assembler and a 16-bit counter at byte 12 (serial receiver).
// Written by the worker and the UI thread; every field is atomic.
struct ReplyStatusRecord {
    std::array<std::atomic<std::uint8_t>, 10> Bytes{};
    std::atomic<std::uint16_t> AssemblerField{0};  // bytes 10..11
    std::atomic<std::uint16_t> SerialCounter{0};   // bytes 12..13
    // The 14 bytes as the record lays them out (little-endian 16-bit fields).
    std::array<std::uint8_t, 14> Snapshot() const;
};
extern ReplyStatusRecord ReplyStatusFlags;
void ClearReplyStatus();
