// The packets of a firmware update, in order and byte for byte, and the progress they drive;
// checked against the simulated device's own view of a correct update.
#include <gtest/gtest.h>

#include <deque>

#include "core/reset_all.h"
#include "devsim/sim_device.h"
#include "link/firmware_update.h"
#include "link/link_host.h"
#include "link/link_state.h"
#include "model/shared_state.h"
#include "protocol/firmware_messages.h"
#include "support/link_fakes.h"

using Bytes = std::vector<std::uint8_t>;

namespace {

// Stands in for the transfer peer as a plain send queue: it holds what the update appends, and the
// test removes packets from the front itself. Reports and network bytes are never fed to it.
class QueuePeer : public TransferPeer {
public:
    // Returns the front without removing it. PopIf removes an item only while it is still the
    // front, so a stale pop leaves a newer item alone.
    SendItemPtr BeginTransaction() override { return queue.empty() ? nullptr : queue.front(); }
    void EndTransaction() override {}
    void Append(SendItemPtr item) override { queue.push_back(std::move(item)); }
    void PopIf(const SendItemPtr& item) override
    {
        if (!queue.empty() && queue.front() == item) queue.pop_front();
    }
    SendItemPtr NextCommand() override { return nullptr; }
    FeedResult FeedUsbReport(std::uint8_t*) override { return FeedResult::Waiting; }
    FeedResult FeedNetworkBytes(int) override { return FeedResult::Waiting; }
    std::deque<SendItemPtr> queue;
};

// Link operations that succeed except for opening a HID device. The last progress range given to
// the view is kept, -1 until one is given.
class NoOps : public FirmwareLinkOps {
public:
    bool OpenFirstHidDevice() override { return false; }
    bool DeleteUsbPathValue() override { return true; }
    bool ReopenHidDevice() override { return true; }
    bool IsNetReachable() override { return true; }
    bool NetConnect() override { return true; }
    void ClearSendQueue() override {}
    bool StartTransfer() override { return true; }
    void ShowLinkFailure() override {}
    void SetViewProgressRange(int upper) override { viewRange = upper; }
    bool DialogOpen() override { return true; }
    int viewRange = -1;
};

Bytes Pattern(std::size_t n, unsigned seed)
{
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>((i * 13 + seed) % 249);
    return b;
}

// Every packet the update sends, one transaction at a time: the next is built only when the
// queue has run empty.
std::vector<SendItemPtr> Drain(FirmwareUpdate& fw)
{
    QueuePeer peer;
    std::vector<SendItemPtr> sent;
    // The guard ends the loop if the update never runs dry; a DSP and MCU file takes about 6,000
    // rounds.
    for (int guard = 0; guard < 100000; ++guard) {
        // Called only when the queue is empty, so each call's packets are caught as one
        // transaction. A call that queues nothing ends the drain.
        if (peer.queue.empty()) fw.NextFirmwarePacket(peer);
        if (peer.queue.empty()) break;
        sent.push_back(peer.queue.front());
        peer.queue.pop_front();
    }
    return sent;
}

class FirmwareSequence : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAll();
        SetLinkHost(&host);
    }
    void TearDown() override
    {
        SetLinkHost(nullptr);
    }
    RecordingViewPort port;
    RecordingLinkHost host{&port};
    NoOps ops;
    FirmwareUpdate fw{ops};
};

}  // namespace

