#include "link/transfer_worker.h"

#include <algorithm>
#include <utility>

#include "link/ktv_command.h"
#include "link/link_clock.h"
#include "link/link_host.h"
#include "link/link_state.h"
#include "model/shared_state.h"
#include "protocol/device_frame.h"
#include "protocol/view_port.h"
#include "protocol/worker_messages.h"

namespace {

// How often (link milliseconds) the stopping UI thread answers messages sent to it while the
// worker ends.
constexpr std::int64_t PumpIntervalMs = 2;

constexpr int WiFiRestoreItem = 65;

// The WIFI-module default restore (system item 65) waits up to 50 s for its answer. The mark is
// read from the frame itself, so the item can never go out without it.
bool NeedsLongWait(const CSendData& item)
{
    const std::uint8_t* frame = item.GetFrame();
    return item.GetLength() > FrameOffItem && frame[FrameOffCommand] == FrameCmdWrite &&
           frame[FrameOffClass] == ClassSystem && frame[FrameOffTarget] == WiFiRestoreItem;
}

}  // namespace

KtvTransferPeer::KtvTransferPeer(CKTVCommand& command, std::function<SendItemPtr()> nextCommand)
    : command_(command), nextCommand_(std::move(nextCommand))
{
}

SendItemPtr KtvTransferPeer::BeginTransaction() { return command_.BeginTransaction(); }
void KtvTransferPeer::EndTransaction() { command_.EndTransaction(); }
void KtvTransferPeer::Append(SendItemPtr item) { command_.PushSendItem(std::move(item)); }

void KtvTransferPeer::PopIf(const SendItemPtr& item)
{
    std::lock_guard lock(SendLock);
    if (item && command_.Head() == item) command_.Pop();
}

SendItemPtr KtvTransferPeer::NextCommand() { return nextCommand_ ? nextCommand_() : nullptr; }

FeedResult KtvTransferPeer::Result(bool accepted) const
{
    if (accepted) return FeedResult::Accepted;
    return command_.LastOutcome() == ReplyOutcome::Refused ? FeedResult::Refused : FeedResult::Waiting;
}

FeedResult KtvTransferPeer::FeedUsbReport(std::uint8_t* report)
{
    return Result(command_.FeedUsbReport(report, static_cast<int>(HidReportSize)));
}

FeedResult KtvTransferPeer::FeedNetworkBytes(int n) { return Result(command_.FeedNetworkBytes(n)); }

// The assembler belongs to the worker, which is the caller.
void KtvTransferPeer::DiscardPartialReply() { command_.ResetAssembler(); }

TransferWorker::TransferWorker(TransferPeer& peer) : peer_(peer) {}

TransferWorker::~TransferWorker() { StopTransfer(StopMode::ThreadOnly); }

bool TransferWorker::Exists() const
{
    std::lock_guard lock(mutex_);
    return thread_.joinable();
}

bool TransferWorker::StartTransfer()
{
    EmptyReplySeen = 0;
    {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable()) {
            for (bool& e : events_) e = false;
            events_[FirmwareMode ? EvFirmware : EvParameter] = true;
            quit_ = false;
            running_ = true;
            resumed_ = false;
            ended_ = false;
            thread_ = StartLinkThread([this] { Run(); });
        }
    }
    TransferOn = 1;
    DeviceConnected = 1;
    CurrentLinkHost().TransferRunningChanged(true);
    return true;
}

bool TransferWorker::SignalStop()
{
    std::lock_guard lock(mutex_);
    if (!thread_.joinable()) return false;
    quit_ = true;
    events_[EvQuit] = true;
    cv_.notify_all();
    return true;
}

void TransferWorker::JoinWhilePumping()
{
    std::thread worker;
    if (!SignalStop()) return;
    // A request on the wire to a device that has stopped answering must not hold the stop for
    // the rest of its reply limit (up to 50 s): the wait on the socket or the report ends now.
    InterruptWaits(true);
    // The worker may be inside the reply dispatch, blocked in a message sent to this thread:
    // keep answering such messages until it has left its loop.
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            if (LinkWaitFor(cv_, lock, PumpIntervalMs, [this] { return ended_.load(); })) break;
        }
        CurrentLinkHost().PumpSentMessages();
    }
    {
        std::lock_guard lock(mutex_);
        worker = std::move(thread_);
    }
    if (worker.joinable()) worker.join();
    InterruptWaits(false);
}

