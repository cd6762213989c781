// Random device answers, cut into random pieces, through every feed of the reply assembler while
// the queue holds, loses and regains items. Nothing from the device may write outside a buffer.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "link/ktv_command.h"
#include "link/link_state.h"
#include "model/frame_builders.h"
#include "model/shared_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static CKTVCommand cmd;   // the silent view port receives the messages
    if (size < 2)
        return 0;
    cmd.ClearSendQueue();
    StateFlags[StateHandshakePending].store(data[0] & 0x80 ? 1 : 0);   // handshake pending or not
    const int mode = data[0] % 3;
    std::size_t at = 1;
    std::uint8_t report[HidReportSize];
    while (at < size) {
        const std::uint8_t control = data[at++];
        // Keep something at the head for the answers to act on; now and then lose it.
        if (cmd.Count() == 0)
            cmd.PushSendItem(BuildSystemReadFrame(SysPoll, 0));
        if ((control & 0x0F) == 0x0F)
            cmd.ClearSendQueue();
        if ((control & 0x30) == 0x30)
            cmd.BeginTransaction();
        else if ((control & 0x30) == 0x10)
            cmd.EndTransaction();
        std::size_t n = static_cast<std::size_t>(control) * 2u;
        if (n > size - at)
            n = size - at;
        if ((control & 0xC0) == 0xC0 && n >= 6) {
            // A checked frame around the next bytes, so that every answer reaches the dispatch:
            // command, slot, class, channel or item, item byte, then the payload.
            static std::uint8_t frame[512];
            const std::size_t payload = n - 5 > 300 ? 300 : n - 5;
            const std::uint8_t head[14] = {0x78, 0x78, 0x78, 0xEE, data[at], 1, data[at + 1],
                                           data[at + 2], data[at + 3], data[at + 4], 0, 0,
                                           static_cast<std::uint8_t>(payload & 0xFF),
                                           static_cast<std::uint8_t>(payload >> 8)};
            std::memcpy(frame, head, sizeof head);
            std::memcpy(frame + 14, data + at + 5, payload);
            std::uint8_t sum = 0;
            for (std::size_t i = 4; i < 14 + payload; ++i)
                sum ^= frame[i];
            frame[14 + payload] = sum;
            frame[15 + payload] = 0xAA;
            const std::size_t length = payload + 16;
            for (std::size_t off = 0; off < length; off += HidPieceSize) {
                const std::size_t piece = length - off > HidPieceSize ? HidPieceSize : length - off;
                std::memset(report, 0, sizeof report);
                std::memcpy(report + 1, frame + off, piece);
                cmd.FeedUsbReport(report, static_cast<int>(piece) + 1);
            }
            at += payload + 5;
            continue;
        }
        switch (mode) {
        case 0: {   // USB: one report at a time
            const std::size_t piece = n > HidPieceSize ? HidPieceSize : n;
            std::memset(report, 0, sizeof report);
            std::memcpy(report + 1, data + at, piece);
            cmd.FeedUsbReport(report, static_cast<int>(piece) + 1);
            at += piece;
            break;
        }
        case 1: {   // TCP: up to a whole receive buffer
            const std::size_t piece = n > NetReceiveBufferSize ? NetReceiveBufferSize : n;
            std::memcpy(NetReceiveBuffer.data(), data + at, piece);
            cmd.FeedNetworkBytes(static_cast<int>(piece));
            at += piece;
            break;
        }
        default:   // serial: byte by byte
            for (std::size_t i = 0; i < n; ++i)
                cmd.FeedSerialByte(data[at + i]);
            at += n;
            break;
        }
    }
    cmd.EndTransaction();
    return 0;
}
