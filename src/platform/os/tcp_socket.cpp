#include "platform/os/tcp_socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "link/link_clock.h"

namespace {

// The longest a connect goes on after an abort.
constexpr std::int64_t AbortSliceMs = 50;

timeval ToTimeval(int ms)
{
    const auto real = std::chrono::duration_cast<std::chrono::microseconds>(LinkTime().ToReal(ms < 0 ? 0 : ms));
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(real.count() / 1000000);
    tv.tv_usec = static_cast<suseconds_t>(real.count() % 1000000);
    if (ms > 0 && tv.tv_sec == 0 && tv.tv_usec == 0) tv.tv_usec = 1;  // 0 would mean "no time-out"
    return tv;
}

IoStatus FromErrno(int error)
{
    switch (error) {
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
    case ETIMEDOUT:
        return IoStatus::TimedOut;
    case ECONNRESET:
    case EPIPE:
        return IoStatus::Reset;
    case ECONNABORTED:
        return IoStatus::Aborted;
    default:
        return IoStatus::Failed;
    }
}

}  // namespace

PosixStreamSocket::~PosixStreamSocket() { Close(); }

IoStatus PosixStreamSocket::Open(const std::string& address, std::uint16_t port, int connectTimeoutMs,
                                 int sendTimeoutMs, int receiveTimeoutMs)
{
    Close();
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    if (inet_pton(AF_INET, address.c_str(), &target.sin_addr) != 1) return IoStatus::Failed;

    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return IoStatus::Failed;
    {
        // Registered, so that an abort can cut the connect short.
        std::lock_guard lock(mutex_);
        if (aborted_) {
            ::close(fd);
            return IoStatus::Aborted;
        }
        connecting_ = fd;
    }
    auto fail = [this, fd](IoStatus status) {
        {
            std::lock_guard lock(mutex_);
            connecting_ = -1;
        }
        ::close(fd);
        return aborted_ ? IoStatus::Aborted : status;
    };
    // Small frames go out at once; every frame is one request the device waits for.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    const timeval sendTv = ToTimeval(sendTimeoutMs);
    const timeval receiveTv = ToTimeval(receiveTimeoutMs);
    if (::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendTv, sizeof sendTv) != 0) return fail(IoStatus::Failed);
    if (::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &receiveTv, sizeof receiveTv) != 0) return fail(IoStatus::Failed);

    // Connect without blocking past the limit, then go back to blocking calls.
    const int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) return fail(IoStatus::Failed);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
        if (errno != EINPROGRESS) return fail(FromErrno(errno));
        pollfd p{fd, POLLOUT, 0};
        const auto deadline = std::chrono::steady_clock::now() + LinkTime().ToReal(connectTimeoutMs);
        // In slices: an abort's shutdown wakes the poll, and the slice bounds the wait if it did not.
        int ready = 0;
        while (ready == 0 && !aborted_) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            ready = ::poll(&p, 1, static_cast<int>(std::min<std::int64_t>(left.count(), AbortSliceMs)));
            if (ready < 0 && errno == EINTR) ready = 0;
        }
        if (aborted_) return fail(IoStatus::Aborted);
        if (ready <= 0) return fail(IoStatus::TimedOut);
        int error = 0;
        socklen_t len = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0) return fail(IoStatus::Failed);
    }
    if (::fcntl(fd, F_SETFL, flags) != 0) return fail(IoStatus::Failed);

    std::lock_guard lock(mutex_);
    connecting_ = -1;
    if (aborted_) {
        ::close(fd);
        return IoStatus::Aborted;
    }
    fd_ = fd;
    return IoStatus::Ok;
}

void PosixStreamSocket::Abort()
{
    {
        std::lock_guard lock(mutex_);
        aborted_ = true;
        if (connecting_ >= 0) ::shutdown(connecting_, SHUT_RDWR);
    }
    Close();
}

bool PosixStreamSocket::IsOpen() { return fd_.load() >= 0; }

void PosixStreamSocket::Close()
{
    std::lock_guard lock(mutex_);
    const int fd = fd_.exchange(-1);
    if (fd >= 0) {
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }
}

IoStatus PosixStreamSocket::SetReceiveTimeout(int ms)
{
    std::lock_guard lock(mutex_);
    const int fd = fd_.load();
    if (fd < 0) return IoStatus::Failed;
    const timeval tv = ToTimeval(ms);
    return ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) == 0 ? IoStatus::Ok : IoStatus::Failed;
}

IoStatus PosixStreamSocket::Send(const std::uint8_t* data, std::size_t length)
{
    const int fd = fd_.load();
    if (fd < 0) return IoStatus::Failed;
    std::size_t sent = 0;
    while (sent < length) {
        const ssize_t n = ::send(fd, data + sent, length - sent, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return FromErrno(errno);
        }
        sent += static_cast<std::size_t>(n);
    }
    return IoStatus::Ok;
}

IoStatus PosixStreamSocket::Receive(std::uint8_t* buffer, std::size_t capacity, std::size_t& received)
{
    received = 0;
    const int fd = fd_.load();
    if (fd < 0) return IoStatus::Failed;
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, capacity, 0);
        if (n > 0) {
            received = static_cast<std::size_t>(n);
            return IoStatus::Ok;
        }
        if (n == 0) return capacity == 0 ? IoStatus::Ok : IoStatus::Closed;
        if (errno == EINTR) continue;
        return FromErrno(errno);
    }
}
