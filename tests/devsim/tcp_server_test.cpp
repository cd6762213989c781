// The simulated device's TCP server: loopback only, one client at a time, faults on the wire.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>

#include "devsim/sim_tcp_server.h"

using namespace devsim;
using Bytes = std::vector<std::uint8_t>;

namespace {

int Connect(std::uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// One receive; answers the bytes, or empty on time-out or close (closed set on close).
Bytes ReceiveOnce(int fd, int ms, bool* closed = nullptr)
{
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) return {};
    std::uint8_t buf[1024];
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) {
        if (closed) *closed = true;
        return {};
    }
    return Bytes(buf, buf + n);
}

Bytes Read(std::uint8_t item)
{
    SimFrame f;
    f.command = CmdRead;
    f.dataClass = 9;
    f.target = item;
    f.payload = Bytes(8, 0);
    return EncodeFrame(f);
}

void SendAll(int fd, const Bytes& b) { ASSERT_EQ(::send(fd, b.data(), b.size(), MSG_NOSIGNAL), ssize_t(b.size())); }

}  // namespace

TEST(SimTcp, ListensOnLoopbackAndAnswers)
{
    SimDevice dev;
    SimTcpServer server(dev);
    const std::uint16_t port = server.Start(0);
    ASSERT_NE(port, 0);
    // Bound to 127.0.0.1, not to every address.
    sockaddr_in a{};
    socklen_t len = sizeof a;
    const int fd = Connect(port);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::getpeername(fd, reinterpret_cast<sockaddr*>(&a), &len), 0);
    EXPECT_EQ(ntohl(a.sin_addr.s_addr), INADDR_LOOPBACK);

    Bytes req = Read(204);
    SendAll(fd, Bytes(req.begin(), req.begin() + 7));  // a request may arrive in pieces
    SendAll(fd, Bytes(req.begin() + 7, req.end()));
    Bytes reply;
    while (reply.size() < 17) {
        Bytes part = ReceiveOnce(fd, 2000);
        ASSERT_FALSE(part.empty());
        reply.insert(reply.end(), part.begin(), part.end());
    }
    EXPECT_EQ(reply, (Bytes{0x78, 0x78, 0x78, 0xEE, 0x53, 1, 0, 9, 204, 0, 0, 0, 1, 0, 0, 0x96, 0xAA}));
    ::close(fd);
    server.Stop();
}

TEST(SimTcp, SplitsRepliesIntoSegments)
{
    SimDevice dev;
    SimTcpServer server(dev);
    const std::uint16_t port = server.Start(0);
    dev.SetSplit({2, 10});
    const int fd = Connect(port);
    SendAll(fd, Read(4));
    // Segments the reader did not catch in time arrive together, so every boundary the reader
    // sees must be one of the split points; on an idle machine it sees all of them.
    const std::vector<std::size_t> allowed{2, 10, 27};
    std::size_t total = 0;
    while (total < 27) {
        Bytes part = ReceiveOnce(fd, 2000);
        ASSERT_FALSE(part.empty());
        total += part.size();
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), total), allowed.end()) << total;
    }
    EXPECT_EQ(total, 27u);
    ::close(fd);
}

TEST(SimTcp, DropsCutsAndTakesTheNextClient)
{
    SimDevice dev;
    SimTcpServer server(dev);
    const std::uint16_t port = server.Start(0);

    int fd = Connect(port);
    ASSERT_TRUE(server.WaitForConnections(1, std::chrono::seconds(2)));
    server.DropConnection();
    bool closed = false;
    for (int i = 0; i < 50 && !closed; ++i) ReceiveOnce(fd, 100, &closed);
    EXPECT_TRUE(closed);
    ::close(fd);

    // Cut in the middle of a row: part of it arrives, then the connection closes.
    fd = Connect(port);
    ASSERT_TRUE(server.WaitForConnections(2, std::chrono::seconds(2)));
    dev.CutNext(1, 150);
    SimFrame f;
    f.command = CmdRead;
    f.dataClass = 4;
    f.item = 0x77;
    f.payload = Bytes(8, 0);
    SendAll(fd, EncodeFrame(f));
    std::size_t got = 0;
    closed = false;
    while (!closed) {
        Bytes part = ReceiveOnce(fd, 2000, &closed);
        if (part.empty() && !closed) break;
        got += part.size();
    }
    EXPECT_TRUE(closed);
    EXPECT_EQ(got, 150u);
    ::close(fd);

    // A busy module accepts and closes at once.
    server.SetAcceptConnections(false);
    fd = Connect(port);
    closed = false;
    ReceiveOnce(fd, 2000, &closed);
    EXPECT_TRUE(closed);
    ::close(fd);
    EXPECT_EQ(server.Connections(), 2);
}

TEST(SimTcp, StopsWhileAClientWaitsForADelayedReply)
{
    SimDevice dev;
    SimTcpServer server(dev);
    const std::uint16_t port = server.Start(0);
    dev.SetDelay(60000);
    const int fd = Connect(port);
    SendAll(fd, Read(3));
    ASSERT_TRUE(dev.WaitForFrames(1, std::chrono::seconds(2)));
    const auto start = std::chrono::steady_clock::now();
    server.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    ::close(fd);
}

TEST(SimTcp, ProgramPrintsItsPortAndServes)
{
    const auto exe = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "voxa-devsim";
    if (!std::filesystem::exists(exe)) GTEST_SKIP() << "voxa-devsim not built";
    FILE* p = ::popen((exe.string() + " --port 0 & echo $! ; wait").c_str(), "r");
    ASSERT_NE(p, nullptr);
    char line[128] = {};
    ASSERT_NE(std::fgets(line, sizeof line, p), nullptr);
    const long pid = std::strtol(line, nullptr, 10);
    ASSERT_NE(std::fgets(line, sizeof line, p), nullptr);
    unsigned port = 0;
    ASSERT_EQ(std::sscanf(line, "voxa-devsim listening on 127.0.0.1:%u", &port), 1) << line;
    const int fd = Connect(static_cast<std::uint16_t>(port));
    ASSERT_GE(fd, 0);
    SendAll(fd, Read(3));
    EXPECT_FALSE(ReceiveOnce(fd, 2000).empty());
    ::close(fd);
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    EXPECT_EQ(::pclose(p), 0);
}