// A USB report wait needs no cut: it goes in slices of ReportSliceMs and looks for the stop
// between them. The network cut reaches the socket's waits and a reconnect's ping; it is the
// worker's alone, so that a ping of another thread under way is not cut with it.
void TransferWorker::InterruptWaits(bool on)
{
    if (!net_) return;
    if (on) net_->InterruptWaits();
    else net_->ResumeWaits();
}

void TransferWorker::StopTransfer(StopMode mode)
{
    if (mode == StopMode::ThreadOnly) {
        JoinWhilePumping();
        return;
    }
    JoinWhilePumping();
    {
        std::lock_guard lock(mutex_);
        for (bool& e : events_) e = false;
        running_ = false;
        resumed_ = true;
        quit_ = false;
    }
    TransferOn = 0;
    DeviceConnected = 0;
    CurrentLinkHost().TransferRunningChanged(false);
    if (startPing_) startPing_();
}

bool TransferWorker::Sleep(std::int64_t ms)
{
    std::unique_lock lock(mutex_);
    return !LinkWaitFor(cv_, lock, ms, [this] { return quit_.load(); });
}

void TransferWorker::SuspendUntilStopped()
{
    std::lock_guard lock(mutex_);
    events_[EvSuspend] = true;
    cv_.notify_all();
}

void TransferWorker::ResetFirmwareStep()
{
    std::lock_guard lock(mutex_);
    events_[EvFirmware] = false;
}

void TransferWorker::ResetParameterStep()
{
    std::lock_guard lock(mutex_);
    events_[EvParameter] = false;
}

void TransferWorker::Run()
{
    for (;;) {
        running_ = true;
        resumed_ = true;
        Event event;
        {
            std::unique_lock lock(mutex_);
            const bool any = LinkWaitFor(cv_, lock, EventWaitMs, [this] {
                return events_[EvQuit] || events_[EvSuspend] || events_[EvFirmware] || events_[EvParameter];
            });
            if (!any) continue;
            if (events_[EvQuit]) event = EvQuit;
            else if (events_[EvSuspend]) event = EvSuspend;
            else if (events_[EvFirmware]) event = EvFirmware;
            else event = EvParameter;

            if (event == EvSuspend) {
                // Instead of suspending itself, the worker waits for the stop; nothing else wakes it.
                resumed_ = false;
                LinkWait(cv_, lock, [this] { return events_[EvQuit]; });
                continue;
            }
        }
        if (event == EvQuit) break;
        // Whatever the step, nothing goes to a USB device before the mark of its open is saved.
        if (LinkType == LinkUsb && !WaitForMark()) continue;

        if (event == EvFirmware) {
            if (PostUpdatePause) {
                ResetFirmwareStep();
                continue;
            }
            if (LinkType == LinkUsb) {
                if (TransferOn && firmware_) firmware_->RunUsbStep(*this);
                else Sleep(LinkDownPauseMs);
            } else if (LinkType == LinkNetwork) {
                if (NetLinkUp && firmware_) firmware_->RunNetStep(*this);
                else Sleep(LinkDownPauseMs);
            } else {
                Sleep(LinkDownPauseMs);
            }
            continue;
        }

        // Parameter step.
        if (UpdateExitPending || EmptyReplySeen) {
            ResetParameterStep();
            continue;
        }
        if (LinkType == LinkUsb) {
            UsbTransaction();
        } else if (LinkType == LinkNetwork) {
            if (NetLinkUp) NetTransaction();
            else Sleep(LinkDownPauseMs);
        } else {
            Sleep(LinkDownPauseMs);
        }
        turns_.fetch_add(1, std::memory_order_relaxed);
        // The pause separates transactions on the wire. A turn that only took a changed item from
        // the model wrote nothing: the change goes out on the next turn at once, so that an edit
        // waits for at most the transaction in progress and its pause.
        if (!std::exchange(changeTaken_, false)) Sleep(StepPauseMs);
    }
    std::lock_guard lock(mutex_);
    running_ = false;
    ended_ = true;
    cv_.notify_all();
}

