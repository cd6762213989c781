// The simulated device behind the link's HID transport interface: 65-byte reports both ways. Its
// times (delays, bus time, read time-outs) are link time, here on a stepped link clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "devsim/sim_hid.h"
#include "link/link_clock.h"
#include "support/stepped_clock.h"

using namespace devsim;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes Request(std::uint8_t cmd, std::uint8_t cls, std::uint8_t target, std::uint8_t item, Bytes payload)
{
    SimFrame f;
    f.command = cmd;
    f.dataClass = cls;
    f.target = target;
    f.item = item;
    f.payload = std::move(payload);
    return EncodeFrame(f);
}

void WriteFrame(SimHidDevice& hid, const Bytes& frame)
{
    for (std::size_t pos = 0; pos < frame.size(); pos += 64) {
        std::uint8_t report[65] = {};
        std::copy(frame.begin() + static_cast<std::ptrdiff_t>(pos),
                  frame.begin() + static_cast<std::ptrdiff_t>(std::min(frame.size(), pos + 64)), report + 1);
        ASSERT_EQ(hid.WriteReport(report, 20), IoStatus::Ok);
    }
}

// Reads reports until none comes; answers the concatenated 64-byte pieces.
Bytes ReadAll(SimHidDevice& hid, int timeoutMs = 50)
{
    Bytes out;
    std::uint8_t report[65];
    while (hid.ReadReport(report, timeoutMs) == IoStatus::Ok) {
        EXPECT_EQ(report[0], 0);
        out.insert(out.end(), report + 1, report + 65);
    }
    return out;
}

}  // namespace

TEST(SimHid, RepliesStartAtReportByteOneAndArePadded)
{
    SteppedLinkClock clock;
    SimDevice dev;
    SimHidDevice hid(dev);
    ASSERT_TRUE(hid.Open());
    // A short reply: one report, starting at byte 1, the rest zero.
    WriteFrame(hid, Request(CmdRead, 9, 204, 0, Bytes(8, 0)));
    Bytes in = ReadAll(hid);
    ASSERT_EQ(in.size(), 64u);
    EXPECT_EQ(in[0], 0x78);
    EXPECT_EQ(in[8], 204);  // report byte 9 = frame byte 8
    EXPECT_EQ(Bytes(in.begin() + 17, in.end()), Bytes(47, 0));
    // A whole output row (312 bytes) comes back in five reports.
    WriteFrame(hid, Request(CmdRead, 4, 7, 0x77, Bytes(8, 0)));
    in = ReadAll(hid);
    EXPECT_EQ(in.size(), 5u * 64);
    EXPECT_EQ(in[13], 296 >> 8);
    EXPECT_EQ(hid.ReportsRead(), 6);
    // A block write travels in five reports and is acknowledged once.
    WriteFrame(hid, Request(CmdWrite, 4, 0, 0, Bytes(296, 3)));
    EXPECT_EQ(ReadAll(hid).size(), 64u);
    EXPECT_EQ(dev.Image(0)[1448], 3);
}

TEST(SimHid, LeadBytesMoveTheReplyAcrossReports)
{
    SteppedLinkClock clock;
    SimDevice dev;
    SimHidDevice hid(dev);
    hid.Open();
    dev.SetHidLeadBytes(60);
    WriteFrame(hid, Request(CmdRead, 9, 4, 0, Bytes(8, 0)));
    Bytes in = ReadAll(hid);
    ASSERT_EQ(in.size(), 128u);
    EXPECT_EQ(Bytes(in.begin(), in.begin() + 60), Bytes(60, 0));
    EXPECT_EQ(Bytes(in.begin() + 60, in.begin() + 64), (Bytes{0x78, 0x78, 0x78, 0xEE}));
}

TEST(SimHid, DelayedRepliesWaitAndLateOnesCanBeDiscarded)
{
    SteppedLinkClock clock;
    SimDevice dev;
    SimHidDevice hid(dev);
    hid.Open();
    hid.SetReportTime(std::chrono::milliseconds(0));  // the delay alone
    dev.SetDelay(3000);
    WriteFrame(hid, Request(CmdRead, 9, 3, 0, Bytes(8, 0)));
    std::uint8_t report[65];
    EXPECT_EQ(hid.ReadReport(report, 1000), IoStatus::TimedOut);  // too early
    EXPECT_EQ(clock.NowMs(), 1000);
    EXPECT_EQ(hid.ReadReport(report, 5000), IoStatus::Ok);
    EXPECT_EQ(clock.NowMs(), 3000);  // exactly when it was due
    // A reply that arrived after the program gave up is thrown away by the discard.
    WriteFrame(hid, Request(CmdRead, 9, 3, 0, Bytes(8, 0)));
    LinkSleep(6000);
    hid.DiscardInput();
    EXPECT_EQ(hid.ReadReport(report, 0), IoStatus::TimedOut);
}

