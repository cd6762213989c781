#include "platform/os/tcp_socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "link/link_clock.h"

namespace {

// The longest a connect goes on after an abort.
constexpr std::int64_t AbortSliceMs = 50;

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

PosixStreamSocket::PosixStreamSocket() : wakeFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

PosixStreamSocket::~PosixStreamSocket()
{
    Close();
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

void PosixStreamSocket::Wake()
{
    if (wakeFd_ < 0) return;
    const std::uint64_t one = 1;
    // The counter only needs to be non-zero; a full one is as good as a write.
    if (::write(wakeFd_, &one, sizeof one) < 0) return;
}

void PosixStreamSocket::Interrupt()
{
    interrupted_ = true;
    Wake();
}

void PosixStreamSocket::Resume()
{
    interrupted_ = false;
    if (wakeFd_ < 0 || aborted_) return;
    // The interrupt's wake-up stays readable until it is read: left there, every later wait would
    // wake at once and go round again, a whole core spent on an idle link.
    std::uint64_t count = 0;
    if (::read(wakeFd_, &count, sizeof count) < 0) return;  // nothing was signalled
}

IoStatus PosixStreamSocket::WaitReady(int fd, short events, int linkMs)
{
    const auto deadline = std::chrono::steady_clock::now() + LinkTime().ToReal(linkMs < 0 ? 0 : linkMs);
    for (;;) {
        if (Cut()) return IoStatus::Aborted;
        const auto left = std::max<std::int64_t>(
            0, std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
        pollfd p[2] = {{fd, events, 0}, {wakeFd_, POLLIN, 0}};
        // Without a wake-up descriptor the wait goes in short slices, so that a cut still ends it.
        const std::int64_t slice = wakeFd_ >= 0 ? left : std::min(left, AbortSliceMs);
        const int ready = ::poll(p, wakeFd_ >= 0 ? 2 : 1, static_cast<int>(std::min<std::int64_t>(slice, 1 << 30)));
        wakeups_.fetch_add(1, std::memory_order_relaxed);
        if (ready < 0 && errno != EINTR) return IoStatus::Failed;
        if (Cut()) return IoStatus::Aborted;
        if (ready > 0 && p[0].revents != 0) return IoStatus::Ok;
        if (left == 0) return IoStatus::TimedOut;
    }
}

IoStatus PosixStreamSocket::Open(const std::string& address, std::uint16_t port, int connectTimeoutMs,
                                 int sendTimeoutMs, int receiveTimeoutMs)
{
    Close();
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    if (inet_pton(AF_INET, address.c_str(), &target.sin_addr) != 1) return IoStatus::Failed;

    // Non-blocking for good: the connect, every send and every receive wait in WaitReady, where a
    // cut can reach them, and never in the kernel.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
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
    // The limits of the waits in WaitReady; the kernel's own socket time-outs would never apply.
    sendTimeoutMs_ = sendTimeoutMs;
    receiveTimeoutMs_ = receiveTimeoutMs;

    if (::connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
        if (errno != EINPROGRESS) return fail(FromErrno(errno));
        // An abort or an interrupt, from whatever thread, ends the wait at once.
        const IoStatus ready = WaitReady(fd, POLLOUT, connectTimeoutMs);
        if (ready != IoStatus::Ok) return fail(ready);
        int error = 0;
        socklen_t len = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0) return fail(IoStatus::Failed);
    }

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
    Wake();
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
    if (fd_.load() < 0) return IoStatus::Failed;
    receiveTimeoutMs_ = ms;
    return IoStatus::Ok;
}

// Sends and receives never block in the kernel: they wait in WaitReady, which a cut ends.
IoStatus PosixStreamSocket::Send(const std::uint8_t* data, std::size_t length)
{
    const int fd = fd_.load();
    if (fd < 0) return IoStatus::Failed;
    if (Cut()) return IoStatus::Aborted;
    std::size_t sent = 0;
    while (sent < length) {
        const ssize_t n = ::send(fd, data + sent, length - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n >= 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return FromErrno(errno);
        const IoStatus ready = WaitReady(fd, POLLOUT, sendTimeoutMs_.load());
        if (ready != IoStatus::Ok) return ready;
    }
    return IoStatus::Ok;
}

IoStatus PosixStreamSocket::Receive(std::uint8_t* buffer, std::size_t capacity, std::size_t& received)
{
    received = 0;
    const int fd = fd_.load();
    if (fd < 0) return IoStatus::Failed;
    bool ready = false;
    for (;;) {
        if (!ready) {
            const IoStatus waited = WaitReady(fd, POLLIN, receiveTimeoutMs_.load());
            if (waited != IoStatus::Ok) return waited;
        }
        const ssize_t n = ::recv(fd, buffer, capacity, MSG_DONTWAIT);
        if (n > 0) {
            received = static_cast<std::size_t>(n);
            return IoStatus::Ok;
        }
        if (n == 0) return capacity == 0 ? IoStatus::Ok : IoStatus::Closed;
        ready = errno == EINTR;  // interrupted: try again; nothing there after all: wait again
        if (!ready && errno != EAGAIN && errno != EWOULDBLOCK) return FromErrno(errno);
    }
}
