#pragma once
// The TCP byte stream of the network link over POSIX sockets: a connect with a time-out, then
// sends and receives bounded by the send and receive time-outs. The socket never blocks in the
// kernel: every wait (connect, send, receive) is a poll that also watches a wake-up descriptor,
// so that a stop of the worker (Interrupt) or the program's end (Abort) ends it at once from
// another thread, without closing the connection under the caller. The time-outs are the limits
// of those polls; the kernel's socket time-outs are not used.
#include <atomic>
#include <cstdint>
#include <mutex>

#include "link/transport.h"

class PosixStreamSocket : public StreamSocket {
public:
    PosixStreamSocket();
    ~PosixStreamSocket() override;
    PosixStreamSocket(const PosixStreamSocket&) = delete;
    PosixStreamSocket& operator=(const PosixStreamSocket&) = delete;

    IoStatus Open(const std::string& address, std::uint16_t port, int connectTimeoutMs, int sendTimeoutMs,
                  int receiveTimeoutMs) override;
    bool IsOpen() override;
    void Close() override;
    IoStatus SetReceiveTimeout(int ms) override;
    IoStatus Send(const std::uint8_t* data, std::size_t length) override;
    IoStatus Receive(std::uint8_t* buffer, std::size_t capacity, std::size_t& received) override;
    void Abort() override;
    void Interrupt() override;
    void Resume() override;

    // How many times a wait's poll has returned, since the socket was made. A wait that sleeps
    // wakes a few times at most; one that spins (a wake-up left unread) wakes thousands of times,
    // however little of the processor it gets.
    std::uint64_t Wakeups() const { return wakeups_.load(std::memory_order_relaxed); }

private:
    // Waits until fd is ready for events within linkMs, in link time turned into wall time. Ok,
    // TimedOut, or Aborted when an interrupt or an abort came first.
    IoStatus WaitReady(int fd, short events, int linkMs);
    bool Cut() const { return interrupted_.load() || aborted_.load(); }
    void Wake();

    // The descriptor is read by the worker's calls and replaced by Open/Close; the mutex keeps a
    // close from pulling it away in the middle of a call's set-up.
    std::mutex mutex_;
    std::atomic<int> fd_{-1};
    int connecting_ = -1;  // the descriptor of a connect under way (mutex_)
    std::atomic<bool> aborted_{false};
    std::atomic<bool> interrupted_{false};
    std::atomic<int> sendTimeoutMs_{1000};
    std::atomic<int> receiveTimeoutMs_{1000};
    int wakeFd_ = -1;  // an eventfd, readable while a wait is to end
    std::atomic<std::uint64_t> wakeups_{0};
};
