// The link under the simulated device's faults: each fault (a lost reply, a slow one, a broken
// checksum, a refusal, a device that stops answering, a connection cut in the middle of a reply,
// replies split at odd places, an endless stream of bytes that never form a frame) during single
// edits, a full read, a whole-image send and a firmware update, over the fake HID and over the
// WIFI module's connection. Whatever happens: the outcome is the one the link's rules give, it is
// reported as it happened (a failure is never reported as a success), the link ends up closed and
// clean after a failure, no thread hangs, and once the fault is gone and the link is open again the
// device holds what the model holds. The link and the device share the rig's stepped clock, so a
// reply 600 ms late is 400 ms inside a 1000 ms limit however slowly the machine runs the threads.
#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <thread>

#include "link/firmware_update.h"
#include "link/link_state.h"
#include "model/ktv_out_data.h"
#include "model/music_in_data.h"
#include "model/shared_state.h"
#include "protocol/device_frame.h"
#include "protocol/firmware_messages.h"
#include "protocol/link_messages.h"
#include "protocol/worker_messages.h"
#include "support/image_fields.h"
#include "support/link_rig.h"

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

namespace {

enum class Fault { Drop, Delay, Corrupt, Refuse, Stall, Cut, Split, Garbage };
enum class Operation { Edits, FullRead, ImageSend, Firmware };

const char* FaultName(Fault f)
{
    switch (f) {
    case Fault::Drop: return "Drop";
    case Fault::Delay: return "Delay";
    case Fault::Corrupt: return "Corrupt";
    case Fault::Refuse: return "Refuse";
    case Fault::Stall: return "Stall";
    case Fault::Cut: return "Cut";
    case Fault::Split: return "Split";
    case Fault::Garbage: return "Garbage";
    }
    return "?";
}

const char* OperationName(Operation o)
{
    switch (o) {
    case Operation::Edits: return "Edits";
    case Operation::FullRead: return "FullRead";
    case Operation::ImageSend: return "ImageSend";
    case Operation::Firmware: return "Firmware";
    }
    return "?";
}

// Whether the link gives up under a fault, by the link's rules:
// - HID has no second chance within a transaction: a reply that is lost, broken, never comes or is
//   cut off ends the link once the report wait or the reply limit has passed.
// - TCP reconnects after a time-out or a lost connection and sends the item once more, so a single
//   lost, broken or cut reply is survived; a device that stops answering is not.
// - A refused parameter frame goes out again on the next turn; a refused firmware data packet ends
//   the update over HID, and over TCP waits out its time-out and goes again after a reconnect.
// - A reply 600 ms late stays within every limit, and split replies are put back together.
// - Bytes that keep coming but never form an answer end the transaction at its limit (the USB
//   reply limit, the 4 s network rule, a firmware step's receive time-out) like a lost reply.
bool LinkGivesUp(Fault fault, Wire wire, Operation op)
{
    switch (fault) {
    case Fault::Drop:
    case Fault::Corrupt:
    case Fault::Cut:
    case Fault::Garbage:
        return wire == Wire::Hid;
    case Fault::Stall:
        return true;
    case Fault::Refuse:
        return op == Operation::Firmware && wire == Wire::Hid;
    case Fault::Split:
        // The USB firmware exchange reads the answer's code at a fixed report position, so a reply
        // that does not start a report is never taken.
        return op == Operation::Firmware && wire == Wire::Hid;
    case Fault::Delay:
        return false;
    }
    return false;
}

// Over TCP a packet whose answer was lost or broken goes out again after the reconnect; firmware
// data packets carry no address, so the device takes such a packet twice.
bool DeviceSeesARepeat(Fault fault, Wire wire, Operation op)
{
    return op == Operation::Firmware && wire == Wire::Tcp && (fault == Fault::Drop || fault == Fault::Corrupt);
}

// The frames a counted fault hits: one frame in the middle of the operation.
devsim::FrameMatch Target(Operation op)
{
    devsim::FrameMatch m;
    switch (op) {
    case Operation::Edits:
        m.command = FrameCmdWrite;
        m.dataClass = ClassOutput;
        break;
    case Operation::FullRead:
        m.command = FrameCmdRead;
        m.dataClass = ClassOutput;
        m.target = 5;
        break;
    case Operation::ImageSend:
        m.command = FrameCmdWrite;
        m.dataClass = ClassOutput;
        m.target = 5;
        break;
    case Operation::Firmware:
        m.dataClass = ClassSystem;
        m.target = FwData;
        break;
    }
    return m;
}

Bytes McuFile()
{
    Bytes f = {'W', 'M', 'C', 'U'};
    for (int i = 0; i < 996; ++i) f.push_back(static_cast<std::uint8_t>(i * 3 + 1));
    return f;
}

using Case = std::tuple<Fault, Wire, Operation>;

class LinkFaults : public ::testing::TestWithParam<Case> {
protected:
    Fault fault() const { return std::get<0>(GetParam()); }
    Wire wire() const { return std::get<1>(GetParam()); }
    Operation op() const { return std::get<2>(GetParam()); }

