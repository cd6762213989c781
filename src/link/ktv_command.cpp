/*
 * Turns the device's reply bytes into frames and acts on them against the send queue. Every feed
 * (network, USB report, serial byte) copies its bytes into piece_ and calls Assemble. Assemble
 * first applies any reset raised by ClearSendQueue, then looks for three sync bytes and the start
 * byte, collects from that start byte into frame_ until the declared length is in, and hands the
 * frame to CmdCallback. CmdCallback checks the end byte and XOR sum, reports progress for the item
 * the reply refers to, and pops, rewinds or marks that item; DispatchData and DispatchSystemItem
 * store returned data into the shared images and rows. Queue changes from a reply go through the
 * ...IfHead helpers, so a reply touches its item only while that item is still the head.
 */
#include "link/ktv_command.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "link/link_state.h"
#include "link/reply_status.h"
#include "model/frame_builders.h"
#include "model/parameter_image.h"
#include "model/shared_state.h"
#include "model/system_rows.h"
#include "protocol/link_messages.h"
#include "protocol/view_port.h"

namespace {

constexpr int MinCollected = 13;           // frame-buffer bytes up to and including the length
// ResetAssembler zeroes only this many leading bytes of the 400-byte frame buffer; RestartSearch
// zeroes none, so old bytes past a new frame stay until overwritten.
constexpr int ResetClearBytes = 300;
constexpr int ReplyPresetNameBytes = 13;   // name bytes taken from a preset-name reply
constexpr int PresetNameCopyBytes = 15;    // name bytes a current-preset reply copies

// Frame-buffer indexes: frame byte i + 3 (the buffer starts at the 0xEE).
constexpr int FbCommand = 1;
constexpr int FbSlot = 3;
constexpr int FbClass = 4;
constexpr int FbTarget = 5;
constexpr int FbItem = 6;
constexpr int FbLength = 9;
constexpr int FbPayload = 11;

// Slots are 1-based: slot 1 is the first image, and slot 3 starts 2 * ImageSize bytes in; callers
// route slot 0 to LiveParameterImage instead.
std::uint8_t* PresetImage(int slot) { return PresetImages + (slot - 1) * ImageSize; }

// Copies no more than the row holds; a short reply leaves the row's remaining bytes as they were,
// and a long one is cut at size.
void CopyRow(std::uint8_t* row, const std::uint8_t* payload, int length, int size) {
    std::memcpy(row, payload, static_cast<std::size_t>(std::min(length, size)));
}

}  // namespace

CKTVCommand::CKTVCommand() = default;

CKTVCommand::~CKTVCommand() {
    std::lock_guard<std::recursive_mutex> hold(SendLock);
    queue_.Clear();
}

void CKTVCommand::SetOwner(ViewPort* owner) { owner_ = owner; }

// Falls back to the main view port while no owner is set, so posts made before SetOwner still
// reach a window.
ViewPort& CKTVCommand::Owner() const { return owner_ != nullptr ? *owner_ : MainViewPort(); }

void CKTVCommand::Post(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) const {
    Owner().PostToView(msg, wParam, lParam);
}

void CKTVCommand::SetFirmwareProgressHandler(FirmwareProgressHandler handler) {
    firmwareProgress_ = std::move(handler);
}

// ---------------------------------------------------------------------------------------------
// Queue

void CKTVCommand::PushSendItem(SendItemPtr item) {
    std::lock_guard<std::recursive_mutex> hold(SendLock);
    queue_.Append(std::move(item));
}

SendItemPtr CKTVCommand::Head() const {
    std::lock_guard<std::recursive_mutex> hold(SendLock);
    return queue_.Head();
}

int CKTVCommand::Count() const {
    std::lock_guard<std::recursive_mutex> hold(SendLock);
    return queue_.Count();
}

void CKTVCommand::Pop() {
    std::lock_guard<std::recursive_mutex> hold(SendLock);
    // The reply status is cleared only when an item was actually removed; popping an empty queue
    // leaves it alone.
    if (queue_.PopHead())
        ClearReplyStatus();
}

