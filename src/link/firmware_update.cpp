#include "link/firmware_update.h"

#include <algorithm>
#include <cstring>

#include "link/firmware_record_state.h"
#include "link/link_clock.h"
#include "link/link_host.h"
#include "link/link_state.h"
#include "model/shared_state.h"
#include "model/ui_text.h"
#include "protocol/device_frame.h"
#include "protocol/firmware_messages.h"
#include "protocol/view_port.h"
#include "protocol/worker_messages.h"

namespace {

std::string Localised(const char* english, const char* chinese)
{
    return LanguageFlag == 0 ? std::string(english) : UiText(chinese);
}

constexpr const char* FileErrorEn = "Update file error!";
constexpr const char* FileErrorCn = "更新文件错误!";
constexpr const char* ProgrammingEn = "Programming Do not interrupt";
constexpr const char* ProgrammingCn = "数据传输中 请勿中断";
constexpr const char* FailedEn = "The firmware update failed";
constexpr const char* FailedCn = "固件更新失败";
constexpr const char* FailedBangEn = "The firmware update failed!";
constexpr const char* FailedBangCn = "固件更新失败!";
constexpr const char* ConnectedUsbEn = "Connected Usb";
constexpr const char* ConnectedUsbCn = "连接Usb";
constexpr const char* ConnectedNetEn = "Connected NetWork";
constexpr const char* ConnectedNetCn = "连接网络";
constexpr const char* ErasingEn = "Erasing......";
constexpr const char* ErasingCn = "擦除中......";
constexpr int ReadStepMs = 1000;
constexpr int MaxSendsInfo = 4;
constexpr int MaxSends = 2;
constexpr int SendRetryPauseMs = 1000;

void PostLinkFailed() { MainViewPort().PostToView(WM_LINK_FAILED, 0, 0); }

}  // namespace

FirmwareUpdate::FirmwareUpdate(FirmwareLinkOps& ops) : ops_(ops) {}

SendItemPtr FirmwareUpdate::BuildFirmwarePacket(int code, const std::uint8_t* payload, int length, int progress)
{
    if (length < 0 || length > FwMcuChunk) return nullptr;
    auto item = std::make_shared<CSendData>();
    const int frameLength = length + 16;
    std::uint8_t* buf = item->FrameBuffer();
    if (length > 0) std::memcpy(buf + 14, payload, static_cast<std::size_t>(length));
    FrameFields f;
    f.command = FrameCmdWrite;
    f.slot = 0;
    f.dataClass = 9;
    f.target = static_cast<std::uint8_t>(code);
    f.item = 0;
    f.linkFlag = 0;
    if (!FinishFrame(buf, frameLength, f) || !item->SetLength(frameLength)) return nullptr;
    item->SetFirmwareStep(code);
    item->SetProgressNumber(progress);
    return item;
}

SendItemPtr FirmwareUpdate::BuildBurstItem()
{
    auto item = std::make_shared<CSendData>();
    item->SetFirmwareStep(FwBurst);
    return item;
}

void FirmwareUpdate::FillBurstReport(std::uint8_t* report65)
{
    report65[0] = 0;
    for (int i = 1; i < HidReportSize; ++i) report65[i] = (i % 2) ? 0x43 : 0x11;
}

void FirmwareUpdate::ResetState()
{
    FirmwareRecordState = HexRecordState{};
    file_ = FirmwareUpdateFile{};
    ready_ = false;
    burstPending_ = false;
    dspStarted_ = mcuStarted_ = false;
    dspPos_ = mcuPos_ = 0;
    progressNumber_ = 0;
    dataFlag_ = false;
    PostUpdatePause = 0;
}

bool FirmwareUpdate::Accept(FirmwareParseResult result, FirmwareUpdateFile&& file)
{
    if (result != FirmwareParseResult::Ok) {
        // Nothing is sent from a file that is not an update file: the device never sees the
        // connect burst of an update that could not finish.
        MainViewPort().ShowNotice(Localised(FileErrorEn, FileErrorCn), 2001);
        return false;
    }
    file_ = std::move(file);
    burstPending_ = true;
    ready_ = true;
    ops_.SetViewProgressRange(static_cast<int>(file_.stepTotal) - 6);
    return true;
}

