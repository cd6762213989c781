#pragma once
// The device's frame, as the device itself reads and writes it. Parsed here from the raw bytes,
// independently of the program's own frame builders, so that the simulator checks them.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace devsim {

constexpr std::uint8_t SyncByte = 0x78;
constexpr std::uint8_t StartByte = 0xEE;
constexpr std::uint8_t EndByte = 0xAA;
constexpr std::uint8_t CmdWrite = 0xA1;
constexpr std::uint8_t CmdRead = 0xA2;
constexpr std::uint8_t ReplyAck = 0x51;
constexpr std::uint8_t ReplyRefused = 0x52;
constexpr std::uint8_t ReplyData = 0x53;
constexpr int FrameOverhead = 16;  // header (14) + checksum + end byte
// Nothing the program sends is longer than an output row; anything far beyond it is noise.
constexpr int MaxRequestPayload = 1024;

struct SimFrame {
    std::uint8_t command = 0;
    std::uint8_t address = 1;
    std::uint8_t slot = 0;
    std::uint8_t dataClass = 0;
    std::uint8_t target = 0;  // channel, system item or firmware exchange code
    std::uint8_t item = 0;
    std::uint8_t link = 0;
    std::uint8_t reserved = 0;
    std::vector<std::uint8_t> payload;
};

// XOR of every byte from the command byte to the last payload byte.
std::uint8_t FrameChecksum(const std::uint8_t* frame, std::size_t length);

// The whole frame: sync, start, header, payload, checksum, end byte.
std::vector<std::uint8_t> EncodeFrame(const SimFrame& f);

// Finds frames in a byte stream fed in arbitrary pieces. Bytes outside frames (zero padding of
// HID reports, the connect burst, garbage) are skipped; a frame whose checksum or end byte is
// wrong is counted and the search resumes right after its start byte.
class FrameScanner {
public:
    struct Result {
        std::vector<SimFrame> frames;
        std::vector<std::vector<std::uint8_t>> raw;  // the bytes of each frame, as received
        int badFrames = 0;
        int burstBytes = 0;  // 0x43 bytes skipped outside frames (the connect burst is made of them)
    };

    void Feed(const std::uint8_t* data, std::size_t n, Result& out);
    void Reset();

private:
    void Drain(Result& out);
    std::size_t FindCompleteFrame(std::size_t from) const;
    std::vector<std::uint8_t> m_buf;
};

}  // namespace devsim
