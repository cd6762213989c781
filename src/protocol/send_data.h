#pragma once
// One queued outgoing frame and its sending state. The frame lives inside the item (no separate
// buffer), so building a frame costs one allocation.
#include <atomic>
#include <cstdint>
#include <memory>

constexpr int HidReportSize = 65;      // report id 0 + 64 frame bytes
constexpr int HidPieceSize = 64;

class CSendData {
public:
    // Largest frame any builder makes is 312 bytes (an output row); the reply buffer is 400.
    static constexpr int MaxFrameSize = 400;

    CSendData() = default;
    CSendData(const CSendData&) = delete;
    CSendData& operator=(const CSendData&) = delete;

    // Copies length bytes in as the frame. Refused (false, item unchanged) when length is
    // outside 0..MaxFrameSize or bytes is null with a non-zero length.
    bool SetFrame(const std::uint8_t* bytes, int length);
    // Storage a builder writes the frame into before it calls SetLength.
    std::uint8_t* FrameBuffer() { return frame_; }
    // Refused (false) outside 0..MaxFrameSize.
    bool SetLength(int length);
    const std::uint8_t* GetFrame() const { return frame_; }
    int GetLength() const { return length_; }

    int GetSendCount() const { return sendCount_; }
    void SetSendCount(int n) { sendCount_ = n; }
    int GetProgressNumber() const { return progressNumber_; }
    void SetProgressNumber(int n) { progressNumber_ = n; }
    bool IsLastOfReadBatch() const { return lastOfReadBatch_; }
    void SetLastOfReadBatch(bool on) { lastOfReadBatch_ = on; }
    bool IsLastOfWriteBatch() const { return lastOfWriteBatch_; }
    void SetLastOfWriteBatch(bool on) { lastOfWriteBatch_ = on; }
    // Firmware exchange code ('6'..'<' or 0xFF); 0 for every parameter frame.
    int GetFirmwareStep() const { return firmwareStep_; }
    void SetFirmwareStep(int code) { firmwareStep_ = code; }
    bool IsRefused() const { return refused_; }
    void SetRefused(bool on) { refused_ = on; }
    int GetSendPosition() const { return sendPosition_; }
    // Marks an item whose reply may take up to 50 s (the WIFI module's default restore). Set
    // before the item is appended, so the worker never sees it unmarked.
    bool IsLongWait() const { return longWait_; }
    void SetLongWait(bool on) { longWait_ = on; }

    // Puts the next piece of the frame into a 65-byte HID output report: clears the report, copies
    // up to 64 frame bytes from the send position into report bytes 1..64 and advances. Returns
    // false, report untouched, once the whole frame has gone.
    bool NextHidPiece(std::uint8_t* report);
    // The next USB write starts again at frame byte 0.
    void Rewind() { sendPosition_ = 0; }

    // Set when the item left the queue by a pop or a clear: a worker still holding it must not
    // send it again.
    bool IsRetired() const { return retired_.load(std::memory_order_acquire); }
    void Retire() { retired_.store(true, std::memory_order_release); }

private:
    std::uint8_t frame_[MaxFrameSize] = {};
    int length_ = 0;
    int sendCount_ = 0;
    int progressNumber_ = 0;
    bool lastOfReadBatch_ = false;
    bool lastOfWriteBatch_ = false;
    int sendPosition_ = 0;
    int firmwareStep_ = 0;
    bool refused_ = false;
    bool longWait_ = false;
    std::atomic<bool> retired_{false};
};

// Items are shared: the queue owns them, and the worker keeps the one in flight alive until its
// transaction ends even when the UI clears the queue meanwhile.
using SendItemPtr = std::shared_ptr<CSendData>;
