/*
 * Runs the module as a real loopback TCP server on one background thread. Run polls the listening
 * socket, accepts one client and serves it until it leaves, is dropped or the server stops, and
 * then accepts the next. Serve passes each received chunk to the device core and sends the replies
 * in order, waiting out each reply's delay in link time; StreamGarbage takes over for an endless
 * reply. Stop and DropConnection only set atomic flags and notify m_cv, and every loop checks
 * those flags within a poll step or a delay wait.
 */
#include "devsim/sim_tcp_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "link/link_clock.h"

namespace devsim {

namespace {
constexpr int PollMs = 20;  // how quickly the threads notice a stop or a drop
}

SimTcpServer::SimTcpServer(SimDevice& device) : m_device(device) {}

SimTcpServer::~SimTcpServer() { Stop(); }

std::uint16_t SimTcpServer::Start(std::uint16_t port, std::string* error)
{
    // On any setup failure the message takes errno from the failing call, the listening socket is
    // closed and 0 is returned, so the caller gets no port.
    auto fail = [&](const char* what) -> std::uint16_t {
        if (error) *error = std::string(what) + ": " + std::strerror(errno);
        if (m_listenFd >= 0) ::close(m_listenFd);
        m_listenFd = -1;
        return 0;
    };
    // Starting twice returns the port already in use and opens nothing new.
    if (m_running) return m_port;
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0) return fail("socket");
    int one = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // loopback only, by design
    addr.sin_port = htons(port);
    if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return fail("bind");
    if (::listen(m_listenFd, 4) != 0) return fail("listen");
    // With port 0 the system picks a free port, and getsockname reads back which one.
    socklen_t len = sizeof addr;
    if (::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return fail("getsockname");
    m_port = ntohs(addr.sin_port);
    m_running = true;
    m_thread = std::thread([this] { Run(); });
    return m_port;
}

void SimTcpServer::Stop()
{
    // The exchange makes Stop do its work once, whether it is called directly or again from the
    // destructor.
    if (!m_running.exchange(false)) return;
    // Wakes a reply delay in progress, so the thread reaches its loop check and can be joined.
    m_cv.notify_all();
    if (m_thread.joinable()) m_thread.join();
    if (m_listenFd >= 0) ::close(m_listenFd);
    m_listenFd = -1;
}

void SimTcpServer::DropConnection()
{
    // Serve, StreamGarbage and SendReply see this at their next check; the next accept clears it
    // again.
    m_dropRequested = true;
    m_cv.notify_all();
}

void SimTcpServer::SetAcceptConnections(bool on) { m_accept = on; }

bool SimTcpServer::WaitForConnections(int n, std::chrono::milliseconds timeout)
{
    return WaitFor([&] { return m_connections.load() >= n; }, timeout);
}

bool SimTcpServer::WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds timeout)
{
    // Polls every 2 ms of real time, not link time, unlike the reply delays.
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (!pred()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void SimTcpServer::Run()
{
    while (m_running) {
        pollfd p{m_listenFd, POLLIN, 0};
        // A timeout or an interrupted poll just loops, so a stop is seen within PollMs.
        if (::poll(&p, 1, PollMs) <= 0) continue;
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // A refused client is accepted and closed, so it sees the connection end instead of
        // waiting in the backlog.
        if (!m_accept) {
            ::close(fd);
            continue;
        }
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        ++m_connections;
        // A drop asked for before this connection does not end it.
        m_dropRequested = false;
        m_device.LinkReset();
        m_clientFd = fd;
        m_stallNoticed = false;
        Serve(fd);
        m_clientFd = -1;
        ::close(fd);
    }
}

void SimTcpServer::Serve(int fd)
{
    std::uint8_t buf[4096];
    while (m_running && !m_dropRequested) {
        pollfd p{fd, POLLIN, 0};
        const int r = ::poll(&p, 1, PollMs);
        // EINTR and a timeout loop again; any other poll error ends the connection.
        if (r < 0 && errno != EINTR) return;
        if (r <= 0) continue;
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return;  // the client left (or the connection broke)
        for (const SimReply& reply : m_device.Receive(buf, static_cast<std::size_t>(n))) {
            // A stop or a drop during the delay ends the connection without sending the reply.
            if (reply.delayMs > 0 && !WaitDelay(reply.delayMs)) return;
            if (reply.endless) {
                StreamGarbage(fd);
                return;
            }
            if (!SendReply(fd, reply)) return;
            if (reply.closeAfter) return;
        }
    }
}

void SimTcpServer::StreamGarbage(int fd)
{
    SimReply chunk;
    chunk.bytes.resize(64);
    // The chunk is filled once and sent again every GarbagePaceMs until the client leaves or a
    // stop or drop comes.
    FillGarbage(chunk.bytes.data(), chunk.bytes.size());
    std::uint8_t buf[4096];
    while (m_running && !m_dropRequested) {
        if (!SendReply(fd, chunk)) return;
        pollfd p{fd, POLLIN, 0};
        // Requests are still read, without waiting, so the client's sends do not back up; the
        // replies to them are thrown away.
        if (::poll(&p, 1, 0) > 0) {
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return;  // the client left
            m_device.Receive(buf, static_cast<std::size_t>(n));  // its answers are lost in the stream
        }
        if (!WaitDelay(GarbagePaceMs)) return;
    }
}

bool SimTcpServer::WaitDelay(int linkMs)
{
    std::unique_lock lock(m_mutex);
    // The link delay is turned into real time for the wait; the result is false when a stop or
    // drop ended it early and true when the full time passed.
    return !m_cv.wait_for(lock, LinkTime().ToReal(linkMs), [this] { return !m_running || m_dropRequested; });
}

bool SimTcpServer::SendReply(int fd, const SimReply& reply)
{
    // The socket stays blocking for the receives; each send is tried without waiting, and the
    // waits for room happen here in poll steps, so that a stop, a drop or the send limit ends
    // them. Without that a client that never reads held the server in send() for good.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_sendLimitMs.load());
    // from counts the bytes sent so far across all pieces, so each sendPart goes on where the last
    // one stopped.
    std::size_t from = 0;
    auto sendPart = [&](std::size_t to) {
        bool stalled = false;
        while (from < to) {
            if (!m_running || m_dropRequested) return false;
            // MSG_NOSIGNAL keeps a closed client from raising SIGPIPE, and MSG_DONTWAIT turns a
            // full window into EAGAIN, handled below.
            const ssize_t n = ::send(fd, reply.bytes.data() + from, to - from, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                from += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // Any error other than a full window ends the connection.
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return false;
            // Counted once per piece that stalls; the notice is given once per connection.
            if (!stalled) ++m_stalledSends;
            stalled = true;
            if (!m_stallNoticed && m_notice) m_notice("the client is not taking its answers");
            m_stallNoticed = true;
            // The limit covers the whole reply from the start of SendReply, not each piece.
            if (std::chrono::steady_clock::now() >= limit) {
                ++m_slowDropped;
                if (m_notice)
                    m_notice("dropped the client: an answer waited " + std::to_string(m_sendLimitMs.load()) + " ms");
                return false;
            }
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, PollMs);
        }
        return true;
    };
    // Cuts at or before what is already sent, or at or past the end, are skipped; e.g. a 10-byte
    // reply with cuts 3 and 7 goes out as 3, 4 and 3 bytes.
    for (std::size_t cut : reply.splitAt) {
        if (cut <= from || cut >= reply.bytes.size()) continue;
        if (!sendPart(cut)) return false;
        // A short pause, so that the client's receive sees the pieces one by one.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return sendPart(reply.bytes.size());
}

}  // namespace devsim
