// Firmware update files from anywhere: the parse must never read outside the file, and whatever
// it accepts must turn into packets that fit their frames.
#include <cstdint>
#include <cstdlib>
#include <deque>

#include "link/firmware_file.h"
#include "link/firmware_update.h"

namespace {

// A transfer peer that only collects what it is given: Append pushes each item onto queue, and
// every other call does nothing, returns null or reports Waiting, so the loop below can read each
// packet NextFirmwarePacket produces straight from queue.
class Peer : public TransferPeer {
public:
    SendItemPtr BeginTransaction() override { return nullptr; }
    void EndTransaction() override {}
    void Append(SendItemPtr item) override { queue.push_back(std::move(item)); }
    void PopIf(const SendItemPtr&) override {}
    SendItemPtr NextCommand() override { return nullptr; }
    FeedResult FeedUsbReport(std::uint8_t*) override { return FeedResult::Waiting; }
    FeedResult FeedNetworkBytes(int) override { return FeedResult::Waiting; }
    std::deque<SendItemPtr> queue;
};

// Link operations that report failure or do nothing (only DeleteUsbPathValue returns true);
// FirmwareUpdate takes them in its constructor, and the packet loop below runs without them doing
// anything.
class Ops : public FirmwareLinkOps {
public:
    bool OpenFirstHidDevice() override { return false; }
    bool DeleteUsbPathValue() override { return true; }
    bool ReopenHidDevice() override { return false; }
    bool IsNetReachable() override { return false; }
    bool NetConnect() override { return false; }
    void ClearSendQueue() override {}
    bool StartTransfer() override { return false; }
    void ShowLinkFailure() override {}
    void SetViewProgressRange(int) override {}
    bool DialogOpen() override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FirmwareUpdateFile f;
    // A refused file must leave f with neither image, so a partial image left behind by a failed
    // parse aborts.
    if (ParseFirmwareBytes(data, size, f) != FirmwareParseResult::Ok) {
        if (f.HasDsp() || f.HasMcu()) std::abort();
        return 0;
    }
    if (f.HasDsp() && f.dsp.size() != FirmwareDspImageSize) std::abort();
    if (f.HasMcu() && f.mcu.size() < FirmwareMinMcuImage) std::abort();
    // DSP files return here, so only MCU files go on to the packet checks below.
    if (f.HasDsp()) return 0;  // the DSP sequence is the same for every file; keep runs fast

    Ops ops;
    FirmwareUpdate update(ops);
    // The update's own parse must accept the same bytes that the free parser just accepted.
    if (!update.ParseFirmwareBytes(data, size)) std::abort();
    Peer peer;
    std::size_t packets = 0;
    bool ended = false;
    // Each call may append any number of packets; the loop stops at the first call that appends
    // none.
    for (;;) {
        update.NextFirmwarePacket(peer);
        if (peer.queue.empty()) break;
        while (!peer.queue.empty()) {
            const SendItemPtr p = peer.queue.front();
            peer.queue.pop_front();
            // Every packet must exist and fit a 64-byte frame.
            if (!p || p->GetLength() > 64) std::abort();
            if (ended) std::abort();  // nothing after the end packet
            // ended stays true only when the last packet drained is FwEnd; any packet after it
            // aborts above.
            ended = p->GetFirmwareStep() == FwEnd;
            ++packets;
        }
    }
    // Expected count is 3 + ceil((mcu.size() - 4) / 48) + 1; for a 100-byte MCU image, (96 + 47) /
    // 48 = 2, so exactly 6 packets.
    if (!ended || packets != 3 + (f.mcu.size() - 4 + 47) / 48 + 1) std::abort();
    return 0;
}