bool FirmwareUpdate::ParseFirmwareBytes(const std::uint8_t* data, std::size_t length)
{
    ResetState();
    FirmwareUpdateFile file;
    const FirmwareParseResult r = ::ParseFirmwareBytes(data, length, file);
    return Accept(r, std::move(file));
}

bool FirmwareUpdate::ParseFirmwareFile(const std::string& path)
{
    ResetState();
    FirmwareUpdateFile file;
    const FirmwareParseResult r = LoadFirmwareFile(path, file);
    if (r == FirmwareParseResult::CannotOpen) FirmwareFilePath = std::string();
    return Accept(r, std::move(file));
}

void FirmwareUpdate::Append(TransferPeer& peer, SendItemPtr item)
{
    if (item) peer.Append(std::move(item));
}

void FirmwareUpdate::QueueEnd(TransferPeer& peer)
{
    const std::uint8_t sum = file_.endChecksum;
    Append(peer, BuildFirmwarePacket(FwEnd, &sum, 1, ++progressNumber_));
}

void FirmwareUpdate::NextFirmwarePacket(TransferPeer& peer)
{
    if (!ready_) return;
    if (burstPending_) {
        Append(peer, BuildBurstItem());
        burstPending_ = false;
        return;
    }
    if (dspPos_ < file_.dsp.size()) DspSequence(peer);
    else if (mcuPos_ < file_.mcu.size()) McuSequence(peer);
}

void FirmwareUpdate::DspSequence(TransferPeer& peer)
{
    const std::uint8_t zeros[16] = {};
    if (!dspStarted_) {
        dspStarted_ = true;
        Append(peer, BuildFirmwarePacket(FwApply, zeros, 16, ++progressNumber_));
        Append(peer, BuildFirmwarePacket(FwDspInfo, zeros, 16, ++progressNumber_));
        return;
    }
    std::uint8_t payload[FwMcuChunk] = {};
    const std::uint32_t address = static_cast<std::uint32_t>(dspPos_);
    for (int k = 0; k < 4; ++k) payload[k] = static_cast<std::uint8_t>(address >> (8 * k));
    const std::size_t left = file_.dsp.size() - dspPos_;
    const std::size_t take = std::min<std::size_t>(FwDspChunk, left);
    std::memcpy(payload + 4, file_.dsp.data() + dspPos_, take);
    Append(peer, BuildFirmwarePacket(FwDspData, payload, FwMcuChunk, ++progressNumber_));
    dspPos_ += take;
    if (dspPos_ == file_.dsp.size() && !file_.HasMcu()) QueueEnd(peer);
}

void FirmwareUpdate::McuSequence(TransferPeer& peer)
{
    if (!mcuStarted_) {
        mcuStarted_ = true;
        // A DSP part has already sent "HEXApply".
        if (!file_.HasDsp()) {
            const std::uint8_t zeros[16] = {};
            Append(peer, BuildFirmwarePacket(FwApply, zeros, 16, ++progressNumber_));
        }
        Append(peer, BuildFirmwarePacket(FwStart, file_.mcu.data(), 4, ++progressNumber_));
        mcuPos_ = 4;
    }
    std::uint8_t payload[FwMcuChunk];
    std::memset(payload, 0xFF, sizeof payload);
    const std::size_t left = file_.mcu.size() - mcuPos_;
    const std::size_t take = std::min<std::size_t>(FwMcuChunk, left);
    std::memcpy(payload, file_.mcu.data() + mcuPos_, take);
    Append(peer, BuildFirmwarePacket(FwData, payload, FwMcuChunk, ++progressNumber_));
    mcuPos_ += take;
    if (mcuPos_ == file_.mcu.size()) QueueEnd(peer);
}

void FirmwareUpdate::Status(const char* english, const char* chinese)
{
    if (UpdateExitPending) return;
    CurrentLinkHost().SetFirmwareStatus(Localised(english, chinese));
}

void FirmwareUpdate::ScaleProgress()
{
    barUpper_ = static_cast<int>(file_.stepTotal);
    barPos_ = 0;
    MainViewPort().PostToView(WM_FIRMWARE_PROGRESS, FirmwareProgressRange, barUpper_.load());
}

