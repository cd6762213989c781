#pragma once
// The simulated device's WIFI module as the program's own socket sees it, without a real socket:
// a client connection (the link's StreamSocket) wired straight to the protocol core. It answers
// like the loopback TCP server (one connection at a time, the core's delays, splits and cuts), but
// every wait is link time through the link clock, so a test that steps the clock decides exactly
// when each reply arrives. Only 127.0.0.1 can be reached.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "devsim/sim_device.h"
#include "devsim/sim_inbox.h"
#include "link/transport.h"

namespace devsim {

class SimStreamSocket : public StreamSocket {
public:
    // Every reply is on its way this long before the program can read it, so that every exchange
    // takes link time and a test thread that holds the clock holds the link too.
    static constexpr int TransitMs = 1;

    explicit SimStreamSocket(SimDevice& device);

    // StreamSocket
    IoStatus Open(const std::string& address, std::uint16_t port, int connectTimeoutMs, int sendTimeoutMs,
                  int receiveTimeoutMs) override;
    bool IsOpen() override;
    void Close() override;
    IoStatus SetReceiveTimeout(int ms) override;
    IoStatus Send(const std::uint8_t* data, std::size_t length) override;
    IoStatus Receive(std::uint8_t* buffer, std::size_t capacity, std::size_t& received) override;
    // As the program's socket: a stop of the worker ends a connect, send or receive under way
    // (Aborted), and every later one at once until Resume; the connection stays as it is.
    void Interrupt() override;
    void Resume() override;

    // The module's side, as on the TCP server.
    void DropConnection();
    void SetAcceptConnections(bool on);
    // While on, the module takes no connection and never answers one (a port that drops every
    // packet): a connect waits out its whole limit, or until this side closes, and times out.
    void SetSilent(bool on);
    // Connects that waited on a silent module.
    int SilentConnects();
    int Connections();
    bool ClientConnected();
    // Waits up to timeoutMs link milliseconds for the n-th connection.
    bool WaitForConnections(int n, std::int64_t timeoutMs);
    int SendsSeen();
    // Closes of the program's end that came while a connect or receive of its waited: on a real
    // socket, a descriptor pulled away under a wait (it may be another connection's by then).
    int ClosesDuringWait();

private:
    // One segment as it would leave the module; a receive never reads past its end.
    struct Segment {
        std::int64_t ready;  // link time
        std::vector<std::uint8_t> bytes;
        std::size_t taken = 0;
        bool closes = false;  // the module closes the connection here
    };
    void CloseFromModuleLocked(std::int64_t at);

    SimDevice& m_device;
    std::mutex m_mutex;
    ReaderWake m_wake;
    bool m_open = false;        // the program's end is open
    bool m_peerClosed = false;  // the module closed its end
    bool m_accept = true;
    bool m_silent = false;
    bool m_interrupted = false;
    int m_waits = 0;  // connects and receives waiting now
    int m_closesDuringWait = 0;
    int m_silentConnects = 0;
    std::uint64_t m_closes = 0;
    int m_connections = 0;
    int m_sends = 0;
    int m_receiveTimeoutMs = 0;
    std::deque<Segment> m_input;
    GarbageStream m_garbage;  // an answer gone wrong, until the connection ends
};

}  // namespace devsim