TEST_F(FirmwareSequence, McuOnlyFileGoesOutAsTheDeviceExpects)
{
    const Bytes mcu = Pattern(996, 5);
    Bytes file = {'W', 'M', 'C', 'U'};
    file.insert(file.end(), mcu.begin(), mcu.end());
    ASSERT_TRUE(fw.ParseFirmwareBytes(file.data(), file.size()));
    // The view's range is the step total less 6: for this 1000-byte file, 1000/48 + 6 - 6 = 20.
    EXPECT_EQ(ops.viewRange, static_cast<int>(1000 / 48 + 6 - 6));
    const auto sent = Drain(fw);

    // The connect burst, apply, start, 21 data packets and the end make 25 packets.
    ASSERT_EQ(sent.size(), 1u + 1 + 1 + 21 + 1);
    EXPECT_EQ(sent[0]->GetFirmwareStep(), FwBurst);
    EXPECT_EQ(sent[0]->GetLength(), 0);
    EXPECT_EQ(sent[1]->GetFirmwareStep(), FwApply);
    EXPECT_EQ(sent[1]->GetLength(), 32);
    EXPECT_EQ(sent[2]->GetFirmwareStep(), FwStart);
    // The start packet carries the first four MCU bytes at frame offset 14, where the payload
    // begins.
    EXPECT_EQ(Bytes(sent[2]->GetFrame() + 14, sent[2]->GetFrame() + 18), Bytes(mcu.begin(), mcu.begin() + 4));
    for (int k = 0; k < 21; ++k) {
        const CSendData& p = *sent[3 + k];
        ASSERT_EQ(p.GetFirmwareStep(), FwData);
        ASSERT_EQ(p.GetLength(), 64);
        // Data packet k carries MCU bytes from 4 + 48k. Since 996 - 4 = 992 = 20 × 48 + 32, the
        // last packet holds 32 bytes and its other 16 payload bytes are 0xFF.
        const std::size_t from = 4 + 48 * static_cast<std::size_t>(k);
        const std::size_t n = k < 20 ? 48 : 32;
        EXPECT_EQ(Bytes(p.GetFrame() + 14, p.GetFrame() + 14 + n), Bytes(mcu.begin() + from, mcu.begin() + from + n));
        if (k == 20) {
            EXPECT_EQ(Bytes(p.GetFrame() + 46, p.GetFrame() + 62), Bytes(16, 0xFF));
        }
    }
    // The expected end checksum: 0x12 XORed with the MCU bytes from index 4.
    std::uint8_t sum = 0x12;
    for (std::size_t i = 4; i < mcu.size(); ++i) sum ^= mcu[i];
    const CSendData& end = *sent.back();
    // The last-but-one frame byte is the XOR of frame bytes 4 to 14. The zero bytes at 6, 9, 10,
    // 11 and 13 drop out, which leaves these six.
    const std::uint8_t cs = 0xA1 ^ 0x01 ^ 0x09 ^ '9' ^ 0x01 ^ sum;
    EXPECT_EQ(Bytes(end.GetFrame(), end.GetFrame() + end.GetLength()),
              (Bytes{0x78, 0x78, 0x78, 0xEE, 0xA1, 0x01, 0x00, 0x09, '9', 0, 0, 0, 0x01, 0x00, sum, cs, 0xAA}));
    // Every packet after the connect burst carries a progress number.
    for (std::size_t i = 1; i < sent.size(); ++i) EXPECT_NE(sent[i]->GetProgressNumber(), 0) << i;
}

TEST_F(FirmwareSequence, DspAndMcuFilePassesTheDevicesChecks)
{
    const Bytes dsp = Pattern(0x3FFFF, 1);
    const Bytes mcu = Pattern(777, 2);
    Bytes file = {'W', 'D', 'S', 'P'};
    file.insert(file.end(), dsp.begin(), dsp.end());
    file.push_back(0xEE);  // the byte at 0x40003 belongs to no image
    for (char c : std::string("WMCU")) file.push_back(static_cast<std::uint8_t>(c));
    file.insert(file.end(), mcu.begin(), mcu.end());
    ASSERT_TRUE(fw.ParseFirmwareBytes(file.data(), file.size()));
    const auto sent = Drain(fw);

    // A fresh simulated device checks the whole stream as it would arrive as HID reports.
    devsim::SimDevice device;
    int applies = 0, dspPackets = 0;
    for (const auto& p : sent) {
        applies += p->GetFirmwareStep() == FwApply;
        dspPackets += p->GetFirmwareStep() == FwDspData;
        std::uint8_t report[HidReportSize];
        // The burst has no HID pieces of its own, so its report comes from FillBurstReport.
        if (p->GetFirmwareStep() == FwBurst) {
            FirmwareUpdate::FillBurstReport(report);
            device.Receive(report + 1, 64);
            continue;
        }
        while (p->NextHidPiece(report)) EXPECT_EQ(device.Receive(report + 1, 64).size(), 1u);
    }
    EXPECT_EQ(applies, 1);
    // At 44 bytes per packet, 0x3FFFF = 262143 bytes need 5957 full packets holding 262108 bytes,
    // plus a 5958th holding the last 35.
    EXPECT_EQ(dspPackets, 5958);
    const devsim::FirmwareReport r = device.Firmware();
    EXPECT_TRUE(r.good) << (r.errors.empty() ? "" : r.errors.front());
    EXPECT_EQ(r.dsp, dsp);
    EXPECT_EQ(r.mcu, mcu);
    EXPECT_EQ(r.burstReports, 1);
    EXPECT_TRUE(device.Violations().empty());
    // The last DSP packet: address 262108, 35 bytes, then zeros.
    const CSendData* last = nullptr;
    for (const auto& p : sent)
        if (p->GetFirmwareStep() == FwDspData) last = p.get();
    ASSERT_NE(last, nullptr);
    const std::uint8_t* pl = last->GetFrame() + 14;
    EXPECT_EQ(pl[0] | (pl[1] << 8) | (pl[2] << 16), 262108);
    EXPECT_EQ(Bytes(pl + 4, pl + 39), Bytes(dsp.end() - 35, dsp.end()));
    EXPECT_EQ(Bytes(pl + 39, pl + 48), Bytes(9, 0));
}

