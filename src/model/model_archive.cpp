/*
 * Stores by appending bytes to its own buffer, or loads by reading them in order from readPos_.
 * Int and Real are packed byte by byte, lowest byte first, so the layout does not depend on the
 * host's byte order. Text is an Int length followed by the raw bytes. After one short read,
 * failed_ stays set and every later Take zero-fills its target, so a loader can read its whole
 * field list and test Failed() once at the end.
 */
#include "model/model_archive.h"

#include <cstring>
#include <utility>

ModelArchive::ModelArchive() = default;

// storing_ false makes this archive a loader reading from offset 0.
ModelArchive::ModelArchive(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)), storing_(false) {}

void ModelArchive::Put(const void* data, std::size_t size)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
}

bool ModelArchive::Take(void* data, std::size_t size)
{
    // readPos_ only moves after a check passes, so it never passes the size and the subtraction
    // cannot wrap; once failed, reads fail even if bytes remain.
    if (failed_ || bytes_.size() - readPos_ < size) {
        failed_ = true;
        std::memset(data, 0, size);
        return false;
    }
    std::memcpy(data, bytes_.data() + readPos_, size);
    readPos_ += size;
    return true;
}

void ModelArchive::Bytes(std::uint8_t* data, std::size_t size)
{
    if (storing_)
        Put(data, size);
    else
        Take(data, size);
}

void ModelArchive::Int(int& value)
{
    std::uint8_t b[4];
    if (storing_) {
        const auto u = static_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i)
            b[i] = static_cast<std::uint8_t>(u >> (8 * i));
        Put(b, 4);
        return;
    }
    Take(b, 4);
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<std::uint32_t>(b[i]) << (8 * i);
    // Going through uint32 keeps negative values: -1 is stored as four 0xFF bytes and loads back
    // as -1.
    value = static_cast<int>(u);
}

void ModelArchive::Real(double& value)
{
    static_assert(sizeof(double) == 8);
    std::uint8_t b[8];
    std::uint64_t u = 0;
    if (storing_) {
        // The double's bit pattern is copied into an integer and then written a byte at a time,
        // just like Int.
        std::memcpy(&u, &value, 8);
        for (int i = 0; i < 8; ++i)
            b[i] = static_cast<std::uint8_t>(u >> (8 * i));
        Put(b, 8);
        return;
    }
    Take(b, 8);
    for (int i = 0; i < 8; ++i)
        u |= static_cast<std::uint64_t>(b[i]) << (8 * i);
    std::memcpy(&value, &u, 8);
}

void ModelArchive::Text(std::string& value)
{
    // When storing, the length comes from the string; when loading, Int replaces it with the
    // stored length (0 if that read already failed).
    int size = static_cast<int>(value.size());
    Int(size);
    if (storing_) {
        Put(value.data(), value.size());
        return;
    }
    // A negative length, or one longer than the bytes left, fails the archive and empties the
    // string rather than reading past the end.
    if (size < 0 || static_cast<std::size_t>(size) > bytes_.size() - readPos_) {
        failed_ = true;
        value.clear();
        return;
    }
    value.assign(reinterpret_cast<const char*>(bytes_.data() + readPos_), static_cast<std::size_t>(size));
    readPos_ += static_cast<std::size_t>(size);
}