    void Arm()
    {
        const devsim::FrameMatch m = Target(op());
        switch (fault()) {
        case Fault::Drop: rig.device.DropNext(1, m); break;
        case Fault::Delay: rig.device.SetDelay(600); break;
        case Fault::Corrupt: rig.device.CorruptNext(1, m); break;
        case Fault::Refuse: rig.device.RefuseNext(1, m); break;
        case Fault::Stall: rig.device.SetStall(true); break;
        case Fault::Cut: rig.device.CutNext(1, 7, m); break;
        case Fault::Split:
            rig.device.SetSplit({1, 4, 5, 13, 40, 200});
            rig.device.SetHidLeadBytes(61);
            break;
        case Fault::Garbage: rig.device.GarbleNext(1, m); break;
        }
    }

    // Edits on several records, as a user makes them; returns at once each time.
    void MakeEdits()
    {
        for (int i = 0; i < 6; ++i) {
            rig.Ui([&] {
                rig.model.GetOutput(2 * i)->SetGain(static_cast<std::int16_t>(150 + 9 * i));
                rig.model.GetOutput(2 * i + 1)->GetBand(i)->SetGainSteps(120 + i);
                rig.model.GetMusicInput(i % 4)->SetLevelDbu(50 + i);
            });
            rig.PumpFor(2ms);
        }
    }

