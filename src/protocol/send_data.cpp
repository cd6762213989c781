/*
 * Keeps a queued frame's bytes and length within bounds and hands the frame out in 64-byte pieces
 * for HID output reports.
 */
#include "protocol/send_data.h"

#include <algorithm>
#include <cstring>

bool CSendData::SetFrame(const std::uint8_t* bytes, int length) {
    if (length < 0 || length > MaxFrameSize || (bytes == nullptr && length != 0))
        return false;
    if (length > 0)
        std::memcpy(frame_, bytes, static_cast<std::size_t>(length));
    length_ = length;
    // A new frame always starts sending from byte 0.
    sendPosition_ = 0;
    return true;
}

bool CSendData::SetLength(int length) {
    if (length < 0 || length > MaxFrameSize)
        return false;
    length_ = length;
    sendPosition_ = std::min(sendPosition_, length_);
    return true;
}

bool CSendData::NextHidPiece(std::uint8_t* report) {
    if (report == nullptr || sendPosition_ >= length_)
        return false;
    std::memset(report, 0, HidReportSize);
    // A 312-byte frame goes out as 64, 64, 64, 64 and 56 bytes; in the last report, bytes 57..64
    // stay zero.
    const int n = std::min(HidPieceSize, length_ - sendPosition_);
    std::memcpy(report + 1, frame_ + sendPosition_, static_cast<std::size_t>(n));
    sendPosition_ += n;
    return true;
}
