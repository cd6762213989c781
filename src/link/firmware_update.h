#pragma once
// The firmware update: the parsed file, the packets that carry it (one per transaction, each
// answered by the device before the next is built), the progress and status they drive, the
// worker's firmware steps over USB and TCP, and the reconnect attempt of the update thread.
#include <atomic>
#include <cstdint>
#include <string>

#include "link/firmware_file.h"
#include "link/transfer_worker.h"
#include "protocol/send_data.h"

// Exchange codes: frame byte 8 of every firmware packet, and the send item's firmware step.
constexpr int FwBurst = 0xFF;          // connect burst, not a frame
constexpr int FwApply = '6';           // "HEXApply"
constexpr int FwStart = '7';           // "HEXStart"
constexpr int FwData = '8';            // "HEXData"
constexpr int FwEnd = '9';             // "HEXEnd"
constexpr int FwDspInfo = ':';         // "IAP_DSP_REQUEST_INFO"
constexpr int FwDspData = ';';         // DSP data
constexpr int FwDspChunk = 44;
constexpr int FwMcuChunk = 48;

// What the update needs of the view and the transports beyond the worker. The view implements it;
// tests fake it. Called on the worker (DeleteUsbPathValue, ReopenHidDevice, IsNetReachable) and
// on the update thread (the reconnect attempt).
class FirmwareLinkOps {
public:
    virtual ~FirmwareLinkOps() = default;
    virtual bool OpenFirstHidDevice() = 0;
    virtual bool DeleteUsbPathValue() = 0;
    virtual bool ReopenHidDevice() = 0;
    virtual bool IsNetReachable() = 0;
    virtual bool NetConnect() = 0;
    virtual void ClearSendQueue() = 0;
    virtual bool StartTransfer() = 0;
    virtual void ShowLinkFailure() = 0;
    // The view's own progress control: range 0..upper.
    virtual void SetViewProgressRange(int upper) = 0;
    // The firmware dialog is open.
    virtual bool DialogOpen() = 0;
    // Closes the device or the connection that a cancelled reconnect attempt has just opened
    // (LinkUsb or LinkNetwork); nothing was started over it.
    virtual void CloseUnusedLink(int linkType) { (void)linkType; }
};

class FirmwareUpdate : public FirmwareStepRunner {
public:
    // Wait limits of the exchange, in link milliseconds.
    static constexpr int BurstUsbMs = 1000;
    static constexpr int BurstNetMs = 4000;
    static constexpr int BurstPauseMs = 5;
    static constexpr int ApplyRestartMs = 5000;

    explicit FirmwareUpdate(FirmwareLinkOps& ops);

    // Parses the file at path and resets the update state. False, with "Update file error!"
    // shown and nothing to send, when the file cannot be read or has no valid layout; the
    // chosen path is forgotten when the file cannot be opened.
    bool ParseFirmwareFile(const std::string& path);
    // The same from bytes already read (tests, fuzzing).
    bool ParseFirmwareBytes(const std::uint8_t* data, std::size_t length);
    const FirmwareUpdateFile& File() const { return file_; }
    unsigned FirmwareStepTotal() const { return file_.stepTotal; }
    // Something can be sent: a parse succeeded since the last reset.
    bool Ready() const { return ready_; }

    // Appends the next packet(s) to the queue; nothing once the end packet was built.
    void NextFirmwarePacket(TransferPeer& peer);
    // The reply path's progress step for an answered packet (worker thread).
    void OnPacketAnswered(const CSendData& packet);
    // The dialog's bar is scaled to 0..FirmwareStepTotal, position 0 (UI thread, at the start).
    void ScaleProgress();

    // FirmwareStepRunner
    void RunUsbStep(TransferWorker& worker) override;
    void RunNetStep(TransferWorker& worker) override;

    // One reconnect attempt of the update thread by LinkType; retry false is the final one. A set
    // cancel flag (the dialog has been left) makes the attempt a no-op: it closes what it opened
    // and gives the link type back (never a link in use), starts nothing, says nothing and answers
    // false. It counts as running from its first step, before it looks at the flag: connection
    // management opens no link while one runs.
    bool RetryFirmwareConnect(bool retry, const std::atomic<bool>* cancel = nullptr);
    // Reconnect attempts at work now (one may outlive its dialog).
    int RetryAttemptsRunning() const { return retryAttempts_.load(); }

    // Builds one packet: code, payload (at most 48 bytes), progress number.
    static SendItemPtr BuildFirmwarePacket(int code, const std::uint8_t* payload, int length, int progress);
    static SendItemPtr BuildBurstItem();
    // Bytes 1..64 alternate 0x43 and 0x11.
    static void FillBurstReport(std::uint8_t* report65);

private:
    void ResetState();
    bool Accept(FirmwareParseResult result, FirmwareUpdateFile&& file);
    void Append(TransferPeer& peer, SendItemPtr item);
    void QueueEnd(TransferPeer& peer);
    void DspSequence(TransferPeer& peer);
    void McuSequence(TransferPeer& peer);
    void Status(const char* english, const char* chinese);
    int ReadLimitMs(int code) const;
    void Fail(TransferWorker& worker);
    // The head packet of this turn (the next one built when the queue is empty), its code noted
    // and its send counted; null, after a short sleep, when there is nothing to send.
    SendItemPtr TakePacket(TransferWorker& worker);
    // How both steps open: the packet TakePacket gives, rewound; null when there is none, or when
    // it has gone out more often than its limit (infoSendLimit for the request for information,
    // else two), which fails the update.
    SendItemPtr OpenPacket(TransferWorker& worker, int infoSendLimit);
    // What a cancelled reconnect attempt does with the link it has just opened.
    void CloseLeftLink(int linkType);
    enum class NetReopen { Connected, Failed, Stopped };
    // Closes the connection and, after pauseMs, opens it again while the device is reachable.
    NetReopen ReconnectNet(TransferWorker& worker, NetTransport& net, int pauseMs);

    FirmwareLinkOps& ops_;
    FirmwareUpdateFile file_;
    bool ready_ = false;
    bool burstPending_ = false;
    bool dspStarted_ = false;
    bool mcuStarted_ = false;
    std::size_t dspPos_ = 0;
    std::size_t mcuPos_ = 0;
    int progressNumber_ = 0;
    // Progress as the dialog's bar shows it (the bar is moved by posted positions).
    std::atomic<int> barUpper_{0};
    std::atomic<int> barPos_{0};
    bool dataFlag_ = false;
    std::atomic<int> retryAttempts_{0};
};
