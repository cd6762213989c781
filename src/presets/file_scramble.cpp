/*
 * XORs buffers in place, either with each byte's file position modulo the block or with the lock
 * byte; a null buffer or a non-positive block changes nothing.
 */
#include "presets/file_scramble.h"

void ScrambleFileBytes(std::uint8_t* bytes, std::size_t size, std::size_t offset, int block)
{
    if (bytes == nullptr || block <= 0) return;
    const auto blockSize = static_cast<std::size_t>(block);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] ^= static_cast<std::uint8_t>(((offset + i) % blockSize) & 0xFF);
}

void XorLockBytes(std::uint8_t* bytes, std::size_t size)
{
    if (bytes == nullptr) return;
    for (std::size_t i = 0; i < size; ++i) bytes[i] ^= LockScrambleByte;
}
