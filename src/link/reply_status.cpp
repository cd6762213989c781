/*
 * Holds the shared reply-status record, lays it out as its 14 bytes, or sets every field back to
 * zero.
 */
#include "link/reply_status.h"

ReplyStatusRecord ReplyStatusFlags;

std::array<std::uint8_t, 14> ReplyStatusRecord::Snapshot() const {
    std::array<std::uint8_t, 14> out{};
    for (std::size_t i = 0; i < Bytes.size(); ++i) out[i] = Bytes[i].load();
    const std::uint16_t field = AssemblerField.load();
    const std::uint16_t counter = SerialCounter.load();
    // Little-endian layout: a field of 0x1234 gives byte 10 = 0x34 and byte 11 = 0x12. The fields
    // are read one by one, so the snapshot is not a single atomic read of the whole record.
    out[10] = static_cast<std::uint8_t>(field & 0xFF);
    out[11] = static_cast<std::uint8_t>(field >> 8);
    out[12] = static_cast<std::uint8_t>(counter & 0xFF);
    out[13] = static_cast<std::uint8_t>(counter >> 8);
    return out;
}

void ClearReplyStatus() {
    for (auto& b : ReplyStatusFlags.Bytes) b.store(0);
    ReplyStatusFlags.AssemblerField.store(0);
    ReplyStatusFlags.SerialCounter.store(0);
}