void FirmwareUpdate::OnPacketAnswered(const CSendData& packet)
{
    const int upper = barUpper_.load();
    int position = barPos_.load() + 1;
    const int belowTop = std::max(0, upper - 1);
    switch (packet.GetFirmwareStep()) {
    case FwApply:
        Status("Firmware update begins Do not interrupt", "固件更新开始 请勿中断");
        dataFlag_ = false;
        break;
    case FwStart:
        dataFlag_ = false;
        break;
    case FwData:
        if (!dataFlag_) {
            Status(ProgrammingEn, ProgrammingCn);
            dataFlag_ = true;
        }
        position = std::min(position, belowTop);
        break;
    case FwDspInfo:
        Status(ProgrammingEn, ProgrammingCn);
        dataFlag_ = true;
        break;
    case FwDspData:
        Status(ProgrammingEn, ProgrammingCn);
        position = std::min(position, belowTop);
        dataFlag_ = true;
        break;
    case FwEnd:
        Status("Update successfully", "更新完成");
        position = upper;
        dataFlag_ = false;
        PostUpdatePause = 1;
        MainViewPort().PostToView(WM_FIRMWARE_UPDATE_DONE, 0, 57);
        break;
    default:
        return;
    }
    if (UpdateExitPending) return;
    barPos_ = position;
    MainViewPort().PostToView(WM_FIRMWARE_PROGRESS, FirmwareProgressMove, position);
}

int FirmwareUpdate::ReadLimitMs(int code) const
{
    switch (code) {
    case FwApply: return 3000;
    case FwStart: return 8000;
    case FwData: return 2000;
    case FwEnd: return 2000;
    case FwDspInfo: return 40000;
    case FwDspData: return 10000;
    default: return 2000;
    }
}

SendItemPtr FirmwareUpdate::TakePacket(TransferWorker& worker)
{
    TransferPeer& peer = worker.Peer();
    SendItemPtr item = peer.BeginTransaction();
    if (!item) {
        peer.EndTransaction();
        NextFirmwarePacket(peer);
        item = peer.BeginTransaction();
    }
    if (!item) {
        worker.Sleep(50);
        return nullptr;
    }
    LastIapCommand = item->GetFirmwareStep();
    item->SetSendCount(item->GetSendCount() + 1);
    return item;
}

FirmwareUpdate::NetReopen FirmwareUpdate::ReconnectNet(TransferWorker& worker, NetTransport& net, int pauseMs)
{
    net.Close();
    // The rest of a reply cut off with the old connection never comes; kept, its first bytes
    // would be completed with the next answer's and that answer lost.
    worker.Peer().DiscardPartialReply();
    if (pauseMs > 0 && !worker.Sleep(pauseMs)) return NetReopen::Stopped;
    if (ops_.IsNetReachable() && net.ConnectOnWorker()) return NetReopen::Connected;
    // A connect cut short by the stop (Quit in the dialog) is no failure of the link.
    return worker.StopRequested() ? NetReopen::Stopped : NetReopen::Failed;
}

SendItemPtr FirmwareUpdate::OpenPacket(TransferWorker& worker, int infoSendLimit)
{
    const SendItemPtr item = TakePacket(worker);
    if (!item) return nullptr;
    const int limit = item->GetFirmwareStep() == FwDspInfo ? infoSendLimit : MaxSends;
    if (item->GetSendCount() > limit) {
        Fail(worker);
        return nullptr;
    }
    item->Rewind();
    return item;
}

void FirmwareUpdate::Fail(TransferWorker& worker)
{
    // One failure report; the worker then waits for the view to stop it.
    worker.SuspendUntilStopped();
    PostLinkFailed();
}

