#pragma once
// The transfer worker: the one thread that carries frames between the PC and the device. It runs
// request/reply transactions one after another: the head of the send queue goes out over the
// active transport, replies are read until the assembler has accepted the answer, and after a
// short pause the next turn starts. With an empty queue it appends the model's next command (a
// changed item or the idle poll), so a poll goes out every other turn while a link is open.
//
// The UI thread starts and stops it (StartTransfer / StopTransfer) and otherwise only queues
// frames. The worker takes SendLock only inside queue operations and holds no lock across a
// transport call or a wait. Every wait of the worker ends early when a stop is requested: its own
// waits through the link clock, and the transports' waits on the device, which the stop cuts
// short (a reconnect's ping among them); so a stop never waits for the device.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "link/transport.h"
#include "protocol/send_data.h"

// What one feed of reply bytes gave.
enum class FeedResult {
    Waiting,   // no accepted answer yet: keep reading
    Accepted,  // the answer to the item in flight was accepted (or dropped with the head kept)
    Refused,   // the device refused the item: it stays queued, rewound, and goes out next turn
};

// What the worker needs of the command object (queue and reply assembler) and the model.
class TransferPeer {
public:
    virtual ~TransferPeer() = default;
    // The head of the send queue, remembered as the item in flight; null when the queue is empty.
    virtual SendItemPtr BeginTransaction() = 0;
    virtual void EndTransaction() = 0;
    // Appends at the end of the queue.
    virtual void Append(SendItemPtr item) = 0;
    // Removes item when it is still the head.
    virtual void PopIf(const SendItemPtr& item) = 0;
    // The model's next command: the first changed item's write, the idle poll, or null.
    virtual SendItemPtr NextCommand() = 0;
    // Hands one 65-byte input report to the assembler.
    virtual FeedResult FeedUsbReport(std::uint8_t* report) = 0;
    // Hands n bytes of NetReceiveBuffer to the assembler.
    virtual FeedResult FeedNetworkBytes(int n) = 0;
    // Forgets a reply collected only in part: after a time-out or a new connection its rest will
    // never come, and the next reply must not be read as its continuation.
    virtual void DiscardPartialReply() {}
};

// Ends the transaction that BeginTransaction opened on every way out of a step.
struct TransactionEnd {
    TransferPeer& peer;
    ~TransactionEnd() { peer.EndTransaction(); }
};

class CKTVCommand;

// The peer of the running program: the view's command object and the model's change scan.
class KtvTransferPeer : public TransferPeer {
public:
    KtvTransferPeer(CKTVCommand& command, std::function<SendItemPtr()> nextCommand);
    SendItemPtr BeginTransaction() override;
    void EndTransaction() override;
    void Append(SendItemPtr item) override;
    void PopIf(const SendItemPtr& item) override;
    SendItemPtr NextCommand() override;
    FeedResult FeedUsbReport(std::uint8_t* report) override;
    FeedResult FeedNetworkBytes(int n) override;
    void DiscardPartialReply() override;

private:
    FeedResult Result(bool accepted) const;
    CKTVCommand& command_;
    std::function<SendItemPtr()> nextCommand_;
};

class TransferWorker;

// The firmware exchange that a start in firmware mode runs instead of parameter steps.
class FirmwareStepRunner {
public:
    virtual ~FirmwareStepRunner() = default;
    virtual void RunUsbStep(TransferWorker& worker) = 0;
    virtual void RunNetStep(TransferWorker& worker) = 0;
};

// How StopTransfer ends the worker: Full for every link close (the worker is forgotten, the
// transfer flags are cleared and the reachability timer restarts), ThreadOnly when the program
// closes.
enum class StopMode { Full, ThreadOnly };

class TransferWorker {
public:
    // Limits of the transactions, in link milliseconds.
    static constexpr int EventWaitMs = 5000;
    static constexpr int StepPauseMs = 5;
    static constexpr int LinkDownPauseMs = 50;
    static constexpr int ReportWriteLimitMs = 1000;
    static constexpr int ReportWaitMs = 5000;
    // A report wait is cut into slices of this length, so that a stop need not wait 5 s.
    static constexpr std::int64_t ReportSliceMs = 50;
    static constexpr int UsbReplyLimitMs = 3000;
    static constexpr int NetReplyLimitMs = 4000;
    static constexpr int ReconnectPauseMs = 2000;
    static constexpr int LongWaitLimitMs = 50000;
    static constexpr int NetSendLimit = 3;  // the third send of one item is the link failure