    LinkRig rig;
};

TEST_P(LinkFaults, OutcomeIsReportedAsItHappenedAndTheDeviceEndsInStep)
{
    ASSERT_TRUE(rig.Connect(wire()));
    ASSERT_TRUE(rig.Settle());

    Bytes sentImage;
    const int loaded = rig.shown.rowsLoaded.load();
    const int steps = rig.CountMessages(WM_TRANSFER_STEP);
    if (op() == Operation::FullRead) {
        // The device's live data differ from the model's in one channel.
        Bytes image = rig.device.Image(0);
        WriteI16(image.data() + OutputRowStart(8) + OutRow::Gain, 444);
        rig.device.SetImage(0, image);
    }
    if (op() == Operation::ImageSend) {
        // Changes the device has not seen, as after opening a preset file.
        SyncedFlag = 0;
        for (int c = 0; c < OutputRowCount; ++c) rig.model.GetOutput(c)->SetDelay(static_cast<std::int16_t>(30 + c));
        SyncedFlag = 1;
    }

    Arm();
    switch (op()) {
    case Operation::Edits: MakeEdits(); break;
    case Operation::FullRead: rig.Ui([&] { rig.transfers.ReadLiveImage(0); }); break;
    case Operation::ImageSend:
        rig.Ui([&] { rig.transfers.SendLiveImage(0, true); });
        sentImage.assign(LiveParameterImage, LiveParameterImage + ImageSize);
        break;
    case Operation::Firmware: ASSERT_TRUE(rig.StartFirmware(McuFile())); break;
    }

    auto succeeded = [&] {
        switch (op()) {
        case Operation::Edits: return false;  // edits have no end message: the settle below decides
        case Operation::FullRead: return rig.shown.rowsLoaded.load() > loaded;
        case Operation::ImageSend: return rig.CountMessages(WM_TRANSFER_STEP) > steps;
        case Operation::Firmware: return rig.CountMessages(WM_FIRMWARE_UPDATE_DONE) > 0;
        }
        return false;
    };
    auto failed = [&] { return rig.CountMessages(WM_LINK_FAILED) > 0 && !DeviceConnected; };
    if (op() == Operation::Edits) {
        const bool quiet = rig.Settle(15s, 3, failed);
        EXPECT_TRUE(quiet || failed());
    } else {
        // Link time: the slowest case (a firmware update whose every answer is 600 ms late, or
        // one whose "HEXApply" is never answered) takes some 25 s.
        ASSERT_TRUE(rig.PumpUntil([&] { return succeeded() || failed(); }, 120s)) << "neither an end nor a failure";
    }
    rig.PumpFor(20ms);  // whatever else the link still reports about this

    const bool gaveUp = rig.CountMessages(WM_LINK_FAILED) > 0;
    EXPECT_EQ(gaveUp, LinkGivesUp(fault(), wire(), op()));
    // A failure is never reported as a success.
    if (gaveUp) {
        EXPECT_FALSE(succeeded());
        EXPECT_EQ(DeviceConnected.load(), 0);
        EXPECT_EQ(LinkType.load(), LinkNone);
        EXPECT_FALSE(rig.worker.Exists());
        EXPECT_EQ(rig.command.Count(), 0);
        EXPECT_EQ(TransferBusy.load(), 0);
        EXPECT_EQ(FirmwareMode.load(), 0);
        ASSERT_FALSE(rig.host.looks.empty());
        EXPECT_TRUE(rig.host.looks.back().blink);  // "Not connected devices"
        const auto notices = rig.Notices();
        ASSERT_FALSE(notices.empty());
        EXPECT_EQ(notices.back(), std::make_pair(std::string("Connection failure!"), 2000));
        if (op() == Operation::Firmware) {
            EXPECT_EQ(notices.front(), std::make_pair(std::string("The firmware update failed"), 2001));
            EXPECT_FALSE(rig.device.Firmware().finished);
        }
    } else {
        if (op() != Operation::Edits) {
            EXPECT_TRUE(succeeded());
        }
        EXPECT_EQ(rig.CountMessages(WM_LINK_FAILED), 0);
        if (op() == Operation::Firmware) {
            const devsim::FirmwareReport r = rig.device.Firmware();
            EXPECT_TRUE(r.finished);
            if (DeviceSeesARepeat(fault(), wire(), op())) {
                // The packet was taken but its answer lost: the one sent again after the reconnect
                // is taken a second time. Nothing in the exchange lets the program know; only the
                // device's own end checksum can.
                EXPECT_FALSE(r.good);
            } else {
                const Bytes file = McuFile();
                EXPECT_TRUE(r.good) << (r.errors.empty() ? "" : r.errors.front());
                EXPECT_EQ(r.mcu, Bytes(file.begin() + 4, file.end()));
            }
        }
        if (op() == Operation::ImageSend) {
            const Bytes onDevice = rig.device.Image(0);
            EXPECT_EQ(0, std::memcmp(onDevice.data() + InputRowOffset, sentImage.data() + InputRowOffset,
                                     ImageSize - InputRowOffset));
        }
        if (op() == Operation::FullRead) {
            EXPECT_EQ(rig.model.GetOutput(8)->GetGain(), 444);
            const Bytes onDevice = rig.device.Image(0);
            EXPECT_EQ(FirstImageDifference(onDevice.data(), LiveParameterImage, ImageSize, {}, InputRowOffset), "");
        }
    }
    // No UI call waited for the link (on the stepped clock such a call takes no link time at all);
    // stops waited no longer than one socket time-out and the pause of a disconnect.
    EXPECT_EQ(rig.MaxUiMs(), 0);
    EXPECT_LE(rig.MaxStopMs(), CNet_Socket::DefaultTimeoutMs + ConnectionManager::DisconnectPauseMs);

    // The fault clears; a closed link is opened again.
    rig.device.ClearFaults();
    if (!rig.hid.IsPresent() && wire() == Wire::Hid) rig.hid.Plug();
    if (!DeviceConnected) {
        ASSERT_TRUE(rig.Connect(wire()));
    }
    ASSERT_TRUE(rig.Settle());
    EXPECT_EQ(rig.DeviceDiffersFromModel(), std::vector<std::string>{});
    EXPECT_EQ(rig.device.Violations(), std::vector<std::string>{});
    EXPECT_EQ(rig.device.Counters().badFrames, 0);
}

INSTANTIATE_TEST_SUITE_P(
    All, LinkFaults,
    ::testing::Combine(::testing::Values(Fault::Drop, Fault::Delay, Fault::Corrupt, Fault::Refuse, Fault::Stall, Fault::Cut,
                                         Fault::Split, Fault::Garbage),
                       ::testing::Values(Wire::Hid, Wire::Tcp),
                       ::testing::Values(Operation::Edits, Operation::FullRead, Operation::ImageSend, Operation::Firmware)),
    [](const auto& info) {
        return std::string(FaultName(std::get<0>(info.param))) + WireName(std::get<1>(info.param)) +
               OperationName(std::get<2>(info.param));
    });

// While the worker sits in a transaction that the device never answers, the UI thread's edits and
// batch senders return at once: the worker holds no lock across a transport call. Link time stands
// still while the test thread runs, so the transaction cannot end during these calls: a call that
// waited for it would never return, and one that waited through the clock would take link time.
TEST(LinkResponsiveness, UiCallsDoNotWaitForAStalledTransaction)
{
    for (Wire wire : {Wire::Hid, Wire::Tcp}) {
        SCOPED_TRACE(WireName(wire));
        LinkRig rig;
        ASSERT_TRUE(rig.Connect(wire));
        ASSERT_TRUE(rig.Settle());
        rig.device.SetStall(true);
        const std::size_t seen = rig.device.Log().size();
        ASSERT_TRUE(rig.device.WaitForFrames(seen + 1, 5s));  // a request is now waiting for its reply
        const std::int64_t waiting = LinkTime().NowMs();
        for (int i = 0; i < 5; ++i) {
            rig.Ui([&] { rig.model.GetOutput(i)->SetGain(static_cast<std::int16_t>(200 + i)); });
            rig.Ui([&] { rig.transfers.SendOutputRow(i); });
        }
        rig.Ui([&] { rig.transfers.SendLiveImage(3, false); });
        rig.Ui([&] { rig.transfers.ReadLiveImage(2); });
        EXPECT_EQ(LinkTime().NowMs(), waiting);
        EXPECT_EQ(rig.device.Log().size(), seen + 1) << "the stalled transaction is still the last one";
        EXPECT_EQ(rig.MaxUiMs(), 0);
        rig.device.SetStall(false);
    }
}

// A device that answers one firmware packet (the fifth: "HEXApply", "HEXStart", then the third data
// packet), every time it comes, with bytes that never form a frame and never stop: each firmware
// step ends at its receive limit as a time-out does. Over USB that is the failure at once; over TCP
// the packet goes out once more after a reconnect, and its send count ends the update then. Either
// way the failure is reported as such, long before 40 s of link time. Over TCP once more on a real
// socket to the module's server on 127.0.0.1, on the real clock (the limits are whole seconds and
// the stream never pauses long: nothing here is near a margin).
TEST(FirmwareGarbage, AnEndlessAnswerEndsTheUpdateAtTheStepLimit)
{
    const struct {
        Wire wire;
        RigTime time;
    } ways[] = {{Wire::Hid, RigTime::Stepped}, {Wire::Tcp, RigTime::Stepped}, {Wire::Tcp, RigTime::Real}};
    for (const auto& way : ways) {
        const Wire wire = way.wire;
        SCOPED_TRACE(std::string(WireName(wire)) + (way.time == RigTime::Real ? " on loopback" : ""));
        LinkRig rig{way.time};
        ASSERT_TRUE(rig.Connect(wire));
        ASSERT_TRUE(rig.Settle());
        devsim::FrameMatch data;
        data.dataClass = ClassSystem;
        data.target = FwData;
        rig.device.GarbleNext(2, data, 2);
        const std::size_t from = rig.device.Log().size();
        const std::int64_t start = LinkTime().NowMs();
        ASSERT_TRUE(rig.StartFirmware(McuFile()));
        ASSERT_TRUE(rig.PumpUntil([&] { return rig.CountMessages(WM_LINK_FAILED) > 0 && !DeviceConnected; }, 40s))
            << "no failure within 40 s";
        const std::int64_t took = LinkTime().NowMs() - start;

        int dataSends = 0;
        for (const std::string& h : rig.Headers(from)) dataSends += h == "A1 s0 c9 t56 i0";
        EXPECT_EQ(dataSends, wire == Wire::Hid ? 3 : 4);
        // The steps of the garbled packet end at the data packet's 2 s limit.
        EXPECT_GE(took, wire == Wire::Hid ? 2000 : 4000);
        EXPECT_EQ(rig.CountMessages(WM_FIRMWARE_UPDATE_DONE), 0);
        EXPECT_FALSE(rig.device.Firmware().finished);
        EXPECT_FALSE(rig.worker.Exists());
        EXPECT_EQ(FirmwareMode.load(), 0);
        const auto notices = rig.Notices();
        ASSERT_FALSE(notices.empty());
        EXPECT_EQ(notices.front(), std::make_pair(std::string("The firmware update failed"), 2001));
    }
}

}  // namespace
