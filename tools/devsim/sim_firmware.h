#pragma once
// What the device does with a firmware update: takes the packets in, checks their order, the
// DSP addresses and the end checksum, and keeps the images it received.
#include <cstdint>
#include <string>
#include <vector>

namespace devsim {

constexpr std::uint8_t CodeApply = '6';
constexpr std::uint8_t CodeStart = '7';
constexpr std::uint8_t CodeData = '8';
constexpr std::uint8_t CodeEnd = '9';
constexpr std::uint8_t CodeDspInfo = ':';
constexpr std::uint8_t CodeDspData = ';';
constexpr std::size_t DspImageSize = 0x3FFFF;

inline bool IsFirmwareCode(std::uint8_t c) { return c >= CodeApply && c <= CodeDspData; }

struct FirmwareReport {
    int burstReports = 0;  // 64-byte bursts of 43 11 43 11 ... seen
    int applies = 0;
    int infoRequests = 0;
    int dspPackets = 0;
    int starts = 0;
    int dataPackets = 0;
    int ends = 0;
    bool finished = false;  // "HEXEnd" arrived
    bool good = false;      // finished, and everything checked out
    std::vector<std::uint8_t> dsp;       // DSP bytes in address order
    std::vector<std::uint8_t> mcu;       // MCU image: the 4 start bytes, then the data with the
                                         // final padding removed as the checksum tells
    std::uint8_t endChecksum = 0;        // as received
    std::vector<std::string> errors;     // order, address and checksum faults, in order seen
};

class FirmwareReceiver {
public:
    void Reset();
    void OnBurstBytes(int n);
    // A firmware packet; code is frame byte 8, payload the frame's payload.
    void OnPacket(std::uint8_t code, const std::vector<std::uint8_t>& payload);
    const FirmwareReport& Report() const { return m_r; }

private:
    void Finish();

    FirmwareReport m_r;
    int m_burstBytes = 0;
    std::uint32_t m_nextAddress = 0;
    std::vector<std::uint8_t> m_mcuRaw;  // start bytes + data as received (padding included)
    std::size_t m_lastDataStart = 0;     // where the last "HEXData" payload begins in m_mcuRaw
};

}  // namespace devsim
