// The simulated device's TCP server: loopback only, one client at a time, faults on the wire.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <future>
#include <string>
#include <thread>

#include "devsim/sim_tcp_server.h"
#include "support/sim_requests.h"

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

Bytes Read(std::uint8_t item) { return SystemReadRequest(item); }

// A test of the program that stops early still ends it: left running, it would hold the test
// runner's output open until the runner gives up. Disarmed (pid 0) before the program is reaped,
// so that a pid used again by then is never touched.
struct EndIfRunning {
    long pid;
    ~EndIfRunning()
    {
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0) ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
};

void SendAll(int fd, const Bytes& b) { ASSERT_EQ(::send(fd, b.data(), b.size(), MSG_NOSIGNAL), ssize_t(b.size())); }

// A client that asks for 40,000 output rows and never reads an answer. Its receive window is
// small, so the answers soon fill it and the server's send buffer behind it.
class FloodingClient {
public:
    explicit FloodingClient(std::uint16_t port)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int small = 4096;
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        if (connected_) thread_ = std::thread([this] { Flood(); });
    }
    ~FloodingClient()
    {
        Hangup();  // ends a send that still waits
        if (thread_.joinable()) thread_.join();
        ::close(fd_);
    }
    bool Connected() const { return connected_; }
    // Ends the connection from this side.
    void Hangup() { ::shutdown(fd_, SHUT_RDWR); }

private:
    void Flood()
    {
        SimFrame f;
        f.command = CmdRead;
        f.dataClass = 4;
        f.target = 7;
        f.item = 0x77;
        f.payload = Bytes(8, 0);
        const Bytes one = EncodeFrame(f);
        Bytes batch;
        for (int i = 0; i < 1000; ++i) batch.insert(batch.end(), one.begin(), one.end());
        for (int k = 0; k < 40; ++k)
            for (std::size_t from = 0; from < batch.size();) {
                const ssize_t n = ::send(fd_, batch.data() + from, batch.size() - from, MSG_NOSIGNAL);
                if (n <= 0 && errno == EINTR) continue;
                if (n <= 0) return;  // the server dropped the connection
                from += static_cast<std::size_t>(n);
            }
    }

    int fd_ = -1;
    bool connected_ = false;
    std::thread thread_;
};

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

// An answer gone wrong streams bytes that never form a frame until the client leaves; the next
// client is answered properly.
TEST(SimTcp, AGarbledAnswerStreamsUntilTheClientLeaves)
{
    SimDevice dev;
    SimTcpServer server(dev);
    const std::uint16_t port = server.Start(0);
    dev.GarbleNext(1);
    int fd = Connect(port);
    ASSERT_GE(fd, 0);
    SendAll(fd, Read(3));
    std::size_t got = 0;
    while (got < 4096) {
        const Bytes part = ReceiveOnce(fd, 30000);
        ASSERT_FALSE(part.empty()) << "the stream stopped after " << got << " bytes";
        EXPECT_EQ(std::count(part.begin(), part.end(), std::uint8_t{0x78}), 0) << "no byte starts a frame";
        got += part.size();
    }
    ::close(fd);

    fd = Connect(port);
    ASSERT_GE(fd, 0);
    SendAll(fd, Read(3));
    const Bytes answer = ReceiveOnce(fd, 30000);
    ASSERT_GE(answer.size(), 4u);
    EXPECT_EQ(Bytes(answer.begin(), answer.begin() + 4), (Bytes{0x78, 0x78, 0x78, 0xEE}));
    ::close(fd);
    EXPECT_EQ(dev.Counters().garbled, 1);
}

TEST(SimTcp, StopsWhileAClientWaitsForADelayedReply)
{
    SimDevice dev;
    SimTcpServer server(dev);
    const std::uint16_t port = server.Start(0);
    // Far longer than the test is given to run: a stop that waited for the reply would never end.
    dev.SetDelay(3600 * 1000);
    const int fd = Connect(port);
    SendAll(fd, Read(3));
    ASSERT_TRUE(dev.WaitForFrames(1, std::chrono::seconds(30)));
    server.Stop();
    bool closed = false;
    EXPECT_TRUE(ReceiveOnce(fd, 30000, &closed).empty());
    EXPECT_TRUE(closed);  // the client's connection ends with the server, without the reply
    ::close(fd);
}

TEST(SimTcp, DropsAClientThatDoesNotTakeItsAnswersAndServesTheNext)
{
    SimDevice dev;
    SimTcpServer server(dev);
    server.SetSendLimit(std::chrono::milliseconds(50));
    const std::uint16_t port = server.Start(0);
    FloodingClient flood(port);
    ASSERT_TRUE(flood.Connected());
    ASSERT_TRUE(server.WaitForConnections(1, std::chrono::seconds(30)));
    // The next client waits behind it until the module lets the first one go.
    const int next = Connect(port);
    ASSERT_GE(next, 0);
    SendAll(next, Read(3));
    ASSERT_TRUE(server.WaitFor([&] { return server.SlowClientsDropped() == 1; }, std::chrono::seconds(60)));
    Bytes reply;
    while (reply.size() < 46) {
        Bytes part = ReceiveOnce(next, 30000);
        ASSERT_FALSE(part.empty()) << "the next client was not served";
        reply.insert(reply.end(), part.begin(), part.end());
    }
    EXPECT_EQ(reply[4], 0x53);
    EXPECT_EQ(reply[8], 3);
    EXPECT_EQ(server.Connections(), 2);
    EXPECT_GE(server.StalledSends(), 1);
    ::close(next);
}

