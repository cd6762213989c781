#pragma once
// The view's command object: the send queue that all traffic to the device passes through, and
// the reply assembler that collects the device's answer to the head item, checks it and acts on
// it (completes, repeats or keeps the head; stores returned data into LiveParameterImage,
// PresetImages or SystemRows; tells the main view).
//
// Threads. The UI thread appends and clears; the transfer worker reads the head, appends when the
// queue is empty, sends, and feeds the answer. Every queue operation takes SendLock itself
// (recursive: a sender that keeps a group of frames together holds it across the group). The
// assembler runs on the worker only and never holds SendLock while it waits for the UI thread.
//
// The worker's transaction, so that a clear on the UI thread never loses or mixes up the item in
// flight:
//   SendItemPtr item = cmd.BeginTransaction();   // the head, remembered as the item in flight
//   ... write item's frame, feed every piece of the answer until a feed returns true or the
//       outcome says the transaction is over (Refused) ...
//   cmd.EndTransaction();
// While an item is in flight the reply acts on that item only, and only while it is still the
// head: after a clear the late answer neither pops nor rewinds a new, never-sent item. A cleared
// or popped item reports IsRetired(); never send it again. Without BeginTransaction the reply acts
// on whatever is the head.
#include <atomic>
#include <cstdint>
#include <functional>

#include "link/send_queue.h"
#include "protocol/send_data.h"

class ViewPort;

// What the last feed did.
enum class ReplyOutcome {
    Waiting,          // no complete frame yet (nothing found, or the frame is still incomplete)
    BadFrame,         // wrong end byte or checksum: dropped, head kept, search restarted
    Oversize,         // declared length beyond the frame buffer: dropped, search restarted
    Acknowledged,     // 0x51: head popped
    Refused,          // 0x52: head rewound, marked refused and kept; goes out again next turn
    DataStored,       // 0x53 handled (stored or ignored as the item asks): head popped
    DataKept,         // 0x53 dropped with the head kept and rewound (handshake filter, bad class)
    EmptyReply,       // 0x53 without payload: WM_EMPTY_REPLY posted, head kept
    UnknownCommand,   // any other command byte: head kept and rewound
};

// Reply assembler sizes.
constexpr int ReplyPieceSize = 400;
constexpr int ReplyFrameBufferSize = 400;   // from the start byte: at most a 387-byte payload

class CKTVCommand {
public:
    CKTVCommand();
    ~CKTVCommand();
    CKTVCommand(const CKTVCommand&) = delete;
    CKTVCommand& operator=(const CKTVCommand&) = delete;

    // The view port that receives the posted and sent messages; null means MainViewPort().
    void SetOwner(ViewPort* owner);

    // ---- Queue (each takes SendLock).
    // Appends at the end; a null item is ignored.
    void PushSendItem(SendItemPtr item);
    SendItemPtr Head() const;
    int Count() const;
    // Removes the head (it is retired); nothing on an empty queue.
    void Pop();
    // Removes every item (each retired) and makes the next reply bytes start a fresh frame search.
    void ClearSendQueue();
    void RewindHead();
    void MarkHeadRefused();

    // ---- The worker's transaction (see the top of this file).
    SendItemPtr BeginTransaction();
    void EndTransaction();

    // ---- Reply assembly (worker thread).
    // Takes min(n, 400) bytes from buffer (zeroing them there) and assembles them.
    bool FeedNetworkBytes(std::uint8_t* buffer, int n);
    // The same from the link's NetReceiveBuffer.
    bool FeedNetworkBytes(int n);
    // One 65-byte input report with n bytes read (report id included): bytes 1..64 are taken
    // (zeroed in the report) and n - 1 of them assembled. A null report (read handle not open) or
    // n = 0 returns true and does nothing.
    bool FeedUsbReport(std::uint8_t* report, int n);
    // One byte from the serial port.
    bool FeedSerialByte(std::uint8_t byte);
    // Assembles the first n bytes of `bytes` (at most 400). True when a whole frame was collected
    // and accepted; false when nothing is complete yet, or the frame was rejected or refused.
    bool Assemble(const std::uint8_t* bytes, int n);
    // Unsynchronised, nothing collected (worker thread; other threads reset through
    // ClearSendQueue, which the worker applies before its next feed).
    void ResetAssembler();

    ReplyOutcome LastOutcome() const { return lastOutcome_; }

    // Decoded fields of the last complete frame.
    struct ReplyFields {
        int command = 0;
        int slot = 0;
        int dataClass = 0;
        int target = 0;   // channel, or system item
        int item = 0;
        int length = 0;
    };
    const ReplyFields& LastReply() const { return reply_; }

    // Runs for an answered firmware packet that carries a progress number (worker thread).
    using FirmwareProgressHandler = std::function<void(const CSendData& packet)>;
    void SetFirmwareProgressHandler(FirmwareProgressHandler handler);

private:
    bool CmdCallback();
    void ProgressStep(const SendItemPtr& item);
    void DispatchData(const std::uint8_t* payload, const SendItemPtr& item);
    void DispatchSystemItem(const std::uint8_t* payload);
    void RestartSearch();
    void ApplyPendingReset();

    // The item the reply refers to: the one in flight, else the head.
    SendItemPtr ReplyTarget() const;
    // Queue operations on the reply's item, acting only while it is still the head.
    void PopIfHead(const SendItemPtr& item);
    void RewindIfHead(const SendItemPtr& item);
    void MarkRefusedIfHead(const SendItemPtr& item);

    ViewPort& Owner() const;
    void Post(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) const;

    CSendDataQueue queue_;
    SendItemPtr inFlight_;
    bool transactionOpen_ = false;
    ViewPort* owner_ = nullptr;
    FirmwareProgressHandler firmwareProgress_;

    // Assembler state (worker only); a clear on another thread only raises resetPending_.
    std::uint8_t piece_[ReplyPieceSize] = {};
    std::uint8_t frame_[ReplyFrameBufferSize] = {};
    int syncCount_ = 0;
    bool synchronised_ = false;
    int collected_ = 0;
    int expected_ = 0;
    ReplyFields reply_;
    ReplyOutcome lastOutcome_ = ReplyOutcome::Waiting;
    std::atomic<bool> resetPending_{false};
};