void FirmwareUpdate::RunUsbStep(TransferWorker& worker)
{
    HidTransport* hid = worker.Hid();
    if (!hid || !hid->IsOpen() || !TransferOn) {
        worker.Sleep(50);  // nothing to do yet; do not spin
        return;
    }
    TransferPeer& peer = worker.Peer();
    const std::int64_t start = LinkTime().NowMs();
    TransactionEnd end{peer};
    const SendItemPtr item = OpenPacket(worker, MaxSendsInfo);
    if (!item) return;
    const int code = item->GetFirmwareStep();

    std::uint8_t report[HidReportSize];
    if (code == FwBurst) {
        FillBurstReport(report);
        Status(ConnectedUsbEn, ConnectedUsbCn);
        while (LinkTime().NowMs() - start <= BurstUsbMs) {
            hid->WriteReport(report, 20);
            if (!worker.Sleep(BurstPauseMs)) return;
        }
        peer.PopIf(item);
        return;
    }

    // A clear is honoured before the first piece only: a packet is never torn on the wire.
    if (item->IsRetired()) return;
    while (item->NextHidPiece(report)) {
        if (hid->WriteReport(report, TransferWorker::ReportWriteLimitMs) != IoStatus::Ok) {
            Fail(worker);
            return;
        }
    }

    const int limit = ReadLimitMs(code);
    if (code == FwDspInfo) Status(ErasingEn, ErasingCn);
    bool restartAfterApply = false;
    int emptySteps = 0;
    for (;;) {
        if (!TransferOn || worker.StopRequested()) return;
        const IoStatus s = worker.ReadReport(report, ReadStepMs);
        if (s == IoStatus::Ok) {
            if (UpdateExitPending) return;
            FeedResult fed = FeedResult::Waiting;
            if (report[9] == static_cast<std::uint8_t>(code)) fed = peer.FeedUsbReport(report);
            if (fed == FeedResult::Accepted) {
                restartAfterApply = code == FwApply;
                break;
            }
            if (fed == FeedResult::Refused || item->IsRefused()) {
                // The device may refuse the request for information while it erases; it goes
                // out again next turn. Any other refusal ends the update.
                if (code != FwDspInfo) Fail(worker);
                return;
            }
            if (LinkTime().NowMs() - start > limit) {
                worker.Sleep(10);
                if (TransferOn) Fail(worker);
                return;
            }
            continue;
        }
        if (s == IoStatus::TimedOut) {
            if (++emptySteps < limit / ReadStepMs) continue;
            if (!TransferOn) return;
            TransferOn = 0;
            peer.DiscardPartialReply();
            Fail(worker);
            restartAfterApply = code == FwApply;
            break;
        }
        if (s == IoStatus::Aborted) return;
        // The read failed (the device went away): report it once; "HEXApply" still goes on to
        // the restart, as the device leaves for its update mode there.
        peer.DiscardPartialReply();
        Fail(worker);
        restartAfterApply = code == FwApply;
        break;
    }
    if (!restartAfterApply) return;
    // After "HEXApply" the device restarts into its update mode: wait, then open it afresh.
    if (!worker.Sleep(ApplyRestartMs)) return;
    ops_.DeleteUsbPathValue();
    if (!ops_.ReopenHidDevice()) Fail(worker);
}