TEST_F(FirmwareSequence, DspOnlyEndCarriesTheSeedAfterAnEarlierMcuFile)
{
    // This file's checksum would be 0x12 ^ 0x55 ^ 0x66; the DSP-only file parsed next must not
    // inherit it.
    Bytes mcuFile = {'W', 'M', 'C', 'U', 1, 2, 3, 4, 0x55, 0x66};
    ASSERT_TRUE(fw.ParseFirmwareBytes(mcuFile.data(), mcuFile.size()));
    Bytes dspFile = {'W', 'D', 'S', 'P'};
    dspFile.resize(0x40004, 0x11);
    ASSERT_TRUE(fw.ParseFirmwareBytes(dspFile.data(), dspFile.size()));
    const auto sent = Drain(fw);
    ASSERT_EQ(sent.back()->GetFirmwareStep(), FwEnd);
    // Payload byte 0 of the end packet is the seed 0x12 alone.
    EXPECT_EQ(sent.back()->GetFrame()[14], 0x12);
}

TEST_F(FirmwareSequence, AFileThatIsNoUpdateSendsNothingAtAll)
{
    // No marker at the start, so the parse fails.
    const Bytes junk = {'H', 'E', 'L', 'L', 'O', 0, 0, 0};
    EXPECT_FALSE(fw.ParseFirmwareBytes(junk.data(), junk.size()));
    EXPECT_TRUE(Drain(fw).empty());  // not even the connect burst
    // Exactly one notice is shown for the bad file, with this text and number.
    ASSERT_EQ(port.Notices().size(), 1u);
    EXPECT_EQ(port.Notices()[0], (std::pair<std::string, int>{"Update file error!", 2001}));
}

TEST_F(FirmwareSequence, ProgressMovesTheBarAndTheEndReportsSuccess)
{
    Bytes file = {'W', 'M', 'C', 'U'};
    // An MCU image of 200 bytes of 0x31.
    file.resize(4 + 200, 0x31);
    ASSERT_TRUE(fw.ParseFirmwareBytes(file.data(), file.size()));
    // Sets the bar's range; the last move of the bar must reach FirmwareStepTotal.
    fw.ScaleProgress();
    const int upper = static_cast<int>(fw.FirmwareStepTotal());
    const auto sent = Drain(fw);
    // Answers every packet except the burst and the end. Until the end is answered, the status
    // stays at programming and no post-update pause is set.
    for (const auto& p : sent)
        if (p->GetFirmwareStep() != FwBurst && p->GetFirmwareStep() != FwEnd) fw.OnPacketAnswered(*p);
    EXPECT_EQ(host.firmwareStatus, "Programming Do not interrupt");
    EXPECT_EQ(PostUpdatePause.load(), 0);
    fw.OnPacketAnswered(*sent.back());
    EXPECT_EQ(host.firmwareStatus, "Update successfully");
    EXPECT_EQ(PostUpdatePause.load(), 1);
    const auto posted = port.Posted();
    ASSERT_FALSE(posted.empty());
    int lastPosition = -1;
    // Each move of the bar must land strictly past the previous one.
    for (const auto& m : posted) {
        if (m.msg == WM_FIRMWARE_PROGRESS && m.wParam == FirmwareProgressMove) {
            EXPECT_GT(m.lParam, lastPosition);
            lastPosition = static_cast<int>(m.lParam);
        }
    }
    EXPECT_EQ(lastPosition, upper);
    EXPECT_EQ(port.CountPosted(WM_FIRMWARE_UPDATE_DONE), 1);
    for (const auto& m : posted)
        if (m.msg == WM_FIRMWARE_UPDATE_DONE) {
            EXPECT_EQ(m.lParam, 57);
        }

    // While the dialog abandons the update nothing more reaches its status line or bar.
    port.Clear();
    host.firmwareStatus.clear();
    // While an exit is pending, an answered packet changes neither the status line nor the bar.
    UpdateExitPending = 1;
    fw.OnPacketAnswered(*sent[1]);
    EXPECT_TRUE(host.firmwareStatus.empty());
    EXPECT_EQ(port.CountPosted(WM_FIRMWARE_PROGRESS), 0);
}
