/*
 * Encodes and parses the device's frame: three 0x78 sync bytes, 0xEE, eight header bytes, a
 * little-endian payload length, the payload, an XOR checksum and 0xAA. FrameScanner keeps
 * unconsumed bytes between Feed calls. Drain takes out every complete valid frame and leaves a
 * trailing partial frame in the buffer for the next Feed; everything before it is dropped.
 */
#include "devsim/sim_frame.h"

namespace devsim {

std::uint8_t FrameChecksum(const std::uint8_t* frame, std::size_t length)
{
    std::uint8_t x = 0;
    // Starts at the command byte and stops before the checksum and end byte: for a 16-byte frame
    // with an empty payload, that is bytes 4 to 13.
    for (std::size_t i = 4; i + 2 < length; ++i) x ^= frame[i];
    return x;
}

std::vector<std::uint8_t> EncodeFrame(const SimFrame& f)
{
    const std::size_t n = f.payload.size();
    std::vector<std::uint8_t> out(n + FrameOverhead);
    out[0] = out[1] = out[2] = SyncByte;
    out[3] = StartByte;
    out[4] = f.command;
    out[5] = f.address;
    out[6] = f.slot;
    out[7] = f.dataClass;
    out[8] = f.target;
    out[9] = f.item;
    out[10] = f.link;
    out[11] = f.reserved;
    out[12] = static_cast<std::uint8_t>(n & 0xFF);
    out[13] = static_cast<std::uint8_t>((n >> 8) & 0xFF);
    for (std::size_t i = 0; i < n; ++i) out[14 + i] = f.payload[i];
    // The checksum slot is still zero here, but it lies outside the XOR range anyway.
    out[n + 14] = FrameChecksum(out.data(), out.size());
    out[n + 15] = EndByte;
    return out;
}

void FrameScanner::Reset() { m_buf.clear(); }

void FrameScanner::Feed(const std::uint8_t* data, std::size_t n, Result& out)
{
    m_buf.insert(m_buf.end(), data, data + n);
    Drain(out);
}

std::size_t FrameScanner::FindCompleteFrame(std::size_t from) const
{
    const std::size_t size = m_buf.size();
    // Returns the first later position with exactly three sync bytes, the start byte and a
    // complete frame whose checksum and end byte are right, or size when there is none. Unlike
    // Drain, it puts no limit on the length.
    for (std::size_t p = from; p + 14 <= size; ++p) {
        if (m_buf[p] != SyncByte || m_buf[p + 1] != SyncByte || m_buf[p + 2] != SyncByte ||
            m_buf[p + 3] != StartByte || (p > 0 && m_buf[p - 1] == SyncByte))
            continue;
        const std::size_t total = (m_buf[p + 12] | (m_buf[p + 13] << 8)) + FrameOverhead;
        if (size - p < total) continue;
        const std::uint8_t* f = m_buf.data() + p;
        if (f[total - 1] == EndByte && f[total - 2] == FrameChecksum(f, total)) return p;
    }
    return size;
}

void FrameScanner::Drain(Result& out)
{
    std::size_t pos = 0;
    const std::size_t size = m_buf.size();
    while (pos < size) {
        // Look for 78 78 78 EE starting at pos.
        if (m_buf[pos] != SyncByte) {
            // 0x43 bytes are counted only when they lie outside a frame being consumed.
            if (m_buf[pos] == 0x43) ++out.burstBytes;
            ++pos;
            continue;
        }
        // Exactly three sync bytes, then the start byte (78 78 78 78 EE is no start).
        std::size_t run = 1;
        while (pos + run < size && m_buf[pos + run] == SyncByte) ++run;
        // A sync run that reaches the end of the buffer is kept, as the next piece may complete
        // it.
        if (pos + run == size) break;  // maybe a start split across pieces
        if (run != 3 || m_buf[pos + 3] != StartByte) {
            pos += run;
            continue;
        }
        // The header, with its length, has not all arrived yet.
        if (size - pos < 14) break;
        const std::size_t len = m_buf[pos + 12] | (m_buf[pos + 13] << 8);
        // An oversized length is taken as noise and counted bad. Scanning goes on after the start
        // byte rather than waiting for that many bytes.
        if (len > MaxRequestPayload) {
            ++out.badFrames;
            pos += 4;
            continue;
        }
        const std::size_t total = len + FrameOverhead;
        if (size - pos < total) {
            // A frame cut short (the sender gave up and started over) must not swallow the
            // complete frames that follow it.
            const std::size_t next = FindCompleteFrame(pos + 4);
            // With no complete frame behind it, this may still be a frame in transit, so wait for
            // more bytes.
            if (next == size) break;
            ++out.badFrames;
            pos = next;
            continue;
        }
        const std::uint8_t* f = m_buf.data() + pos;
        if (f[total - 1] != EndByte || f[total - 2] != FrameChecksum(f, total)) {
            ++out.badFrames;
            pos += 4;
            continue;
        }
        SimFrame fr;
        fr.command = f[4];
        fr.address = f[5];
        fr.slot = f[6];
        fr.dataClass = f[7];
        fr.target = f[8];
        fr.item = f[9];
        fr.link = f[10];
        fr.reserved = f[11];
        fr.payload.assign(f + 14, f + 14 + len);
        out.frames.push_back(std::move(fr));
        out.raw.emplace_back(f, f + total);
        pos += total;
    }
    // Only consumed bytes are removed; a partial frame from pos on stays for the next Feed.
    m_buf.erase(m_buf.begin(), m_buf.begin() + static_cast<std::ptrdiff_t>(pos));
}

}  // namespace devsim