namespace {
bool IsIdlePoll(const CSendData& item)
{
    const std::uint8_t* f = item.GetFrame();
    return f[FrameOffCommand] == FrameCmdRead && f[FrameOffClass] == ClassSystem && f[FrameOffTarget] == SysPoll;
}
}  // namespace

void TransferWorker::TakeNextCommand()
{
    SendItemPtr next = peer_.NextCommand();
    if (!next) return;
    changeTaken_ = !IsIdlePoll(*next);
    peer_.Append(std::move(next));
}

void TransferWorker::PostLinkFailed(int lParam)
{
    MainViewPort().PostToView(WM_LINK_FAILED, 0, lParam);
    // The view answers by stopping the worker and closing the link. Until then no further
    // transaction may run: its answer could report progress on a link already reported lost.
    SuspendUntilStopped();
}

void TransferWorker::ReportLongWait(const SendItemPtr& item, bool accepted)
{
    if (!item || !NeedsLongWait(*item)) return;
    MainViewPort().PostToView(WM_DEVICE_ITEM_RESULT, 0, accepted ? 1 : 0);
    // A refused restore is reported and dropped rather than repeated for ever.
    if (!accepted) peer_.PopIf(item);
}

bool TransferWorker::AnswerEnds(FeedResult fed, const SendItemPtr& head, bool longWait)
{
    if (fed == FeedResult::Waiting) return false;
    // A refused head stays queued, rewound; the next turn writes it again.
    if (longWait) ReportLongWait(head, fed == FeedResult::Accepted);
    return true;
}

IoStatus TransferWorker::ReadReport(std::uint8_t* report, std::int64_t waitMs)
{
    const std::int64_t start = LinkTime().NowMs();
    for (;;) {
        if (quit_) return IoStatus::Aborted;
        const std::int64_t left = waitMs - (LinkTime().NowMs() - start);
        if (left <= 0) return IoStatus::TimedOut;
        const IoStatus status = hid_->ReadReport(report, static_cast<int>(std::min(left, ReportSliceMs)));
        // A signal that cut the wait short (the program's own stop signals land on any thread)
        // says nothing about the device: the wait goes on for what is left of it.
        if (status != IoStatus::TimedOut && status != IoStatus::Interrupted) return status;
    }
}

bool TransferWorker::WaitForMark()
{
    if (!hid_) return true;
    while (!hid_->WaitForMark(ReportSliceMs))
        if (quit_) return false;
    return true;
}

