/*
 * Wraps a payload the caller has already placed at byte 14 with the sync and start bytes, the
 * header fields, the little-endian payload length, the XOR checksum and the end byte.
 */
#include "protocol/device_frame.h"

#include <cstring>

std::uint8_t FrameHeader[4] = {FrameSyncByte, FrameSyncByte, FrameSyncByte, FrameStartByte};

void InitFrameHeader() {
    FrameHeader[0] = FrameSyncByte;
    FrameHeader[1] = FrameSyncByte;
    FrameHeader[2] = FrameSyncByte;
    FrameHeader[3] = FrameStartByte;
}

std::uint8_t XorChecksum(const std::uint8_t* bytes, int count) {
    std::uint8_t sum = 0;
    for (int i = 0; i < count; ++i)
        sum ^= bytes[i];
    return sum;
}

std::uint8_t FrameChecksum(const std::uint8_t* frame, int length) {
    // For a 24-byte frame (payload 8) this XORs the 18 bytes 4..21; the checksum then goes to byte
    // 22 and 0xAA to byte 23.
    return XorChecksum(frame + FrameOffCommand, length - 2 - FrameOffCommand);
}

bool FinishFrame(std::uint8_t* buffer, int length, const FrameFields& fields) {
    if (buffer == nullptr || length < FrameOverhead || length > CSendData::MaxFrameSize)
        return false;
    const int payload = length - FrameOverhead;
    std::memcpy(buffer, FrameHeader, sizeof FrameHeader);
    buffer[FrameOffCommand] = fields.command;
    buffer[FrameOffAddress] = DeviceAddress;
    buffer[FrameOffSlot] = fields.slot;
    buffer[FrameOffClass] = fields.dataClass;
    buffer[FrameOffTarget] = fields.target;
    buffer[FrameOffItem] = fields.item;
    buffer[FrameOffLinkFlag] = fields.linkFlag;
    buffer[FrameOffReserved] = 0;
    // Little-endian: a 312-byte frame has a payload of 296 (0x128), stored as 0x28 and then 0x01.
    buffer[FrameOffLength] = static_cast<std::uint8_t>(payload & 0xFF);
    buffer[FrameOffLength + 1] = static_cast<std::uint8_t>((payload >> 8) & 0xFF);
    // Computed only after bytes 4..13 are written, because the checksum covers them along with the
    // payload.
    buffer[length - 2] = FrameChecksum(buffer, length);
    buffer[length - 1] = FrameEndByte;
    return true;
}
