#pragma once
// The TCP byte stream of the network link over POSIX sockets: a connect with a time-out, then
// blocking sends and receives bounded by the socket's send and receive time-outs.
#include <atomic>
#include <mutex>

#include "link/transport.h"

class PosixStreamSocket : public StreamSocket {
public:
    PosixStreamSocket() = default;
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

private:
    // The descriptor is read by the worker's calls and replaced by Open/Close; the mutex keeps a
    // close from pulling it away in the middle of a call's set-up.
    std::mutex mutex_;
    std::atomic<int> fd_{-1};
    int connecting_ = -1;  // the descriptor of a connect under way (mutex_)
    std::atomic<bool> aborted_{false};
};
