#pragma once
// The simulated device's WIFI module: a TCP server on 127.0.0.1 only (never any other address).
// One client at a time; a client that leaves makes room for the next. Requests go to the
// protocol core, replies go back raw, with the core's delays, splits and cuts. A client that does
// not take its answers is dropped once one of them has waited longer than the send limit, so it
// cannot keep the others out; a stop ends the serving within a poll step whatever the client does.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "devsim/sim_device.h"

namespace devsim {

class SimTcpServer {
public:
    explicit SimTcpServer(SimDevice& device);
    ~SimTcpServer();
    SimTcpServer(const SimTcpServer&) = delete;
    SimTcpServer& operator=(const SimTcpServer&) = delete;

    // Listens on 127.0.0.1:port (0 picks a free port). Answers the port, or 0 with *error set.
    std::uint16_t Start(std::uint16_t port, std::string* error = nullptr);
    void Stop();
    std::uint16_t Port() const { return m_port; }

    // The module drops the client connection now.
    void DropConnection();
    // While off, connections are accepted and closed at once (the module is busy or broken).
    void SetAcceptConnections(bool on);
    // Connections accepted (and served) so far. Reply delays are link milliseconds, turned into
    // wall time with the installed link clock (the real one in the stand-alone program).
    int Connections() const { return m_connections.load(); }
    bool WaitForConnections(int n, std::chrono::milliseconds timeout);
    bool ClientConnected() const { return m_clientFd.load() >= 0; }

    // How long one answer may wait for the client to take it before the client is dropped
    // (real time: it is the socket that waits). The default suits a person at a program.
    static constexpr std::chrono::milliseconds DefaultSendLimit{5000};
    void SetSendLimit(std::chrono::milliseconds limit) { m_sendLimitMs = limit.count(); }
    // Answers that found the client's window full and had to wait, and clients dropped for
    // not taking their answers in time.
    int StalledSends() const { return m_stalledSends.load(); }
    int SlowClientsDropped() const { return m_slowDropped.load(); }
    // Told (on the server's thread) when a client first leaves an answer waiting and when one is
    // dropped; the stand-alone program prints it.
    void SetNotice(std::function<void(const std::string&)> notice) { m_notice = std::move(notice); }
    // Wait until pred() holds; false when the time is up first.
    bool WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds timeout);

private:
    void Run();
    void Serve(int fd);
    bool SendReply(int fd, const SimReply& reply);
    // An answer gone wrong: bytes that never form a frame until the client leaves or is dropped.
    void StreamGarbage(int fd);
    bool WaitDelay(int linkMs);

    SimDevice& m_device;
    int m_listenFd = -1;
    std::uint16_t m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_dropRequested{false};
    std::atomic<bool> m_accept{true};
    std::atomic<int> m_connections{0};
    std::atomic<int> m_clientFd{-1};
    std::atomic<long long> m_sendLimitMs{DefaultSendLimit.count()};
    std::atomic<int> m_stalledSends{0};
    std::atomic<int> m_slowDropped{0};
    std::function<void(const std::string&)> m_notice;
    bool m_stallNoticed = false;  // this connection has been reported slow
    std::mutex m_mutex;
    std::condition_variable m_cv;
};

}  // namespace devsim