void CKTVCommand::ClearSendQueue() {
    std::lock_guard<std::recursive_mutex> hold(SendLock);
    queue_.Clear();
    // The assembler belongs to the worker; it resets itself before it takes the next bytes.
    resetPending_.store(true, std::memory_order_release);
}

void CKTVCommand::RewindHead() {
    std::lock_guard<std::recursive_mutex> hold(SendLock);
    if (SendItemPtr head = queue_.Head())
        head->Rewind();
}

void CKTVCommand::MarkHeadRefused() {
    std::lock_guard<std::recursive_mutex> hold(SendLock);
    if (SendItemPtr head = queue_.Head())
        head->SetRefused(true);
}

SendItemPtr CKTVCommand::BeginTransaction() {
    std::lock_guard<std::recursive_mutex> hold(SendLock);
    // On an empty queue the item in flight is null, and ReplyTarget then answers null for the
    // whole transaction, so a reply moves nothing in the queue.
    inFlight_ = queue_.Head();
    transactionOpen_ = true;
    return inFlight_;
}

void CKTVCommand::EndTransaction() {
    std::lock_guard<std::recursive_mutex> hold(SendLock);
    inFlight_.reset();
    transactionOpen_ = false;
}

SendItemPtr CKTVCommand::ReplyTarget() const {
    std::lock_guard<std::recursive_mutex> hold(SendLock);
    // Outside a transaction the current head is taken, so a reply that arrives after a clear acts
    // on whatever item now leads.
    return transactionOpen_ ? inFlight_ : queue_.Head();
}

void CKTVCommand::PopIfHead(const SendItemPtr& item) {
    std::lock_guard<std::recursive_mutex> hold(SendLock);
    // Comparing with the head, not just checking for null, keeps a late answer from popping an
    // item queued after a clear: the retired in-flight item is no longer the head.
    if (item && queue_.Head() == item) {
        queue_.PopHead();
        ClearReplyStatus();
    }
}

void CKTVCommand::RewindIfHead(const SendItemPtr& item) {
    std::lock_guard<std::recursive_mutex> hold(SendLock);
    if (item && queue_.Head() == item)
        item->Rewind();
}

void CKTVCommand::MarkRefusedIfHead(const SendItemPtr& item) {
    std::lock_guard<std::recursive_mutex> hold(SendLock);
    if (item && queue_.Head() == item)
        item->SetRefused(true);
}

// ---------------------------------------------------------------------------------------------
// Feeds

bool CKTVCommand::FeedNetworkBytes(std::uint8_t* buffer, int n) {
    // An empty or null feed still runs Assemble with zero bytes, so a pending reset is applied and
    // the outcome drops to Waiting; it answers false.
    if (buffer == nullptr || n <= 0)
        return Assemble(piece_, 0);
    n = std::min(n, ReplyPieceSize);
    std::memcpy(piece_, buffer, static_cast<std::size_t>(n));
    // The source bytes are zeroed once taken, so the same data is never fed twice from that
    // buffer.
    std::memset(buffer, 0, static_cast<std::size_t>(n));
    return Assemble(piece_, n);
}

bool CKTVCommand::FeedNetworkBytes(int n) {
    n = std::min(n, static_cast<int>(NetReceiveBuffer.size()));
    return FeedNetworkBytes(NetReceiveBuffer.data(), n);
}

bool CKTVCommand::FeedUsbReport(std::uint8_t* report, int n) {
    if (report == nullptr || n <= 0)
        return true;
    // The whole piece after the report id is copied and zeroed whatever n says; only the n - 1
    // bytes actually read are assembled, so n = 1 (id only) assembles nothing and answers false.
    std::memcpy(piece_, report + 1, HidPieceSize);
    std::memset(report + 1, 0, HidPieceSize);
    return Assemble(piece_, std::min(n - 1, HidPieceSize));
}

bool CKTVCommand::FeedSerialByte(std::uint8_t byte) {
    piece_[0] = byte;
    return Assemble(piece_, 1);
}

