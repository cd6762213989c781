// The simulated WIFI module's in-process connection, on a stepped link clock: only 127.0.0.1 can
// be reached, every reply comes at its exact link time, and the faults (delay, split, cut, drop,
// a busy module, an endless stream of bytes that never form a frame) look as they do on a socket.
#include <gtest/gtest.h>

#include <algorithm>

#include "devsim/sim_stream.h"
#include "link/link_clock.h"
#include "support/sim_requests.h"
#include "support/stepped_clock.h"

using namespace devsim;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes Read(std::uint8_t item) { return SystemReadRequest(item); }

class SimStream : public ::testing::Test {
protected:
    void SetUp() override { dev.LoadDefaults(); }
    IoStatus Open(int receiveTimeoutMs = 1000) { return stream.Open("127.0.0.1", 8899, 3000, 1000, receiveTimeoutMs); }
    void Send(const Bytes& b) { ASSERT_EQ(stream.Send(b.data(), b.size()), IoStatus::Ok); }
    IoStatus Receive(Bytes& out, std::size_t capacity = 400)
    {
        out.assign(capacity, 0);
        std::size_t got = 0;
        const IoStatus s = stream.Receive(out.data(), capacity, got);
        out.resize(got);
        return s;
    }

    SteppedLinkClock clock;
    SimDevice dev;
    SimStreamSocket stream{dev};
};

TEST_F(SimStream, ReachesOnlyTheLoopbackAddress)
{
    for (const char* address : {"10.10.100.254", "192.168.1.20", "", "localhost"}) {
        EXPECT_EQ(stream.Open(address, 8899, 3000, 1000, 1000), IoStatus::Failed) << address;
        EXPECT_FALSE(stream.IsOpen());
    }
    EXPECT_EQ(stream.Connections(), 0);
    const Bytes poll = Read(3);
    EXPECT_EQ(stream.Send(poll.data(), poll.size()), IoStatus::Failed);
    EXPECT_TRUE(dev.Log().empty());
    EXPECT_EQ(Open(), IoStatus::Ok);
    EXPECT_EQ(stream.Connections(), 1);
    EXPECT_TRUE(stream.ClientConnected());
}

TEST_F(SimStream, ADelayedReplyComesAtItsTimeAndATimeOutBeforeIt)
{
    ASSERT_EQ(Open(500), IoStatus::Ok);
    dev.SetDelay(600);
    Send(Read(3));
    Bytes in;
    EXPECT_EQ(Receive(in), IoStatus::TimedOut);
    EXPECT_EQ(clock.NowMs(), 500);
    EXPECT_EQ(Receive(in), IoStatus::Ok);
    EXPECT_EQ(clock.NowMs(), SimStreamSocket::TransitMs + 600);
    EXPECT_EQ(Bytes(in.begin(), in.begin() + 4), (Bytes{0x78, 0x78, 0x78, 0xEE}));
    EXPECT_EQ(in.size(), 16u + 30u);  // the poll's reply, whole
}

TEST_F(SimStream, SplitRepliesArriveInTheirSegmentsAndNeverJoined)
{
    ASSERT_EQ(Open(), IoStatus::Ok);
    dev.SetSplit({2, 10});
    Send(Read(3));
    std::vector<std::size_t> sizes;
    Bytes in;
    while (Receive(in) == IoStatus::Ok) sizes.push_back(in.size());
    EXPECT_EQ(sizes, (std::vector<std::size_t>{2, 8, 36}));
    // A small receive takes a segment in parts.
    Send(Read(3));
    EXPECT_EQ(Receive(in, 1), IoStatus::Ok);
    EXPECT_EQ(in.size(), 1u);
    EXPECT_EQ(Receive(in, 16), IoStatus::Ok);
    EXPECT_EQ(in.size(), 1u);
}

TEST_F(SimStream, CutDropAndABusyModuleEndTheConnection)
{
    ASSERT_EQ(Open(), IoStatus::Ok);
    dev.CutNext(1, 7);
    Send(Read(3));
    Bytes in;
    EXPECT_EQ(Receive(in), IoStatus::Ok);
    EXPECT_EQ(in.size(), 7u);
    EXPECT_EQ(Receive(in), IoStatus::Closed);
    EXPECT_EQ(Receive(in), IoStatus::Closed);  // and so on, until the program closes
    EXPECT_FALSE(stream.ClientConnected());
    const Bytes poll = Read(3);
    EXPECT_EQ(stream.Send(poll.data(), poll.size()), IoStatus::Reset);

    // A new connection is served afresh; a drop ends it at once, a reply on its way with it.
    ASSERT_EQ(Open(), IoStatus::Ok);
    dev.SetDelay(100);
    Send(Read(3));
    const std::int64_t dropped = clock.NowMs();
    stream.DropConnection();
    EXPECT_EQ(Receive(in), IoStatus::Closed);
    EXPECT_EQ(clock.NowMs(), dropped);

    // A busy module accepts and closes at once, and does not count the connection.
    stream.SetAcceptConnections(false);
    ASSERT_EQ(Open(), IoStatus::Ok);
    EXPECT_EQ(Receive(in), IoStatus::Closed);
    EXPECT_EQ(stream.Connections(), 2);
}

TEST_F(SimStream, AGarbledAnswerIsAnEndlessStreamUntilTheNextConnection)
{
    ASSERT_EQ(Open(), IoStatus::Ok);
    dev.GarbleNext(1, {}, 1);  // the second request
    Send(Read(3));
    Bytes in;
    ASSERT_EQ(Receive(in), IoStatus::Ok);
    EXPECT_EQ(in.size(), 46u);  // the first is answered
    Send(Read(3));
    std::int64_t last = clock.NowMs();
    for (int i = 0; i < 500; ++i) {
        ASSERT_EQ(Receive(in), IoStatus::Ok) << i;
        EXPECT_FALSE(in.empty());
        EXPECT_EQ(std::count(in.begin(), in.end(), std::uint8_t{0x78}), 0) << "no byte starts a frame";
        if (i > 0) {
            EXPECT_EQ(clock.NowMs() - last, GarbagePaceMs);
        }
        last = clock.NowMs();
    }
    EXPECT_EQ(dev.Counters().garbled, 1);
    EXPECT_EQ(dev.Counters().frames, 2);
    // The program gives up on the connection; the next one is answered properly.
    ASSERT_EQ(Open(), IoStatus::Ok);
    Send(Read(3));
    ASSERT_EQ(Receive(in), IoStatus::Ok);
    EXPECT_EQ(Bytes(in.begin(), in.begin() + 4), (Bytes{0x78, 0x78, 0x78, 0xEE}));
}

}  // namespace
