#pragma once
// A byte-stream archive for the model's Serialize operations: one object both stores and loads,
// so a class writes its field list once. Values are little-endian; a load past the end yields
// zeros and sets Failed() instead of reading outside the buffer.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ModelArchive {
public:
    // A storing archive that appends to its own buffer.
    ModelArchive();
    // A loading archive over a copy of the given bytes.
    explicit ModelArchive(std::vector<std::uint8_t> bytes);

    bool IsStoring() const { return storing_; }
    bool Failed() const { return failed_; }
    // For a loader that finds the stream does not fit the object it loads into.
    void Fail() { failed_ = true; }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

    // Store the value, or replace it with the next value loaded.
    void Int(int& value);
    void Real(double& value);
    void Text(std::string& value);
    // Raw bytes, no length in front: stored as they are, or filled from the stream.
    void Bytes(std::uint8_t* data, std::size_t size);
    // Every byte of a loading archive has been taken (a stored stream is always at its end).
    bool AtEnd() const { return storing_ || readPos_ == bytes_.size(); }
    // A field other threads read: stored from one load, or the loaded value put back in one store.
    template <class T>
    void Int(std::atomic<T>& value)
    {
        int v = value.load();
        Int(v);
        if (!storing_) value.store(static_cast<T>(v));
    }

private:
    void Put(const void* data, std::size_t size);
    bool Take(void* data, std::size_t size);

    std::vector<std::uint8_t> bytes_;
    std::size_t readPos_ = 0;
    bool storing_ = true;
    bool failed_ = false;
};
