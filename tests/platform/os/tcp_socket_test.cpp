// The network link's TCP stream over real sockets on 127.0.0.1: the receive time-out its waits
// keep, and the stop's cut reaching a connect on another thread. The simulated WIFI module is the
// peer; a port whose backlog is full makes a connect that never gets an answer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <thread>

#include "devsim/sim_device.h"
#include "devsim/sim_hang_port.h"
#include "devsim/sim_tcp_server.h"
#include "model/frame_builders.h"
#include "platform/os/tcp_socket.h"
#include "support/process_sockets.h"
#include "support/stall_watchdog.h"

using namespace std::chrono_literals;

namespace {

constexpr int DayMs = 24 * 3600 * 1000;

class TcpSocketTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        device.LoadDefaults();
        port = server.Start(0);
        ASSERT_NE(port, 0);
    }

    devsim::SimDevice device;
    devsim::SimTcpServer server{device};
    std::uint16_t port = 0;
};

// The limit set on the open connection is the one its receive waits keep: opened with a day, set
// to a few milliseconds, an idle receive ends as a time-out, and the connection still carries a
// request and its answer afterwards.
TEST_F(TcpSocketTest, AReceiveKeepsTheTimeOutSetOnTheOpenConnection)
{
    PosixStreamSocket socket;
    EXPECT_EQ(socket.SetReceiveTimeout(20), IoStatus::Failed) << "no connection is open";
    ASSERT_EQ(socket.Open("127.0.0.1", port, 5000, DayMs, DayMs), IoStatus::Ok);
    ASSERT_TRUE(server.WaitForConnections(1, 10s));
    ASSERT_EQ(socket.SetReceiveTimeout(20), IoStatus::Ok);

    std::uint8_t buffer[64];
    std::size_t received = 0;
    {
        // Should the wait keep the day after all, the module drops the connection, which ends it
        // otherwise than by a time-out.
        StallWatchdog watchdog(25s, [this] { server.DropConnection(); });
        EXPECT_EQ(socket.Receive(buffer, sizeof buffer, received), IoStatus::TimedOut);
        EXPECT_TRUE(watchdog.Finish()) << "the receive kept the limit given at the connect";
    }
    EXPECT_EQ(received, 0u);
    ASSERT_TRUE(socket.IsOpen());

    ASSERT_EQ(socket.SetReceiveTimeout(10000), IoStatus::Ok);
    const SendItemPtr poll = BuildItemWriteFrame(ClassIdlePoll, 0, 0);
    ASSERT_EQ(socket.Send(poll->GetFrame(), static_cast<std::size_t>(poll->GetLength())), IoStatus::Ok);
    EXPECT_EQ(socket.Receive(buffer, sizeof buffer, received), IoStatus::Ok);
    EXPECT_GT(received, 0u);
    EXPECT_EQ(server.Connections(), 1);
}

// A stop of the worker cuts a connect under way on another thread (a reconnect, or a firmware
// retry attempt), however long its limit; every connect until the resume fails at once, and after
// it the socket connects again.
TEST_F(TcpSocketTest, AnInterruptCutsAConnectOnAnotherThreadUntilTheResume)
{
    const devsim::HangingPort hanging;
    if (hanging.Port() == 0) GTEST_SKIP() << "no connect to 127.0.0.1 could be made to wait here";
    PosixStreamSocket socket;
    const int waitingBefore = ConnectsUnderWay(::getpid(), hanging.Port());
    IoStatus connected = IoStatus::Ok;
    std::thread connecting([&] { connected = socket.Open("127.0.0.1", hanging.Port(), DayMs, DayMs, DayMs); });
    // The kernel shows the connect under way; should it not within the guard, the interrupt
    // comes before the connect, which it must end just the same.
    const auto guard = std::chrono::steady_clock::now() + 20s;
    while (ConnectsUnderWay(::getpid(), hanging.Port()) <= waitingBefore && std::chrono::steady_clock::now() < guard)
        std::this_thread::sleep_for(2ms);
    {
        StallWatchdog watchdog(25s, [&socket] { socket.Abort(); });
        socket.Interrupt();
        connecting.join();
        EXPECT_TRUE(watchdog.Finish()) << "the interrupt did not reach the connect";
    }
    EXPECT_EQ(connected, IoStatus::Aborted);
    EXPECT_FALSE(socket.IsOpen());

    EXPECT_EQ(socket.Open("127.0.0.1", port, 5000, 1000, 1000), IoStatus::Aborted) << "a connect before the resume";
    EXPECT_FALSE(socket.IsOpen());
    socket.Resume();
    EXPECT_EQ(socket.Open("127.0.0.1", port, 5000, 1000, 1000), IoStatus::Ok);
    EXPECT_TRUE(socket.IsOpen());
}

}  // namespace
