#pragma once
// The two kinds of wire the transfer worker drives. The worker runs one request/reply
// transaction at a time and is the only thread that touches a transport while it runs.
//
// USB HID: the device speaks in 65-byte reports (byte 0 report id 0, bytes 1..64 data). A frame
// goes out as ceil(len/64) output reports; a reply comes back as input reports whose 64 data bytes
// are fed to the reply assembler (the frame may start anywhere and span reports).
//
// TCP: a frame goes out whole in one send; replies come back as a byte stream read in chunks.
//
// The report size constants (HidReportSize 65, HidPieceSize 64) live with the send item
// (link/send_data.h).
//
// Every time-out below is in link milliseconds (see link_clock.h): an implementation turns it
// into a wall-clock wait with LinkTime().ToReal(ms), so tests may run the 3-5 s limits fast.
#include <cstddef>
#include <cstdint>
#include <string>

// The outcome of one transport call.
enum class IoStatus {
    Ok,          // done (for reads: data arrived)
    TimedOut,    // nothing within the time-out
    WouldBlock,  // non-blocking socket had nothing (treated like a time-out)
    Closed,      // the peer closed the connection / the device went away
    Reset,       // the connection was reset by the peer
    Aborted,     // the connection was aborted locally
    Failed,      // any other error
    Interrupted, // a signal cut the wait short; nothing is wrong with the device: ask again
};

// One opened HID device. Implemented over hidapi (platform), by the simulated device's fake
// front end (tests) and by scripted fakes.
class HidTransport {
public:
    virtual ~HidTransport() = default;
    // True while the device handle is open for reading and writing.
    virtual bool IsOpen() = 0;
    // Opens the device the link was started with again (the connection target); never another
    // device. True when the handle is open afterwards.
    virtual bool Reopen() = 0;
    // Closes the handle; IsOpen() answers false afterwards. Safe to call when closed.
    virtual void Close() = 0;
    // Writes one whole 65-byte output report. Ok only when the report was written completely
    // within timeoutMs; a write never completes in the background after this returns.
    virtual IoStatus WriteReport(const std::uint8_t* report, int timeoutMs) = 0;
    // Reads one 65-byte input report into report (report[0] the report id). Ok when a report
    // arrived within timeoutMs, TimedOut when none, Interrupted when a signal ended the wait
    // early, Closed/Failed when the handle broke. A read that returned never writes into report
    // later.
    virtual IoStatus ReadReport(std::uint8_t* report, int timeoutMs) = 0;
    // Throws away input reports that already arrived (after a time-out, so that a late reply
    // does not mix into the next transaction).
    virtual void DiscardInput() = 0;
    // Waits up to ms link milliseconds until the device may be used: the in-use mark of its open
    // is saved, so other copies of the program see it taken. True when it may (at once for a
    // device without marks). Nothing is written to the device before.
    virtual bool WaitForMark(std::int64_t /*ms*/) { return true; }
};

// A TCP client connection: the byte stream under the network link. Implemented over POSIX
// sockets (platform) and by fakes; owned and driven by CNet_Socket.
class StreamSocket {
public:
    virtual ~StreamSocket() = default;
    // Connects to address:port (dotted IPv4) within connectTimeoutMs, with the given send and
    // receive time-outs for every later call. Ok on success; on failure nothing stays open.
    virtual IoStatus Open(const std::string& address, std::uint16_t port, int connectTimeoutMs,
                          int sendTimeoutMs, int receiveTimeoutMs) = 0;
    virtual bool IsOpen() = 0;
    virtual void Close() = 0;
    // Changes the receive time-out of the open connection for every later receive. Ok whenever a
    // connection is open; Failed only when none is, and then nothing changes.
    virtual IoStatus SetReceiveTimeout(int ms) = 0;
    // Sends all length bytes (one send as far as the peer allows). Ok only when all went out.
    virtual IoStatus Send(const std::uint8_t* data, std::size_t length) = 0;
    // Receives up to capacity bytes. Ok with received > 0 when data arrived; Closed (received 0)
    // when the peer closed the connection; TimedOut after the receive time-out; Reset, Aborted,
    // WouldBlock or Failed on those errors.
    virtual IoStatus Receive(std::uint8_t* buffer, std::size_t capacity, std::size_t& received) = 0;
    // The program is ending: closes the connection, cuts a connect, send or receive under way
    // short on any thread, and fails every later Open at once.
    virtual void Abort() { Close(); }
    // The worker that uses the connection is being stopped: a connect, send or receive under way
    // ends now (Aborted) on whatever thread it runs, and so does every later one at once until
    // Resume. An open connection stays as it is. Resume lets waits sleep again until their peer,
    // their time-out or the next cut.
    virtual void Interrupt() {}
    virtual void Resume() {}
};

// Error codes that CNet_Socket::Receive answers, kept as the link has always reported them.
constexpr int NetWouldBlock = 10035;
constexpr int NetAborted = 10053;
constexpr int NetReset = 10054;
constexpr int NetTimedOut = 10060;

// What the transfer worker (and the firmware steps) need of the network link: the operations of
// CNet_Socket. Fakes implement it in tests.
class NetTransport {
public:
    virtual ~NetTransport() = default;
    // Pings the device (when the reachable flag is set) and opens the TCP connection.
    virtual bool Connect() = 0;
    // Connect as the worker's own reconnect: InterruptWaits cuts it short, its ping included,
    // and until ResumeWaits it fails at once. Connects of other threads are never cut so.
    virtual bool ConnectOnWorker() { return Connect(); }
    virtual bool Close() = 0;
    // One send of the buffer; false when it fails.
    virtual bool Send(const std::uint8_t* data, int length) = 0;
    // One receive of up to 400 bytes into NetReceiveBuffer. Stores the byte count (or -1 on an
    // error) through count and answers the count, 0 when the peer closed the connection, or one of
    // the error codes above (NetTimedOut when the receive time-out passed); 0 for other errors.
    virtual int Receive(int& count) = 0;
    // The same with at most 16 bytes (firmware steps).
    virtual int ReceiveSmall(int& count) = 0;
    // Sets the receive time-out of every later receive. It cannot fail while the connection is
    // open; false only when none is (nothing is closed then, there is nothing to close).
    virtual bool SetReceiveTimeout(int ms) = 0;
    // The device address lies in a subnet of one of the PC's network adapters.
    virtual bool IsDeviceInSubnet() = 0;
    // The worker is being stopped: a connect, send or receive under way answers at once (false,
    // NetAborted) on whatever thread it runs, and so does every later one until ResumeWaits. The
    // connection stays open. The ping before a connect is cut only in the worker's own reconnect
    // (ConnectOnWorker): the stop ends that ping at once (the system pinger kills its program),
    // and until ResumeWaits none is started. The ping of a Connect on another thread, and the
    // reachability thread's, are not cut: each ends within its own limit, and only after it does
    // such a connect meet the stop (when it still holds).
    // Besides the worker's own reconnect, the one connect on another thread that a stop can meet
    // is a firmware retry attempt left running by a dialog that has gone: its result is dropped
    // anyway. While the dialog's retries run, no worker runs (the update stopped it, and only a
    // connected attempt starts one), so a stop never costs an update a retry.
    virtual void InterruptWaits() {}
    virtual void ResumeWaits() {}
};