TEST(SimTcp, StopsWhileAClientDoesNotTakeItsAnswers)
{
    SimDevice dev;
    SimTcpServer server(dev);
    server.SetSendLimit(std::chrono::hours(1));  // only the stop can end this
    const std::uint16_t port = server.Start(0);
    FloodingClient flood(port);
    ASSERT_TRUE(flood.Connected());
    ASSERT_TRUE(server.WaitFor([&] { return server.StalledSends() > 0; }, std::chrono::seconds(60)));
    auto stopped = std::async(std::launch::async, [&] { server.Stop(); });
    // A guard against hanging, not a measure: the stop ends in a poll step.
    const bool done = stopped.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    EXPECT_TRUE(done) << "the stop waited for the client";
    if (!done) flood.Hangup();
    stopped.wait();
    EXPECT_EQ(server.SlowClientsDropped(), 0);
}

TEST(SimTcp, ProgramPrintsItsPortAndServes)
{
    const auto exe = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "voxa-devsim";
    if (!std::filesystem::exists(exe)) GTEST_SKIP() << "voxa-devsim not built";
    FILE* p = ::popen((exe.string() + " --port 0 & echo $! ; wait").c_str(), "r");
    ASSERT_NE(p, nullptr);
    // The shell's echo of the pid and the program's first line come in either order.
    long pid = 0;
    unsigned port = 0;
    for (int n = 0; n < 2; ++n) {
        char line[128] = {};
        ASSERT_NE(std::fgets(line, sizeof line, p), nullptr);
        if (std::sscanf(line, "voxa-devsim listening on 127.0.0.1:%u", &port) != 1)
            pid = std::strtol(line, nullptr, 10);
    }
    ASSERT_GT(pid, 0);
    EndIfRunning end{pid};
    ASSERT_NE(port, 0u);
    const int fd = Connect(static_cast<std::uint16_t>(port));
    ASSERT_GE(fd, 0);
    SendAll(fd, Read(3));
    EXPECT_FALSE(ReceiveOnce(fd, 2000).empty());
    ::close(fd);
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    end.pid = 0;
    EXPECT_EQ(::pclose(p), 0);
}

// Reads one line from the program's output; empty at its end or when nothing comes for a long time
// (a guard against hanging, not a measure).
std::string Line(FILE* p)
{
    pollfd w{::fileno(p), POLLIN, 0};
    if (::poll(&w, 1, 60000) <= 0) return {};
    char line[256] = {};
    return std::fgets(line, sizeof line, p) ? line : "";
}

TEST(SimTcp, ProgramStopsOnSigtermWhileAClientDoesNotTakeItsAnswers)
{
    const auto exe = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "voxa-devsim";
    if (!std::filesystem::exists(exe)) GTEST_SKIP() << "voxa-devsim not built";
    // Only the stop can end this client's hold: the drop would come after an hour.
    FILE* p = ::popen((exe.string() + " --port 0 --drop-after 3600000 2>&1 & echo $! ; wait").c_str(), "r");
    ASSERT_NE(p, nullptr);
    ::setvbuf(p, nullptr, _IONBF, 0);  // the poll in Line must see what fgets has not taken
    // The shell's echo of the pid and the program's first line come in either order.
    long pid = 0;
    unsigned port = 0;
    for (int n = 0; n < 2; ++n) {
        const std::string line = Line(p);
        if (std::sscanf(line.c_str(), "voxa-devsim listening on 127.0.0.1:%u", &port) != 1)
            pid = std::strtol(line.c_str(), nullptr, 10);
    }
    ASSERT_GT(pid, 0);
    EndIfRunning end{pid};
    ASSERT_NE(port, 0u);
    {
        FloodingClient flood(static_cast<std::uint16_t>(port));
        ASSERT_TRUE(flood.Connected());
        EXPECT_EQ(Line(p), "voxa-devsim: the client is not taking its answers\n");
        ::kill(static_cast<pid_t>(pid), SIGTERM);
        // The program ends while the client still holds its connection.
        std::string last, line;
        while (!(line = Line(p)).empty()) last = line;
        EXPECT_NE(last.find("stopped after 1 connections"), std::string::npos) << last;
        EXPECT_NE(last.find("0 clients dropped"), std::string::npos) << last;
        if (::kill(static_cast<pid_t>(pid), 0) == 0) {
            ADD_FAILURE() << "still running after SIGTERM";
            ::kill(static_cast<pid_t>(pid), SIGKILL);
        }
    }
    end.pid = 0;
    EXPECT_EQ(::pclose(p), 0);
}