void TransferWorker::UsbTransaction()
{
    if (!hid_) return;
    const std::int64_t start = LinkTime().NowMs();

    if (!hid_->IsOpen()) {
        // One reopen attempt per turn, always of the device this link was opened with.
        if (hid_->Reopen()) {
            if (SendItemPtr head = peer_.BeginTransaction()) head->Rewind();
            peer_.EndTransaction();
        } else {
            PostLinkFailed(0);
        }
        return;
    }
    if (!TransferOn) return;

    SendItemPtr head = peer_.BeginTransaction();
    TransactionEnd end{peer_};
    if (!head) {
        TakeNextCommand();
        return;
    }

    // A stop or a clear is honoured before the first piece only: a frame torn off after some of
    // its pieces would be completed on the device with the next frame's bytes. The few remaining
    // writes are short and bounded, so a stop waits for them.
    if (!TransferOn || quit_ || head->IsRetired()) return;
    std::uint8_t report[HidReportSize];
    while (head->NextHidPiece(report)) {
        const IoStatus written = hid_->WriteReport(report, ReportWriteLimitMs);
        if (written != IoStatus::Ok) {
            // A piece that did not go out whole would corrupt the frame on the wire: the whole
            // frame goes again once the link is back.
            head->Rewind();
            if (TransferOn) PostLinkFailed(0);
            return;
        }
    }

    const bool longWait = NeedsLongWait(*head);
    const std::int64_t limit = longWait ? LongWaitLimitMs : UsbReplyLimitMs;
    const std::int64_t reportWait = longWait ? LongWaitLimitMs : ReportWaitMs;
    for (;;) {
        if (!TransferOn) return;
        const IoStatus status = ReadReport(report, reportWait);
        if (status == IoStatus::Aborted) return;  // stop requested
        if (!TransferOn) return;
        if (status == IoStatus::Ok) {
            if (AnswerEnds(peer_.FeedUsbReport(report), head, longWait)) return;
            if (LinkTime().NowMs() - start > limit) {
                LinkSleep(10);
                if (TransferOn) PostLinkFailed(0);
                return;
            }
            continue;
        }
        if (status == IoStatus::TimedOut) {
            // A reply that comes after this must not be taken for the next request's.
            hid_->DiscardInput();
            peer_.DiscardPartialReply();
            head->Rewind();
            if (TransferOn) PostLinkFailed(0);
            return;
        }
        // The handle broke (device gone): report once and leave the turn.
        peer_.DiscardPartialReply();
        head->Rewind();
        PostLinkFailed(0);
        return;
    }
}

void TransferWorker::Reconnect()
{
    net_->Close();
    // Bytes of a reply cut off with the old connection would otherwise be completed with the
    // first bytes of the next reply.
    peer_.DiscardPartialReply();
    if (!Sleep(ReconnectPauseMs)) return;
    // A device that has left the network leaves its ping unanswered for seconds: the stop cuts it.
    net_->ConnectOnWorker();
}

void TransferWorker::ReconnectOrGiveUp(int failureParam)
{
    if (net_->IsDeviceInSubnet()) {
        Reconnect();
        return;
    }
    NetLinkUp = 0;
    PostLinkFailed(failureParam);
}

void TransferWorker::NetTransaction()
{
    if (!net_) return;
    const std::int64_t start = LinkTime().NowMs();

    SendItemPtr head = peer_.BeginTransaction();
    TransactionEnd end{peer_};
    if (!head) {
        TakeNextCommand();
        return;
    }
    if (head->GetFirmwareStep() != 0) return;
    if (head->IsRetired()) return;

    const int sends = head->GetSendCount() + 1;
    head->SetSendCount(sends);
    if (sends == NetSendLimit) {
        NetLinkUp = 0;
        PostLinkFailed(0);
        return;
    }
    if (sends > NetSendLimit) return;

    if (!net_->Send(head->GetFrame(), head->GetLength())) {
        if (quit_) return;  // cut short by the stop: the link is the stopper's to close
        Reconnect();
        return;
    }

    const bool longWait = NeedsLongWait(*head);
    const std::int64_t limit = longWait ? LongWaitLimitMs : NetReplyLimitMs;
    for (;;) {
        if (quit_) return;
        int count = 0;
        const int got = net_->Receive(count);
        // A receive cut short by the stop ends the turn quietly: neither a reconnect nor a
        // failure report, the stopper closes or restarts the link.
        if (quit_) return;
        if (got > 0 && count > 0) {
            const int fed = std::min(got, static_cast<int>(NetReceiveBufferSize));
            if (AnswerEnds(peer_.FeedNetworkBytes(fed), head, longWait)) return;
            // Whole seconds, as the limit has always been counted.
            if ((LinkTime().NowMs() - start) / 1000 >= limit / 1000) {
                if (DeviceConnected) ReconnectOrGiveUp(2);
                return;
            }
            continue;
        }
        const bool timedOut = got == NetTimedOut || got == NetWouldBlock;
        if (timedOut && longWait && LinkTime().NowMs() - start < limit) continue;
        // A time-out, and equally a closed or reset connection (which would otherwise answer at
        // once, again and again, until the reply limit).
        ReconnectOrGiveUp(0);
        return;
    }
}
