#pragma once
// The two byte scramblings of the preset side.
//
// Every preset file is scrambled as a whole before it is written: each byte is XORed with the low
// eight bits of its position inside its 32 KB block. As the block size is a multiple of 256 that is
// the low eight bits of the file position, and the same call unscrambles.
//
// While the device data is locked, the live output rows travel XORed with 0x83, in frames and in
// files; the lock record of output row 0 (marker and left/right link byte) stays readable.
#include <cstddef>
#include <cstdint>

constexpr int FileScrambleBlock = 0x8000;
constexpr std::uint8_t LockScrambleByte = 0x83;
constexpr std::uint8_t LockMarkerLocked = 0x21;
constexpr std::uint8_t LockMarkerOpen = 0x20;
constexpr int LockPasswordLength = 6;
constexpr int LockPasswordFieldSize = 16;

// XORs bytes[p] with the low 8 bits of (p mod block), for p counted from `offset` (the position of
// bytes[0] in the file). Its own inverse.
void ScrambleFileBytes(std::uint8_t* bytes, std::size_t size, std::size_t offset = 0, int block = FileScrambleBlock);

// XORs `size` bytes with 0x83.
void XorLockBytes(std::uint8_t* bytes, std::size_t size);