void FirmwareUpdate::RunNetStep(TransferWorker& worker)
{
    NetTransport* net = worker.Net();
    if (!net || !ops_.IsNetReachable()) {
        worker.Sleep(100);
        return;
    }
    TransferPeer& peer = worker.Peer();
    const std::int64_t start = LinkTime().NowMs();
    TransactionEnd end{peer};
    const SendItemPtr item = OpenPacket(worker, MaxSends);
    if (!item) return;
    const int code = item->GetFirmwareStep();

    std::uint8_t report[HidReportSize];
    if (code == FwBurst) {
        FillBurstReport(report);
        Status(ConnectedNetEn, ConnectedNetCn);
        while (LinkTime().NowMs() - start <= BurstNetMs) {
            if (!net->Send(report, HidReportSize) &&
                (worker.StopRequested() ||
                 ReconnectNet(worker, *net, TransferWorker::ReconnectPauseMs) == NetReopen::Stopped))
                return;
            if (!worker.Sleep(BurstPauseMs)) return;
        }
        peer.PopIf(item);
        return;
    }

    // Firmware packets travel as whole 65-byte reports, exactly as written to USB.
    if (item->IsRetired()) return;
    while (item->NextHidPiece(report)) {
        if (!net->Send(report, HidReportSize)) {
            if (worker.StopRequested()) return;  // cut short by the stop, which closes the link
            const NetReopen reopened = ReconnectNet(worker, *net, SendRetryPauseMs);
            if (reopened == NetReopen::Connected) item->Rewind();
            if (reopened == NetReopen::Failed) Fail(worker);
            return;
        }
    }

    if (code == FwEnd) {
        // The device restarts at the end and does not answer it.
        OnPacketAnswered(*item);
        peer.PopIf(item);
        return;
    }
    int timeout = 10000;
    switch (code) {
    case FwStart: timeout = 8000; break;
    case FwData: timeout = 2000; break;
    case FwDspInfo:
        timeout = 50000;
        Status(ErasingEn, ErasingCn);
        break;
    default: break;
    }
    net->SetReceiveTimeout(timeout);
    for (;;) {
        if (worker.StopRequested()) return;
        int count = 0;
        const int r = net->ReceiveSmall(count);
        // A wait cut short by the stop is no time-out: no reconnect (its ping would hold the stop
        // for seconds) and no failure report; the stopper closes the link.
        if (worker.StopRequested()) return;
        // A connection the device closed is lost as surely as a reset one: sent on again, the
        // packet would only use up its sends without an answer.
        const bool lost = r == NetReset || (r == 0 && count == 0);
        if (lost || r == NetTimedOut || r == NetWouldBlock || r == NetAborted) {
            const int pause = lost ? TransferWorker::ReconnectPauseMs : 0;
            if (ReconnectNet(worker, *net, pause) == NetReopen::Failed) Fail(worker);
            return;
        }
        if (r <= 0 || count <= 0) return;  // nothing received: the next turn sends again
        if (peer.FeedNetworkBytes(count) == FeedResult::Accepted) return;
        // Bytes that never make the answer would keep this step receiving for as long as they
        // come: once the receive time-out has passed since the step began, it ends as a time-out
        // does, and the packet's send count ends the update if it keeps happening.
        if (LinkTime().NowMs() - start >= timeout) {
            if (ReconnectNet(worker, *net, 0) == NetReopen::Failed) Fail(worker);
            return;
        }
    }
}

void FirmwareUpdate::CloseLeftLink(int linkType)
{
    // No road of the view opens a link while an attempt is at work (ConnectionManager::
    // OpeningRefused), so what is open now is what this attempt opened. A link in use all the same
    // is not the attempt's to close.
    if (DeviceConnected) return;
    ops_.CloseUnusedLink(linkType);
    // A device's open sets the link type; the dialog that chose it has gone, so it goes back too.
    LinkType = LinkNone;
}

bool FirmwareUpdate::RetryFirmwareConnect(bool retry, const std::atomic<bool>* cancel)
{
    struct Counted {
        std::atomic<int>& n;
        explicit Counted(std::atomic<int>& count) : n(count) { ++n; }
        ~Counted() { --n; }
    } counted(retryAttempts_);
    auto cancelled = [cancel] { return cancel && cancel->load(); };
    if (cancelled()) return false;
    if (LinkType == LinkUsb) {
        if (ops_.OpenFirstHidDevice()) {
            if (cancelled()) {
                CloseLeftLink(LinkUsb);
                return false;
            }
            ops_.ClearSendQueue();
            FirmwareMode = 1;
            ops_.StartTransfer();
            return true;
        }
        if (cancelled()) return false;
        if (retry) {
            Status(ConnectedUsbEn, ConnectedUsbCn);
            ops_.DeleteUsbPathValue();
            return false;
        }
        FirmwareMode = 0;
        ops_.ShowLinkFailure();
        ops_.ClearSendQueue();
        if (ops_.DialogOpen()) MainViewPort().ShowNotice(Localised(FailedBangEn, FailedBangCn), 2001);
        return false;
    }
    if (ops_.IsNetReachable() && ops_.NetConnect()) {
        if (cancelled()) {
            CloseLeftLink(LinkNetwork);
            return false;
        }
        ops_.ClearSendQueue();
        FirmwareMode = 1;
        NetLinkUp = 1;
        ops_.StartTransfer();
        return true;
    }
    if (cancelled()) return false;
    if (retry) {
        Status(ConnectedNetEn, ConnectedNetCn);
        return false;
    }
    FirmwareMode = 0;
    ops_.ClearSendQueue();
    Status(FailedEn, FailedCn);
    MainViewPort().PostToView(WM_UPDATE_RECONNECT_FAILED, 0, 0);
    return false;
}