TEST(SimHid, UnplugAndCutCloseTheDevice)
{
    SteppedLinkClock clock;
    SimDevice dev;
    SimHidDevice hid(dev);
    hid.Open();
    std::uint8_t report[65] = {};
    // A reader blocked in a read wakes up when the cable goes.
    std::thread unplug = StartLinkThread([&] {
        LinkSleep(20);
        hid.Unplug();
    });
    EXPECT_EQ(hid.ReadReport(report, 5000), IoStatus::Closed);
    EXPECT_EQ(clock.NowMs(), 20);
    unplug.join();
    EXPECT_EQ(hid.WriteReport(report, 20), IoStatus::Closed);
    EXPECT_FALSE(hid.Reopen());
    hid.Plug("/dev/hidraw-sim1");
    EXPECT_TRUE(hid.Reopen());
    EXPECT_EQ(hid.Path(), "/dev/hidraw-sim1");

    // Cut in the middle of a row: two reports arrive, then the device is gone.
    dev.CutNext(1, 100);
    WriteFrame(hid, Request(CmdRead, 4, 0, 0x77, Bytes(8, 0)));
    EXPECT_EQ(hid.ReadReport(report, 100), IoStatus::Ok);
    EXPECT_EQ(hid.ReadReport(report, 100), IoStatus::Ok);
    EXPECT_EQ(hid.ReadReport(report, 100), IoStatus::Closed);
    EXPECT_FALSE(hid.IsPresent());
    EXPECT_FALSE(hid.IsOpen());
}

TEST(SimHid, ModelsTheBusTimePerReport)
{
    SteppedLinkClock clock;
    SimDevice dev;
    SimHidDevice hid(dev);
    hid.Open();
    hid.SetReportTime(std::chrono::milliseconds(2));
    WriteFrame(hid, Request(CmdRead, 4, 0, 0x77, Bytes(8, 0)));  // 1 report out, 5 back
    EXPECT_EQ(clock.NowMs(), 2);
    std::uint8_t report[65];
    for (int i = 0; i < 5; ++i) EXPECT_EQ(hid.ReadReport(report, 100), IoStatus::Ok) << i;
    EXPECT_EQ(clock.NowMs(), 12);
    EXPECT_EQ(hid.ReadReport(report, 100), IoStatus::TimedOut);
}

TEST(SimHid, AGarbledAnswerIsAnEndlessStreamUntilTheHandleCloses)
{
    SteppedLinkClock clock;
    SimDevice dev;
    SimHidDevice hid(dev);
    hid.Open();
    dev.GarbleNext(1);
    WriteFrame(hid, Request(CmdRead, 9, 3, 0, Bytes(8, 0)));
    std::uint8_t report[65];
    std::int64_t first = 0;
    for (int i = 0; i < 300; ++i) {
        ASSERT_EQ(hid.ReadReport(report, 100), IoStatus::Ok) << i;
        if (i == 0) first = clock.NowMs();
        EXPECT_EQ(report[0], 0);
        EXPECT_EQ(std::count(report + 1, report + 65, std::uint8_t{0x78}), 0) << "no byte starts a frame";
    }
    EXPECT_EQ(clock.NowMs() - first, 299 * GarbagePaceMs);
    // Answers to later requests are lost in the stream.
    WriteFrame(hid, Request(CmdRead, 9, 3, 0, Bytes(8, 0)));
    ASSERT_EQ(hid.ReadReport(report, 100), IoStatus::Ok);
    EXPECT_NE(report[1], 0x78);
    // Opened afresh, the device answers properly.
    EXPECT_TRUE(hid.Reopen());
    WriteFrame(hid, Request(CmdRead, 9, 3, 0, Bytes(8, 0)));
    ASSERT_EQ(hid.ReadReport(report, 100), IoStatus::Ok);
    EXPECT_EQ(report[1], 0x78);
}