    explicit TransferWorker(TransferPeer& peer);
    ~TransferWorker();  // ends a running worker (thread only)
    TransferWorker(const TransferWorker&) = delete;
    TransferWorker& operator=(const TransferWorker&) = delete;

    void SetHidTransport(HidTransport* hid) { hid_ = hid; }
    void SetNetTransport(NetTransport* net) { net_ = net; }
    void SetFirmwareRunner(FirmwareStepRunner* runner) { firmware_ = runner; }
    // Restarts the reachability timer after a full stop (CNet_Socket::StartPing).
    void SetStartPing(std::function<void()> startPing) { startPing_ = std::move(startPing); }

    // Creates and starts the worker when none exists (firmware or parameter steps by
    // FirmwareMode); an existing worker is left alone. Clears EmptyReplySeen, sets TransferOn and
    // the connected flag. Answers true.
    bool StartTransfer();
    // Ends the worker and waits for it while the UI thread keeps answering messages sent to it.
    void StopTransfer(StopMode mode);
    // Asks the worker to end and returns at once; a later StopTransfer waits for it and finishes
    // the stop. False when no worker exists.
    bool SignalStop();

    bool Exists() const;
    bool IsRunning() const { return running_.load(); }
    bool IsResumed() const { return resumed_.load(); }
    bool StopRequested() const { return quit_.load(); }
    // Transactions run so far (tests and benchmarks).
    std::uint64_t Turns() const { return turns_.load(); }

    // For the firmware steps: sleeps ms link milliseconds; false when a stop cut it short.
    bool Sleep(std::int64_t ms);
    // Reads one HID report within waitMs in short slices, so that a stop waits for one slice at
    // most; TimedOut, Ok, Closed/Failed, or Aborted when a stop was requested. A read that a
    // signal interrupted is read again within the wait.
    IoStatus ReadReport(std::uint8_t* report, std::int64_t waitMs);
    // A failed firmware read: the worker does nothing more until it is stopped.
    void SuspendUntilStopped();
    // Manual-reset step events, as the firmware steps drive them.
    void ResetFirmwareStep();
    void ResetParameterStep();
    HidTransport* Hid() const { return hid_; }
    NetTransport* Net() const { return net_; }
    TransferPeer& Peer() { return peer_; }

private:
    enum Event { EvQuit = 0, EvSuspend = 1, EvFirmware = 2, EvParameter = 3 };

    void Run();
    // Waits in slices of ReportSliceMs, so that a stop is seen, until the USB device may be used
    // (HidTransport::WaitForMark); false when a stop came first.
    bool WaitForMark();
    void UsbTransaction();
    void NetTransaction();
    // With an empty queue: appends the model's next command (the idle poll when nothing changed).
    void TakeNextCommand();
    void Reconnect();
    // Reconnects while the device's address is still local, else gives the network link up and
    // reports the failure with failureParam.
    void ReconnectOrGiveUp(int failureParam);
    // True when a feed ended the transaction (the answer was taken or refused).
    bool AnswerEnds(FeedResult fed, const SendItemPtr& head, bool longWait);
    void PostLinkFailed(int lParam);
    void ReportLongWait(const SendItemPtr& item, bool accepted);
    void JoinWhilePumping();
    // Cuts the transports' waits short for a stop (on), or lets them wait again (off) once the
    // worker's thread has left.
    void InterruptWaits(bool on);

    TransferPeer& peer_;
    HidTransport* hid_ = nullptr;
    NetTransport* net_ = nullptr;
    FirmwareStepRunner* firmware_ = nullptr;
    std::function<void()> startPing_;

    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool events_[4] = {false, false, false, false};
    std::thread thread_;
    std::atomic<bool> quit_{false};
    std::atomic<bool> running_{false};
    std::atomic<bool> resumed_{true};
    std::atomic<bool> ended_{true};
    std::atomic<std::uint64_t> turns_{0};
    bool changeTaken_ = false;  // worker thread only: this turn appended a changed item
};