// ---------------------------------------------------------------------------------------------
// Assembler

void CKTVCommand::ResetAssembler() {
    synchronised_ = false;
    syncCount_ = 0;
    collected_ = 0;
    expected_ = 0;
    std::memset(frame_, 0, ResetClearBytes);
}

void CKTVCommand::RestartSearch() {
    synchronised_ = false;
    collected_ = 0;
    expected_ = 0;
}

void CKTVCommand::ApplyPendingReset() {
    if (resetPending_.exchange(false, std::memory_order_acq_rel))
        ResetAssembler();
}

bool CKTVCommand::Assemble(const std::uint8_t* bytes, int n) {
    // Applied before anything else, so bytes arriving after a ClearSendQueue never join a frame
    // started for the cleared item.
    ApplyPendingReset();
    lastOutcome_ = ReplyOutcome::Waiting;
    if (bytes == nullptr || n <= 0)
        return false;
    n = std::min(n, ReplyPieceSize);

    int start = 0;
    if (!synchronised_) {
        // The sync count survives between pieces, so a start split across two is found.
        int i = 0;
        // The start byte counts only while the sync count stands at exactly three; any other byte
        // resets the count.
        for (; i < n; ++i) {
            const std::uint8_t b = bytes[i];
            if (b == FrameSyncByte) {
                ++syncCount_;
            } else if (b == FrameStartByte && syncCount_ == 3) {
                synchronised_ = true;
                syncCount_ = 0;
                break;
            } else {
                syncCount_ = 0;
            }
        }
        if (!synchronised_)
            return false;
        // The start byte itself is copied, so frame_[0] is the start byte and the Fb indexes line
        // up.
        start = i;
        ReplyStatusFlags.AssemblerField.store(1);
    }

    // Never past the frame buffer; bytes beyond it (or beyond the frame) are dropped anyway.
    const int room = ReplyFrameBufferSize - collected_;
    // Once the buffer is full, take is zero; bytes that follow a frame in the same piece are lost,
    // since the search restarts after the frame and does not rescan them.
    const int take = std::min(n - start, room);
    if (take > 0) {
        std::memcpy(frame_ + collected_, bytes + start, static_cast<std::size_t>(take));
        collected_ += take;
    }
    if (collected_ < MinCollected)
        return false;
    // The length is little-endian at bytes 9 and 10; the 13 covers the 11 header bytes, the
    // checksum and the end byte. Example: length 4 gives 17 bytes, with the payload at 11..14, the
    // checksum at 15 and the end byte at 16.
    expected_ = (frame_[FbLength] | (frame_[FbLength + 1] << 8)) + MinCollected;
    // A length above 387 could never fit, so the frame is dropped at once instead of waiting for
    // bytes that cannot be stored.
    if (expected_ > ReplyFrameBufferSize) {
        RestartSearch();
        lastOutcome_ = ReplyOutcome::Oversize;
        return false;
    }
    if (collected_ < expected_)
        return false;
    ReplyStatusFlags.Bytes[1].store(1);
    return CmdCallback();
}

bool CKTVCommand::CmdCallback() {
    const int n = expected_;
    // The buffer starts at the 0xEE, so the sum runs from its command byte to the last payload byte.
    const std::uint8_t sum = XorChecksum(frame_ + FbCommand, n - 3);
    if (frame_[n - 1] != FrameEndByte || frame_[n - 2] != sum) {
        ReplyStatusFlags.Bytes[5].store(1);
        RestartSearch();
        lastOutcome_ = ReplyOutcome::BadFrame;
        return false;
    }

    reply_.command = frame_[FbCommand];
    reply_.slot = frame_[FbSlot];
    reply_.dataClass = frame_[FbClass];
    reply_.target = frame_[FbTarget];
    reply_.item = frame_[FbItem];
    reply_.length = frame_[FbLength] | (frame_[FbLength + 1] << 8);

    const SendItemPtr item = ReplyTarget();
    // Progress is reported for every frame that passes the checks, before its command is looked
    // at, so a refused or unknown reply moves the progress display too.
    ProgressStep(item);

    switch (reply_.command) {
    case FrameReplyAck:
        RestartSearch();
        PopIfHead(item);
        lastOutcome_ = ReplyOutcome::Acknowledged;
        return true;
    case FrameReplyRefused:
        // Unlike the other cases, this also clears the frame buffer, and it answers false so the
        // sender treats the exchange as ended without success.
        ResetAssembler();
        RewindIfHead(item);
        MarkRefusedIfHead(item);
        lastOutcome_ = ReplyOutcome::Refused;
        return false;
    case FrameReplyData:
        DispatchData(frame_ + FbPayload, item);
        RestartSearch();
        return true;
    default:
        RestartSearch();
        RewindIfHead(item);   // the whole frame goes again on the next turn
        lastOutcome_ = ReplyOutcome::UnknownCommand;
        return true;
    }
}

