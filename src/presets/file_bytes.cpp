/*
 * Reads a whole file into a vector after checking its length against a cap. Writes a whole file
 * through a companion path + ".~part", which is renamed over the target only after every byte is
 * written, flushed and closed. Each function returns false on any failure: the reader then leaves
 * the vector empty, and the writer removes the companion.
 */
#include "presets/file_bytes.h"

#include <cstdio>

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::size_t maxSize)
{
    bytes.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long length = ok ? std::ftell(file) : -1;
    // The length comes from seeking to the end. A negative ftell or a size over maxSize stops
    // here, before anything is allocated.
    ok = ok && length >= 0 && static_cast<unsigned long>(length) <= maxSize && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<std::size_t>(length));
        ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
        // A file that grew while being read is not taken half-read.
        ok = ok && std::fgetc(file) == EOF && !std::ferror(file);
    }
    std::fclose(file);
    if (!ok) bytes.clear();
    return ok;
}

bool WriteFileReplacing(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    if (path.empty() || (data == nullptr && size != 0)) return false;
    const std::string part = path + ".~part";
    std::FILE* file = std::fopen(part.c_str(), "wb");
    if (file == nullptr) return false;
    bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
    // Flush and close run even after a short write, so the handle is always released; their
    // results are only then combined with ok.
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    ok = ok && std::rename(part.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(part.c_str());
    return ok;
}
