#pragma once
// Whole-file reads and writes for the preset side, with every failure reported.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Files larger than this are not preset files; the reader refuses them before reading.
constexpr std::size_t MaxPresetFileSize = 8u << 20;

// Reads the whole file into bytes. False when it cannot be opened or read, or is larger than
// maxSize; bytes is then empty.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes,
                   std::size_t maxSize = MaxPresetFileSize);

// Writes size bytes as the file's whole content, creating or replacing it. The bytes go to a
// companion file first, which replaces the file only once every byte is written and the file is
// closed: a failed write (no such folder, a full disk, a short write) returns false and leaves an
// existing file as it was.
bool WriteFileReplacing(const std::string& path, const std::uint8_t* data, std::size_t size);