void CKTVCommand::ProgressStep(const SendItemPtr& item) {
    // A cleared item belongs to an abandoned transfer: its answer moves nothing.
    if (!item || item->IsRetired() || item->GetProgressNumber() == 0)
        return;
    if (item->GetFirmwareStep() != 0) {
        if (firmwareProgress_)
            firmwareProgress_(*item);
        return;
    }
    // The last item of a write batch posts WM_TRANSFER_STEP with lParam 1, and the last of a read
    // batch with 0; an item that ends both posts both.
    Post(WM_TRANSFER_PROGRESS, item->GetProgressNumber(), 0);
    if (item->IsLastOfWriteBatch())
        Post(WM_TRANSFER_STEP, 0, 1);
    if (item->IsLastOfReadBatch())
        Post(WM_TRANSFER_STEP, 0, 0);
}

void CKTVCommand::DispatchData(const std::uint8_t* payload, const SendItemPtr& item) {
    const int length = reply_.length;

    // While the handshake is pending, every data reply is filtered: only the system handshake item
    // with a single zero byte completes it, and anything else rewinds the head so the handshake
    // goes out again.
    if (StateFlags[StateHandshakePending].load() != 0) {
        if (reply_.dataClass == ClassSystem && reply_.target == SysHandshake && length == 1 &&
            payload[0] == 0) {
            PopIfHead(item);
            StateFlags[StateHandshakePending].store(0);
            lastOutcome_ = ReplyOutcome::DataStored;
        } else {
            RewindIfHead(item);
            lastOutcome_ = ReplyOutcome::DataKept;
        }
        return;
    }
    // An empty reply neither pops nor rewinds the head; it only raises EmptyReplySeen and tells
    // the view.
    if (length == 0) {
        EmptyReplySeen.store(1);
        Post(WM_EMPTY_REPLY, 0, 0);
        lastOutcome_ = ReplyOutcome::EmptyReply;
        return;
    }

    ClassRow row;
    switch (reply_.dataClass) {
    case ClassMic:
    case ClassEffect:
        // These classes still pop the head below, as a handled reply.
        break;   // never stored
    case ClassMusic:
    case ClassOutput: {
        const int slot = reply_.slot;
        // Only a block read names a preset; a block read of slot 0, an out-of-range slot or any
        // other item writes the live image.
        const bool toPreset = reply_.item == BlockReadItem && slot >= 1 && slot <= PresetSlotCount;
        // A channel outside the class's rows is not stored: it would land in other rows or
        // past the image.
        if (FindClassRow(reply_.dataClass, reply_.target, row)) {
            std::uint8_t* image = toPreset ? PresetImage(slot) : LiveParameterImage;
            CopyRow(image + row.offset, payload, length, row.size);
            // The last output row closes a read: a block read of the last preset or of the live
            // rows posts its done message, block reads of the other presets post nothing, and a
            // single-row read posts WM_ROWS_READ_DONE with its slot.
            if (reply_.dataClass == ClassOutput && reply_.target == OutputRowCount - 1) {
                if (reply_.item == BlockReadItem) {
                    if (slot == PresetSlotCount)
                        Post(WM_PRESETS_READ_DONE, PresetSlotCount, 0);
                    else if (slot == 0)
                        Post(WM_ROWS_READ_DONE, 0, 0);
                } else {
                    Post(WM_ROWS_READ_DONE, slot, 0);
                }
            }
        }
        break;
    }
    case ClassSystem:
        DispatchSystemItem(payload);
        break;
    default:
        RewindIfHead(item);
        lastOutcome_ = ReplyOutcome::DataKept;
        return;
    }
    // Reached for every known class, whether or not anything was stored, so an unmatched channel
    // still completes the item.
    PopIfHead(item);
    lastOutcome_ = ReplyOutcome::DataStored;
}

