// A whole firmware update through the transfer worker against the simulated device over the fake
// HID front end, on a stepped link clock: every wait is link time.
#include <gtest/gtest.h>

#include <chrono>

#include "core/reset_all.h"
#include "devsim/sim_device.h"
#include "devsim/sim_hid.h"
#include "link/firmware_update.h"
#include "link/ktv_command.h"
#include "link/link_clock.h"
#include "link/link_host.h"
#include "link/link_state.h"
#include "link/transfer_worker.h"
#include "model/shared_state.h"
#include "protocol/firmware_messages.h"
#include "protocol/worker_messages.h"
#include "support/link_fakes.h"
#include "support/stepped_clock.h"

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Connects the firmware update to the simulated HID device: opening and reopening go to the device
// and each reopen is counted, the network calls fail, and the queue and view calls do nothing.
class HidOps : public FirmwareLinkOps {
public:
    explicit HidOps(devsim::SimHidDevice& hid) : hid_(hid) {}
    bool OpenFirstHidDevice() override { return hid_.Open(); }
    bool DeleteUsbPathValue() override { return true; }
    // Counted so the test can check that the device was reopened once, after it restarts.
    bool ReopenHidDevice() override
    {
        ++reopens;
        return hid_.Reopen();
    }
    bool IsNetReachable() override { return false; }
    bool NetConnect() override { return false; }
    void ClearSendQueue() override {}
    bool StartTransfer() override { return true; }
    void ShowLinkFailure() override {}
    void SetViewProgressRange(int) override {}
    bool DialogOpen() override { return true; }
    // Atomic, because it may be bumped off the test thread while the test reads it.
    std::atomic<int> reopens{0};

private:
    devsim::SimHidDevice& hid_;
};

class FirmwareExchange : public ::testing::Test {
protected:
    // ResetAll first clears the shared link state an earlier test may have left. The host is set
    // before anything can post to it. The command's progress handler passes each answered packet
    // to the update, which moves the bar and the status line.
    void SetUp() override
    {
        ResetAll();
        SetLinkHost(&host);
        ASSERT_TRUE(hid.Open());
        worker.SetHidTransport(&hid);
        worker.SetFirmwareRunner(&update);
        command.SetFirmwareProgressHandler([this](const CSendData& p) { update.OnPacketAnswered(p); });
    }
    // The worker is stopped first, while the host it may still post to is still set.
    void TearDown() override
    {
        worker.StopTransfer(StopMode::Full);
        SetLinkHost(nullptr);
    }
    // Scales the progress bar and sets the shared link type and firmware mode before the worker
    // starts running.
    void Start()
    {
        update.ScaleProgress();
        LinkType = LinkUsb;
        FirmwareMode = 1;
        worker.StartTransfer();
    }

    // Declared first, so the stepped clock outlives every member that waits on link time. The
    // worker is declared last, so it is destroyed first, before the peer, command, update and
    // device it uses.
    SteppedLinkClock clock;
    RecordingViewPort port;
    RecordingLinkHost host{&port};
    devsim::SimDevice device;
    devsim::SimHidDevice hid{device};
    HidOps ops{hid};
    FirmwareUpdate update{ops};
    CKTVCommand command;
    KtvTransferPeer peer{command, [] { return SendItemPtr{}; }};
    TransferWorker worker{peer};
};

// Builds an MCU-only file: the marker followed by mcuSize bytes of i*3+1, wrapping at 256.
Bytes McuFile(std::size_t mcuSize)
{
    Bytes f = {'W', 'M', 'C', 'U'};
    for (std::size_t i = 0; i < mcuSize; ++i) f.push_back(static_cast<std::uint8_t>(i * 3 + 1));
    return f;
}

}  // namespace

TEST_F(FirmwareExchange, McuUpdateOverUsbEndsWithTheDeviceConfirmingIt)
{
    // 996 MCU bytes: the first four travel in the start packet and the other 992 in 21 data
    // packets, 20 of 48 bytes and one of 32.
    const Bytes file = McuFile(996);
    ASSERT_TRUE(update.ParseFirmwareBytes(file.data(), file.size()));
    Start();
    ASSERT_TRUE(port.WaitForPosted(WM_FIRMWARE_UPDATE_DONE, 60s));
    worker.StopTransfer(StopMode::Full);
    const devsim::FirmwareReport r = device.Firmware();
    EXPECT_TRUE(r.good) << (r.errors.empty() ? "" : r.errors.front());
    EXPECT_EQ(r.mcu, Bytes(file.begin() + 4, file.end()));
    EXPECT_GE(r.burstReports, 10);
    EXPECT_EQ(r.dataPackets, 21);
    EXPECT_EQ(ops.reopens.load(), 1);  // the device restarts after "HEXApply"
    EXPECT_EQ(PostUpdatePause.load(), 1);
    EXPECT_EQ(port.CountPosted(WM_LINK_FAILED), 0);
    EXPECT_EQ(host.firmwareStatus, "Update successfully");
}

TEST_F(FirmwareExchange, RefusedDspInfoIsSentAgainAndOtherRefusalsFail)
{
    Bytes file = {'W', 'D', 'S', 'P'};
    file.resize(0x40004, 0x21);
    ASSERT_TRUE(update.ParseFirmwareBytes(file.data(), file.size()));
    devsim::FrameMatch info;
    info.target = FwDspInfo;
    device.RefuseNext(3, info);  // the fourth send is accepted
    devsim::FrameMatch data;
    data.target = FwDspData;
    Start();
    // Waits until three DSP data frames are logged, which shows the refused info frames were
    // resent and the update went on.
    ASSERT_TRUE(device.WaitForLog([](const auto& log) {
        int n = 0;
        for (const auto& f : log) n += f.target == FwDspData;
        return n >= 3;
    }, 60s));
    int infos = 0;
    for (const auto& f : device.Log()) infos += f.target == FwDspInfo;
    EXPECT_EQ(infos, 4);
    EXPECT_EQ(port.CountPosted(WM_LINK_FAILED), 0);
    // Now refuse a data packet: the update fails once, and nothing more is sent.
    device.RefuseNext(1, data);
    ASSERT_TRUE(port.WaitForPosted(WM_LINK_FAILED, 60s));
    const std::size_t frames = device.Log().size();
    // One event wait of link time, enough for the worker to have sent more frames had it kept
    // going after the failure.
    LinkSleep(TransferWorker::EventWaitMs);
    EXPECT_EQ(device.Log().size(), frames);
    EXPECT_EQ(port.CountPosted(WM_LINK_FAILED), 1);
    EXPECT_EQ(port.CountPosted(WM_FIRMWARE_UPDATE_DONE), 0);
}
