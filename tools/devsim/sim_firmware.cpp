/*
 * Checks a firmware upload packet by packet, as the device would take it, and builds the
 * FirmwareReport. OnPacket counts each exchange code and records every order, size and address
 * fault as an error string without ever stopping. It copies DSP data into the report in address
 * order and keeps the MCU start and data bytes raw. HEXEnd stores the checksum and calls Finish,
 * which works out the MCU padding and sets good. All counters and buffers carry over from call to
 * call until Reset clears them.
 */
#include "devsim/sim_firmware.h"

#include <algorithm>
#include <cstdio>

namespace devsim {

namespace {
// Formats a value as upper-case hex with a 0x prefix for the error texts; the buffer holds any
// 32-bit value with room to spare.
std::string Hex(unsigned v)
{
    char b[16];
    std::snprintf(b, sizeof b, "0x%X", v);
    return b;
}
}  // namespace

void FirmwareReceiver::Reset()
{
    m_r = FirmwareReport{};
    m_burstBytes = 0;
    m_nextAddress = 0;
    m_mcuRaw.clear();
    m_lastDataStart = 0;
}

void FirmwareReceiver::OnBurstBytes(int n)
{
    m_burstBytes += n;
    // Only whole reports are counted: 70 burst bytes give 2.
    m_r.burstReports = m_burstBytes / 32;  // each 64-byte burst report holds 32 of them
}

void FirmwareReceiver::OnPacket(std::uint8_t code, const std::vector<std::uint8_t>& payload)
{
    auto error = [this](const std::string& e) { m_r.errors.push_back(e); };
    // These faults are only recorded, and the packet is still acted on below, so the counters keep
    // counting.
    if (m_r.finished && code != CodeEnd) error("packet after the end");
    if (code != CodeApply && m_r.applies == 0) error(std::string("packet '") + char(code) + "' before HEXApply");

    switch (code) {
    case CodeApply:
        ++m_r.applies;
        if (payload.size() != 16) error("HEXApply payload " + std::to_string(payload.size()));
        break;
    case CodeDspInfo:
        ++m_r.infoRequests;
        if (payload.size() != 16) error("IAP_DSP_REQUEST_INFO payload " + std::to_string(payload.size()));
        break;
    case CodeDspData: {
        ++m_r.dspPackets;
        if (m_r.infoRequests == 0) error("DSP data before IAP_DSP_REQUEST_INFO");
        if (payload.size() != 48) {
            error("DSP data payload " + std::to_string(payload.size()));
            break;
        }
        // The payload is a little-endian 4-byte address followed by 44 data bytes.
        const std::uint32_t address = payload[0] | (payload[1] << 8) | (payload[2] << 16) |
                                      (std::uint32_t(payload[3]) << 24);
        // A packet one step behind is the previous one sent again: it was counted, but it adds no
        // bytes and no error.
        if (address + 44 == m_nextAddress) break;  // the same packet again after a lost reply
        // Any other jump, or an address at or past the image end, is an error. m_nextAddress stays
        // as it was, so the expected packet is still accepted later.
        if (address != m_nextAddress || address >= DspImageSize) {
            error("DSP address " + Hex(address) + ", expected " + Hex(m_nextAddress));
            break;
        }
        // The last packet carries only what is left of the image: with 10 bytes left, take is 10
        // and payload bytes 14 to 47 must all be zero.
        const std::size_t take = std::min<std::size_t>(44, DspImageSize - address);
        m_r.dsp.insert(m_r.dsp.end(), payload.begin() + 4, payload.begin() + 4 + static_cast<std::ptrdiff_t>(take));
        for (std::size_t i = 4 + take; i < payload.size(); ++i)
            if (payload[i] != 0) {
                error("DSP padding not zero");
                break;
            }
        m_nextAddress = address + 44;
        break;
    }
    case CodeStart:
        ++m_r.starts;
        if (payload.size() != 4) error("HEXStart payload " + std::to_string(payload.size()));
        if (m_r.dspPackets > 0 && m_r.dsp.size() != DspImageSize) error("HEXStart before the DSP image is complete");
        // The start bytes become the head of the raw MCU buffer, so a second HEXStart discards the
        // data gathered so far.
        m_mcuRaw = payload;
        break;
    case CodeData:
        ++m_r.dataPackets;
        if (m_r.starts == 0) error("HEXData before HEXStart");
        if (payload.size() != 48) error("HEXData payload " + std::to_string(payload.size()));
        // Remembered so that Finish knows where padding may begin; all 48 bytes are kept, padding
        // included.
        m_lastDataStart = m_mcuRaw.size();
        m_mcuRaw.insert(m_mcuRaw.end(), payload.begin(), payload.end());
        break;
    case CodeEnd:
        ++m_r.ends;
        if (payload.size() != 1) {
            error("HEXEnd payload " + std::to_string(payload.size()));
            break;
        }
        m_r.endChecksum = payload[0];
        Finish();
        break;
    default:
        error("unknown exchange code " + Hex(code));
    }
}

void FirmwareReceiver::Finish()
{
    if (m_r.finished) return;  // "HEXEnd" again: the first one counts
    m_r.finished = true;
    if (m_r.dspPackets > 0 && m_r.dsp.size() != DspImageSize)
        m_r.errors.push_back("DSP image " + std::to_string(m_r.dsp.size()) + " bytes");
    if (m_r.starts > 0) {
        // The last data packet is padded with 0xFF; find how much of it is padding from the
        // checksum (XOR of 0x12 and every byte after the four start bytes).
        std::uint8_t x = 0x12;
        for (std::size_t i = 4; i < m_mcuRaw.size(); ++i) x ^= m_mcuRaw[i];
        bool matched = false;
        std::size_t size = m_mcuRaw.size();
        // Tries each padding length inside the last data packet, leaving at least one of its
        // bytes. Each removed byte must be 0xFF and is XORed out again. Every match overwrites
        // size, so the longest one wins: with two trailing 0xFF bytes, pad 0 and pad 2 give the
        // same XOR, and 2 is kept.
        for (std::size_t pad = 0; pad < 48 && m_lastDataStart + 1 + pad <= m_mcuRaw.size(); ++pad) {
            if (pad > 0) {
                const std::uint8_t b = m_mcuRaw[m_mcuRaw.size() - pad];
                if (b != 0xFF) break;
                x ^= b;
            }
            if (x == m_r.endChecksum) {
                matched = true;
                size = m_mcuRaw.size() - pad;  // the most padding that fits
            }
        }
        // With no match, the raw bytes, padding included, become the image.
        if (!matched) m_r.errors.push_back("MCU end checksum " + Hex(m_r.endChecksum) + " does not match");
        m_r.mcu.assign(m_mcuRaw.begin(), m_mcuRaw.begin() + static_cast<std::ptrdiff_t>(size));
    } else if (m_r.endChecksum != 0x12) {
        m_r.errors.push_back("end checksum " + Hex(m_r.endChecksum) + " without an MCU image");
    }
    if (m_r.applies == 0) m_r.errors.push_back("no HEXApply");
    m_r.good = m_r.errors.empty();
}

}  // namespace devsim