void CKTVCommand::DispatchSystemItem(const std::uint8_t* payload) {
    const int length = reply_.length;
    const int slot = reply_.slot;
    switch (reply_.target) {
    case SysPresetName: {
        if (slot < 0 || slot > PresetSlotCount)
            break;
        std::uint8_t* name =
            (slot == 0 ? LiveParameterImage : PresetImage(slot)) + PresetNameOffset;
        // Example: a 5-byte reply copies bytes 0..4 and zeroes bytes 5..14 of the name.
        const int take = std::min(length, ReplyPresetNameBytes);
        std::memcpy(name, payload, static_cast<std::size_t>(take));
        // A short reply ends the name there; bytes 13 and 14 are always cleared.
        std::memset(name + take, 0, static_cast<std::size_t>(PresetNameCopyBytes - take));
        break;
    }
    case SysInputRow: CopyRow(SystemRows.inputRow, payload, length, SystemRowSize); break;
    case SysLevelRow: CopyRow(SystemRows.levelRow, payload, length, SystemRowSize); break;
    case SysOptionRow: CopyRow(SystemRows.optionRow, payload, length, SystemRowSize); break;
    case SysPoll: {
        // PollStatusBlock is filled up to its size; the view learns the count taken through
        // lParam, and PollRepliesSeen counts every poll reply.
        const int take = std::min(length, PollStatusSize);
        for (int i = 0; i < take; ++i)
            PollStatusBlock[i] = payload[i];
        PollRepliesSeen.fetch_add(1);
        Post(WM_SYSTEM_BLOCK_RECEIVED, 0, take);
        break;
    }
    case SysVersion: {
        const int take = std::min(length, VersionTextSize);
        std::memcpy(SystemRows.versionText, payload, static_cast<std::size_t>(take));
        std::memset(SystemRows.versionText + take, 0,
                    static_cast<std::size_t>(VersionTextSize - take));
        Post(WM_VERSION_RECEIVED, 0, 0);
        break;
    }
    case SysSpeakerTypes1:
    case SysSpeakerTypes2: {
        const bool first = reply_.target == SysSpeakerTypes1;
        CopyRow(first ? SystemRows.speakerRow1 : SystemRows.speakerRow2, payload, length,
                SystemRowSize);
        // Sent, and waited for; no lock is held here, since the handler queues under SendLock.
        Owner().SendToView(WM_SYSTEM_ROWS_CHANGED, first ? 0 : 1, 0);
        break;
    }
    case SysCurrentPreset: {
        // The length-0 case returned earlier, so this first byte comes from this reply. Preset 0
        // keeps the live name and only sets the current preset to 0.
        const int p = payload[0];
        if (p > PresetSlotCount)
            break;   // no such preset: leave the live name and the current preset alone
        if (p != 0)
            std::memcpy(LiveParameterImage + PresetNameOffset, PresetImage(p) + PresetNameOffset,
                        PresetNameCopyBytes);
        SystemRows.currentPreset = static_cast<std::uint8_t>(p);
        break;
    }
    case SysModeTable:
        CopyRow(SystemRows.modeTable, payload, length, ModeTableSize);
        Post(WM_SYSTEM_ROWS_CHANGED, 0, 0);
        break;
    default:
        break;   // nothing stored (97, 98, 204 outside the handshake, unknown items)
    }
}
